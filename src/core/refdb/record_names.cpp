/*
 * Checks each picklist name in a project record against the reference table it names. checkNames
 * walks the input catalogue in order and stops at the first problem. checkName reads the input's
 * text in international units and asks knowsName, and tableOf picks the table by its kind. A
 * problem becomes a Russian message made of the input's caption, the name and the table's words.
 */
#include "refdb/record_names.h"

#include "model/text.h"

namespace brumalo::refdb {

namespace {

std::string_view tableWords(model::RefTableKind kind) {
    switch (kind) {
    case model::RefTableKind::Isol:
        return "в таблице теплоизоляции";
    case model::RefTableKind::Fen:
        return "в таблице заполнений проёмов";
    case model::RefTableKind::City:
        return "в таблице городов";
    }
    return {};
}

} // namespace

const RefTable& tableOf(const RefTables& tables, model::RefTableKind kind) {
    switch (kind) {
    case model::RefTableKind::Isol:
        return tables.isol;
    case model::RefTableKind::Fen:
        return tables.fen;
    case model::RefTableKind::City:
        break;
    }
    // City breaks out of the switch to reach this return, which also answers any kind outside the
    // three cases.
    return tables.city;
}

bool knowsName(const RefTable& table, std::string_view name) {
    // Bytes after the first NUL are dropped before the trailing spaces, so a name cut short in the
    // file can still match.
    const std::string_view trimmed = model::trimRight(model::untilNul(name));
    return !table.connected() || trimmed == table.layout().extra || table.holds(trimmed);
}

std::optional<std::string> checkName(const model::ProjectRecord& record, const model::Input& input,
                                     const RefTables& tables) {
    if (input.type != model::InputType::Picklist)
        return std::nullopt;
    const std::string name = model::inputText(record, input, model::kInternational);
    if (knowsName(tableOf(tables, input.table), name))
        return std::nullopt;
    return input.caption + ": «" + name + "» нет " + std::string(tableWords(input.table)) + ".";
}

std::optional<std::string> checkNames(const model::ProjectRecord& record, const RefTables& tables) {
    for (const model::Input& in : model::inputs())
        if (auto problem = checkName(record, in, tables))
            return problem;
    return std::nullopt;
}

} // namespace brumalo::refdb
