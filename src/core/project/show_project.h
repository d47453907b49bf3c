#pragma once
// Showing a project without a window: what the record and the caches become
// when a project is written into the views (the refresh), and what the
// calculation then sees.
//
// The unit system changes how a value is shown, never the value: every
// numeric field keeps its stored value (in American units a 2000 mm height
// is shown as 79 in and stays 2000 mm), so both unit systems calculate the
// same room and switching back and forth changes no byte of the record. Only
// a number the user types is converted and rounded into the record. Every
// list position must exist in its list; a name that its table does not hold
// is shown as the list's extra entry while the record keeps the file's name;
// in the rectangular plan walls 3 and 4 take the lengths of walls 1 and 2.
// Nothing is clamped here. The window's refresh must give the same result.

#include "calc/calc_input.h"
#include "model/caches.h"
#include "model/fields.h"
#include "model/project_record.h"
#include "refdb/ref_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::project {

struct ShownProject {
    model::ProjectRecord record;
    Caches caches;
    // The names the lists show (trailing spaces removed; the extra entry for
    // a name the table does not hold): what the program keeps as its own
    // shown names (AppState::shown) after a refresh.
    ShownNames names;
    // The wall length fields shown empty: the notch their lengths make
    // overflows, so they store 0. Every other field shows its stored value.
    struct Emptied {
        const char* field; // the FieldDef's name
        int index;         // element of the control array, -1 for a single field
    };
    std::vector<Emptied> emptied;

    [[nodiscard]] bool isEmptied(const model::FieldDef& def, int index) const;
    [[nodiscard]] calc::CalcInput calcInput(std::int16_t unitSystem) const;
};

// Throws DataError whose text is `fileName`, a line feed and a description
// naming the field, when a list position does not exist in its list. The
// unit system plays no part: the same record is shown in either.
[[nodiscard]] ShownProject showProject(const model::ProjectRecord& stored, refdb::RefTables& tables,
                                       std::string_view fileName);

} // namespace brumalo::project
