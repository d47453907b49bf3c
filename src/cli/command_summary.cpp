// summary FILE.rcs | FILE.rcf…: the summary table of the rooms (one row a
// room, the totals, the factor and the system load) as text, JSON or CSV,
// or written as an Excel workbook.
#include "cli_app.h"
#include "commands.h"
#include "model/errors.h"
#include "model/text.h"
#include "model/units.h"
#include "os/os.h"
#include "output.h"
#include "summary/summary_export.h"
#include "summary/summary_file.h"
#include "summary/summary_table.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <ostream>

namespace brumalo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Only ASCII A–Z are lower-cased, so "x.RCS" and "x.rcs" compare the same and other bytes stay as
// they are.
bool isSummaryFile(const std::string& file) {
    std::string ext = os::utf8Of(os::pathFromUtf8(file).extension());
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return ext == summary::kExtension;
}

// The table as plain text: a heading row, the rooms, the totals, then the
// factor and the system load.
void printSummary(std::ostream& out, const summary::SummaryTable& table) {
    using summary::Column;
    // Widths count characters (charCount), not bytes, so Cyrillic headings line up. Each width
    // starts at its heading and grows to the widest row or totals text.
    constexpr int n = summary::kColumnCount;
    std::array<std::size_t, n> width{};
    std::array<std::string, n> headings;
    for (int c = 0; c < n; ++c) {
        headings[c] = summary::headingOf(static_cast<Column>(c), table.unitSystem());
        width[c] = model::charCount(headings[c]);
    }
    auto widen = [&](auto&& textOf) {
        for (int c = 0; c < n; ++c)
            width[c] = std::max(width[c], model::charCount(textOf(static_cast<Column>(c))));
    };
    for (const summary::Row& row : table.rows())
        widen([&](Column c) { return row.text(c); });
    widen([&](Column c) { return table.totals().text(c); });
    // Text columns are padded on the left-aligned side and the others are right-aligned, with two
    // spaces between columns. Trailing spaces are then cut, so a last text column leaves no
    // padding.
    auto line = [&](auto&& textOf) {
        std::string text;
        for (int c = 0; c < n; ++c) {
            const auto column = static_cast<Column>(c);
            const bool right = summary::columnDef(column).kind != summary::ColumnKind::Text;
            if (c > 0)
                text += "  ";
            text += pad(textOf(column), width[c], right);
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line([&](Column c) { return headings[static_cast<std::size_t>(c)]; });
    for (const summary::Row& row : table.rows())
        line([&](Column c) { return row.text(c); });
    line([&](Column c) { return table.totals().text(c); });
    const summary::Totals& totals = table.totals();
    out << '\n'
        << summary::kFactorCaption << ": " << summary::factorValueText(totals) << '\n'
        << summary::systemLoadHeading(table) << ": " << summary::systemLoadText(totals) << '\n';
}

// Gives the column metadata plus the rooms and totals, with the file's factor text kept as
// written.
Json summaryJson(const summary::SummaryTable& table, const std::string& factorText) {
    using summary::Column;
    const std::int16_t us = table.unitSystem();
    Json columns = Json::array();
    for (const summary::ColumnDef& def : summary::columns()) {
        Json column = {{"key", def.key}, {"caption", summary::captionOf(def.column)}};
        if (const std::string_view unit = summary::unitOf(def.column, us); !unit.empty())
            column["unit"] = unit;
        if (def.kind != summary::ColumnKind::Text)
            column["decimals"] = def.decimals;
        columns.push_back(std::move(column));
    }
    // Only non-text columns that have a number are written. A column with no number is left out of
    // the object, not set to null.
    auto cells = [](Json& into, auto&& numberOf) {
        for (const summary::ColumnDef& def : summary::columns())
            if (def.kind != summary::ColumnKind::Text)
                if (const std::optional<double>& v = numberOf(def.column))
                    into[std::string(def.key)] = *v;
    };
    Json rooms = Json::array();
    for (const summary::Row& row : table.rows()) {
        Json room = {{"label", row.label}, {"file", row.path}};
        // A failed room carries its exit status and reason instead of city, figures and equipment.
        if (!row.failure) {
            room["city"] = row.city;
            cells(room, [&](Column c) { return row.number(c); });
            room["equipment"] = row.equipment;
        } else {
            room["failure"] = {{"status", exitCodeOf(row.failure->kind)},
                               {"reason", row.failure->reason}};
        }
        // A note is written only for rooms that did not fail.
        if (!row.note.empty() && !row.failure)
            room["note"] = row.note;
        rooms.push_back(std::move(room));
    }
    const summary::Totals& t = table.totals();
    Json totals = {{"caption", t.caption()}, {"rooms", t.rooms}, {"missing", t.missing}};
    cells(totals, [&](Column c) { return t.number(c); });
    Json json = {{"units", us == model::kAmerican ? "us" : "si"},
                 {"columns", std::move(columns)},
                 {"rooms", std::move(rooms)},
                 {"totals", std::move(totals)},
                 {"factorText", factorText}};
    // Factor and systemLoad are always present, as null when there is no value.
    json["factor"] = t.factor ? Json(*t.factor) : Json(nullptr);
    json["systemLoad"] = t.systemLoad ? Json(*t.systemLoad) : Json(nullptr);
    return json;
}

} // namespace

int cmdSummary(const SummaryOptions& opt, const std::string& programDir, std::ostream& out,
               std::ostream& err) {
    int status = kOk;
    std::vector<summary::RoomRef> rooms;
    summary::Document document;
    // A summary file is used only as the single argument. With several files, any summary file
    // among them is a usage error.
    const bool fromSummary = opt.files.size() == 1 && isSummaryFile(opt.files[0]);
    if (fromSummary) {
        const std::string& file = opt.files[0];
        try {
            summary::Parsed parsed = summary::readSummaryFile(file);
            for (const summary::Problem& p : parsed.problems)
                err << "brumalo-cli: " << file << ": " << p.text << '\n';
            // Lines not understood give kFileError, but the table is still filled and printed.
            if (!parsed.problems.empty())
                status = kFileError;
            document = std::move(parsed.document);
        } catch (const Error& e) {
            err << "brumalo-cli: " << e.what() << '\n';
            return kFileError;
        }
        rooms = summary::roomsOf(document, file);
    } else {
        for (const std::string& file : opt.files) {
            if (isSummaryFile(file)) {
                err << "brumalo-cli: файл сводки (" << summary::kExtension
                    << ") задают один, без файлов проектов\n";
                return kUsage;
            }
            // Each project file becomes a room under its default label.
            rooms.push_back({summary::defaultLabel(file), file});
        }
    }

    refdb::RefTables tables;
    // A database failure returns its own status, replacing a kFileError found while parsing.
    if (const int dbStatus = loadTables(opt.db, programDir, tables, err))
        return dbStatus;
    summary::SummaryTable table(tables,
                                opt.units == "us" ? model::kAmerican : model::kInternational);
    // For project files, `document` stays default-constructed, so its factor is the one fill
    // receives.
    table.fill(rooms, document.factor());
    // The status becomes the highest exit code among failed rooms. Every room stays in the table.
    for (const summary::Row& row : table.rows()) {
        if (row.failure)
            status = std::max(status, exitCodeOf(row.failure->kind));
        if (!row.note.empty())
            err << "brumalo-cli: " << row.note << '\n';
    }
    if (table.totals().missing > 0)
        err << "brumalo-cli: итоги неполные: в них " << table.totals().missingText() << '\n';

    // The workbook is written before anything is printed. If writing fails, nothing goes to `out`
    // and the status is at least kFileError.
    if (!opt.xlsx.empty()) {
        try {
            summary::writeSummaryXlsx(opt.xlsx, table);
        } catch (const Error& e) {
            err << "brumalo-cli: " << e.what() << '\n';
            return std::max<int>(status, kFileError);
        }
    }
    // JSON wins over CSV. Plain text is printed only when neither is asked for and no workbook is
    // written, so --xlsx alone prints nothing.
    if (opt.json)
        out << summaryJson(table, document.factorText)
                   .dump(2, ' ', false, Json::error_handler_t::replace)
            << '\n';
    else if (opt.csv)
        out << summary::summaryCsv(table);
    else if (opt.xlsx.empty())
        printSummary(out, table);
    return status;
}

} // namespace brumalo::cli
