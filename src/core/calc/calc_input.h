#pragma once
// What the calculation reads: the project record, the caches of the chosen
// reference rows, the unit system, and the insulation and product names as the
// views show them. A name that its reference table does not hold is shown —
// and so calculated — as "(нет)", while the record keeps the file's name; the
// calculation therefore never tests the record's raw names.
//
// The selections enter as texts: each list position of the record maps to
// its entry of the fixed lists (model/lists.h), the orientations of walls 2..6
// follow from wall 1's, and a position outside its list gives an empty text.

#include "model/caches.h"
#include "model/project_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::calc {

struct CalcInput {
    const model::ProjectRecord& record;
    const Caches& caches;
    std::int16_t unitSystem = 0;
    // Names shown in the insulation lists 0..6 and product lists 1..8
    // (element 0 of fenShown unused), without trailing spaces.
    std::array<std::string, 7> isolShown;
    std::array<std::string, 9> fenShown;

    // Texts of the selections, read as the views show them.
    [[nodiscard]] std::string_view layoutText() const;
    [[nodiscard]] std::string_view constrText() const;
    [[nodiscard]] std::string_view intPosText(int enclosure) const;
    // Orientation of wall 1..6 (wall 1 from the list, 2..6 derived).
    [[nodiscard]] std::string_view wallOrientText(int wall) const;
    [[nodiscard]] std::string_view placeText(int aperture) const;
    [[nodiscard]] std::string_view extShadeText(int aperture) const;
    [[nodiscard]] std::string_view intShadeText(int aperture) const;
    [[nodiscard]] std::string_view roomAmbText() const;
    [[nodiscard]] std::string_view cracksText() const;
    [[nodiscard]] std::string_view activityText() const;
};

// An input whose shown names are the record's own names (trailing spaces
// removed): right when every name is known to be in its table.
[[nodiscard]] CalcInput makeCalcInput(const model::ProjectRecord& record, const Caches& caches,
                                      std::int16_t unitSystem);

} // namespace brumalo::calc
