/*
 * Builds the three table layouts once, in a function-local static array indexed by TableKind. From
 * them it derives the SQL that creates a table, adds its basis column and inserts a row, and the
 * checks on a name or a number. Each layout's columns list is made from its numeric columns with
 * "name" first, so the order of numbers also fixes the order of bound parameters and of values
 * read. The totals table's SQL is generated from calc::totalsColumns().
 */
#include "refdb/schema.h"

#include "calc/result_table.h"
#include "model/project_record.h"
#include "model/text.h"
#include "refdb/table_cursor.h"

#include <cmath>

namespace brumalo::refdb {

namespace {

using model::Kind;

// "name" always comes first, because readRow takes element 0 as the name and element k + 1 as
// numeric column k.
std::vector<std::string_view> columnsOf(const std::vector<ColumnDef>& numbers) {
    std::vector<std::string_view> out{"name"};
    for (const ColumnDef& c : numbers)
        out.push_back(c.name);
    return out;
}

TableSchema makeSchema(TableKind kind, std::string_view table, std::string_view extra,
                       std::size_t nameWidth, std::vector<ColumnDef> numbers,
                       std::string_view basis = {}) {
    // columns is left empty in the aggregate and derived afterwards from the numbers already moved
    // into s.
    TableSchema s{kind, table, extra, nameWidth, std::move(numbers), {}, basis};
    s.columns = columnsOf(s.numbers);
    return s;
}

const std::array<TableSchema, 3>& schemas() {
    // The order must follow the enumerators Isol, Fen, City, because schemaOf indexes this array
    // by the enum's value.
    static const std::array<TableSchema, 3> all{
        // Insulation: standard layer thickness, mm; thermal conductivity, W/(m·°C).
        makeSchema(TableKind::Isol, "isol", model::kNone, 20,
                   {{"thickness", true, 25, 1000, 0, 25, Kind::Length},
                    {"htk", false, 0.001, 0.999, 3, 0.001, Kind::Conductivity}}),
        // Fenestration: overall U, W/(m²·°C); overall solar heat gain coefficient.
        makeSchema(TableKind::Fen, "fen", model::kNone, 25,
                   {{"u", false, 0.01, 9.999, 3, 0.01, Kind::Transmittance},
                    {"shgc", false, 0.001, 0.999, 3, 0.001, std::nullopt}}),
        // Cities: latitude, degrees (south negative); summer design air
        // temperature, °C; summer design relative humidity, %; and what
        // the row's figures rest on.
        makeSchema(TableKind::City, "city", model::kDefaultCity, 30,
                   {{"geolat", true, -90, 90, 0, 45, std::nullopt},
                    {"hwtemp", true, 10, 50, 0, 35, Kind::Temperature},
                    {"hwhum", true, 0, 100, 0, 50, std::nullopt}},
                   "basis"),
    };
    return all;
}

constexpr std::array<TableKind, 3> kKinds{TableKind::Isol, TableKind::Fen, TableKind::City};

// std::to_string prints six decimals, so 0.001 gives "0.001000" and then "0.001". 90.0 gives
// "90.000000", which loses its zeros and then the point, leaving "90"; -90 likewise gives "-90".
std::string trimmedNumber(double v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

const TableSchema& schemaOf(TableKind kind) {
    return schemas()[static_cast<std::size_t>(kind)];
}

std::span<const TableKind> allTableKinds() {
    return kKinds;
}

std::string createTableSql(const TableSchema& schema) {
    std::string sql = "CREATE TABLE " + quoteIdentifier(schema.table) + " (" +
                      quoteIdentifier("name") + " TEXT NOT NULL UNIQUE";
    for (const ColumnDef& c : schema.numbers)
        sql += ", " + quoteIdentifier(c.name) + (c.whole ? " INTEGER" : " REAL") + " NOT NULL";
    return sql + ")";
}

std::string addBasisColumnSql(const TableSchema& schema) {
    // Only the city layout names a basis column, so for isol and fen the empty string tells the
    // caller there is nothing to add.
    if (schema.basis.empty())
        return {};
    return "ALTER TABLE " + quoteIdentifier(schema.table) + " ADD COLUMN " +
           quoteIdentifier(schema.basis) + " TEXT";
}

std::string insertRowSql(const TableSchema& schema) {
    std::string sql = "INSERT INTO " + quoteIdentifier(schema.table) + " (";
    std::string params;
    // For city this gives the four columns name, geolat, hwtemp and hwhum with "?, ?, ?, ?". The
    // basis column is not among columns, so it is never filled here.
    for (std::size_t k = 0; k < schema.columns.size(); ++k) {
        sql += (k ? ", " : "") + quoteIdentifier(schema.columns[k]);
        params += k ? ", ?" : "?";
    }
    return sql + ") VALUES (" + params + ")";
}

std::optional<std::string> nameProblem(const TableSchema& schema, std::string_view name,
                                       Wording wording) {
    const bool ru = wording == Wording::Russian;
    const std::size_t n = model::charCount(name);
    const std::string width = std::to_string(schema.nameWidth);
    // An empty name fails the same test as one longer than the table's width, and both get the
    // same reason.
    if (n == 0 || n > schema.nameWidth)
        return ru ? "наименование должно содержать от 1 до " + width + " символов"
                  : "a name must have 1 to " + width + " characters";
    if (name.find('\'') != std::string_view::npos)
        return ru ? "наименование не должно содержать апостроф"
                  : "a name must not contain an apostrophe";
    return std::nullopt;
}

std::optional<std::string> valueProblem(const ColumnDef& column, double value, Wording wording) {
    const bool ru = wording == Wording::Russian;
    const std::string col =
        ru ? "«" + std::string(column.name) + "»" : "\"" + std::string(column.name) + "\"";
    if (!std::isfinite(value))
        return col + (ru ? " — не число" : " is not a number");
    // The limits are inclusive: for hwtemp, 10 and 50 pass, while 9 gives "\"hwtemp\" outside
    // 10..50" in English.
    if (value < column.min || value > column.max)
        return col + (ru ? " вне пределов " : " outside ") + trimmedNumber(column.min) + ".." +
               trimmedNumber(column.max);
    const double scale = std::pow(10.0, column.decimals);
    // Scaling by 10^decimals turns an allowed value into a whole number. For htk with 3 decimals,
    // 0.045 scales to 45 and is accepted, while 0.0455 scales to 45.5, is 0.5 off and is rejected.
    // The tolerance grows with the scale (1e-6 at 3 decimals) to absorb binary rounding.
    if (std::fabs(value * scale - std::round(value * scale)) > 1e-9 * scale) {
        if (!ru)
            return col + " has more than " + std::to_string(column.decimals) + " decimals";
        // Whole columns have 0 decimals, so their Russian reason asks for a whole number instead
        // of naming a count of decimals.
        return column.decimals == 0
                   ? col + " должно быть целым числом"
                   : col + ": больше " + std::to_string(column.decimals) + " знаков после точки";
    }
    return std::nullopt;
}

std::array<std::string, 2> createTotalsSql() {
    // Both statements are built in one pass, so the INSERT has exactly one empty-string value for
    // each created column.
    std::string create = "CREATE TABLE " + quoteIdentifier(kTotalsTable) + " (";
    std::string insert = "INSERT INTO " + quoteIdentifier(kTotalsTable) + " VALUES (";
    bool first = true;
    for (const std::string_view column : calc::totalsColumns()) {
        create += (first ? "" : ", ") + quoteIdentifier(column) + " TEXT";
        insert += first ? "''" : ", ''";
        first = false;
    }
    return {create + ")", insert + ")"};
}

} // namespace brumalo::refdb
