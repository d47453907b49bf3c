#pragma once
// Showing a project without a window: what the record and the caches become
// when a project is written into the views in a unit system (the refresh),
// and what the calculation then sees.
//
// Every numeric field goes through its display text and back (in American
// units a 2000 mm height becomes 79 in and then 2007 mm); every list position
// must exist in its list; a name that its table does not hold is shown as
// the list's extra entry while the record keeps the file's name; in the
// rectangular plan walls 3 and 4 take the shown lengths of walls 1 and 2.
// Nothing is clamped here. The window's refresh must give the same result.

#include "calc/calc_input.h"
#include "model/caches.h"
#include "model/fields.h"
#include "model/project_record.h"
#include "model/units.h"
#include "refdb/ref_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {

struct ShownProject {
    model::ProjectRecord record;
    Caches caches;
    // The names the lists show (trailing spaces removed; the extra entry for
    // a name the table does not hold). fenShown[0] is unused.
    std::array<std::string, 7> isolShown;
    std::array<std::string, 9> fenShown;
    std::string cityShown;
    // The numeric fields shown empty: their number overflows the field (or,
    // for a wall length, the notch it makes), so they store 0.
    struct Emptied {
        const char* field; // the FieldDef's name
        int index;         // element of the control array, -1 for a single field
    };
    std::vector<Emptied> emptied;

    [[nodiscard]] bool isEmptied(const model::FieldDef& def, int index) const;
    [[nodiscard]] calc::CalcInput calcInput(std::int16_t unitSystem) const;
};

// Throws DataError whose text is `fileName`, a line feed and a description
// naming the field, when a list position does not exist in its list.
[[nodiscard]] ShownProject showProject(const model::ProjectRecord& stored, RefTables& tables,
                                       std::int16_t unitSystem, std::string_view fileName);

// The text a numeric field of `kind` shows for `stored`, read back as the
// field stores it (0 when the shown number overflows: the field is emptied).
[[nodiscard]] std::int32_t reshown(model::Kind kind, std::int32_t stored, std::int16_t unitSystem);
// The same; none when the shown number overflows the field.
[[nodiscard]] std::optional<std::int32_t> reshownValue(model::Kind kind, std::int32_t stored,
                                                       std::int16_t unitSystem);

} // namespace brumalo::refdb
