#pragma once
// The names a project record takes from the reference tables (insulation of
// each enclosure, product of each aperture, the city) checked against the
// tables loaded: what an import or a change of many rooms asks before it
// writes a name the program would not find. A table's extra entry ("(нет)",
// "(параметры по умолчанию)") is always a name it holds.

#include "model/input_catalogue.h"
#include "model/project_record.h"
#include "refdb/ref_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace brumalo::refdb {

// The table a picklist input names a row of.
[[nodiscard]] const RefTable& tableOf(const RefTables& tables, model::RefTableKind kind);

// Whether `table` holds `name` (trailing spaces ignored) or it is the table's
// extra entry. An unconnected table holds every name: nothing can be checked.
[[nodiscard]] bool knowsName(const RefTable& table, std::string_view name);

// The problem of the picklist input's name in `record`, naming the input and
// the table ("Город: «Атлантида» нет в таблице городов."), or none.
[[nodiscard]] std::optional<std::string>
checkName(const model::ProjectRecord& record, const model::Input& input, const RefTables& tables);

// The first unknown name of the record, in record order, as checkName words
// it; none when every name is known.
[[nodiscard]] std::optional<std::string> checkNames(const model::ProjectRecord& record,
                                                    const RefTables& tables);

} // namespace brumalo::refdb
