/*
 * Maps each climate basis to and from the code kept in a city table's basis column and the text a
 * report prints, by a linear search of kBases, and checks for or adds that column through the
 * caller's connection.
 */
#include "refdb/city_basis.h"

#include "refdb/table_cursor.h"

#include <SQLiteCpp/Statement.h>

namespace brumalo::refdb {

ClimateBasis basisOfValue(const Value& stored) {
    // A null, numeric or blob value names no basis, and an empty text matches no code in kBases,
    // so both give Unknown.
    if (stored.type != Value::Type::Text)
        return ClimateBasis::Unknown;
    for (const BasisDef& d : kBases)
        if (d.code == stored.text)
            return d.basis;
    return ClimateBasis::Unknown;
}

std::string_view basisCode(ClimateBasis basis) {
    for (const BasisDef& d : kBases)
        if (d.basis == basis)
            return d.code;
    return {};
}

std::string_view basisText(ClimateBasis basis) {
    for (const BasisDef& d : kBases)
        if (d.basis == basis)
            return d.text;
    return kUnknownBasisText;
}

bool hasBasisColumn(SQLite::Database& db, const TableSchema& schema) {
    if (schema.basis.empty())
        return false;
    SQLite::Statement q(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    q.bind(1, std::string(schema.table));
    q.bind(2, std::string(schema.basis));
    return q.executeStep();
}

void ensureBasisColumn(SQLite::Database& db, const TableSchema& schema) {
    if (!schema.basis.empty() && !hasBasisColumn(db, schema))
        db.exec(addBasisColumnSql(schema));
}

Value userBasisValue() {
    Value v;
    v.type = Value::Type::Text;
    v.text = std::string(basisCode(ClimateBasis::UserChanged));
    return v;
}

} // namespace brumalo::refdb
