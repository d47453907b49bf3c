#pragma once
// The inputs of a calculation as the printed report lists them ("Исходные
// данные"), so that the report alone says what was calculated: the room, the
// enclosures and apertures in use, the climate, the regime and the
// operational gains.
//
// Data flow: the rows are read from the very input the calculation read (a
// shown project: the record, the caches, the names the lists show, the unit
// system), never from the views' controls; each value is shown as the views
// show it, in the same unit system, under the views' own labels. What the
// views hide is left out: walls 5 and 6 outside the L-shaped plan, the
// apertures without a product, the layers of "(нет)", the solar share of an
// internal enclosure, the shaded share without a solid shade, the
// ventilation air of natural ventilation, and the detailed operational gains
// or their one percentage, whichever is not chosen. The temperature behind
// each enclosure is the one the calculation takes (the neighbouring room's,
// the ground's or the outdoor design air's). The climate names what the
// city's figures rest on (refdb/city_basis.h), or that its row names nothing.

#include "calc/calc_input.h"

#include <string>
#include <string_view>
#include <vector>

namespace brumalo::project {

// One line of a group: its label and one value for each column of the
// group (one value in a group without columns).
struct InputRow {
    std::string label;
    std::vector<std::string> values;
    bool operator==(const InputRow&) const = default;
};

// A group of inputs under its title. A group with columns is a table like
// the view it comes from (a column for each wall or aperture in use, headed
// "Стена 1", "Проём 3", ...); a group without columns holds label and value
// pairs.
struct InputGroup {
    std::string title;
    std::vector<std::string> columns;
    std::vector<InputRow> rows;
    bool operator==(const InputGroup&) const = default;
};

// The groups for the shown project `in`; `cityShown` is the name the city
// list shows ("(параметры по умолчанию)" for the default climate). Never
// throws for bad data: a figure that cannot be computed is left out.
[[nodiscard]] std::vector<InputGroup> reportInputs(const calc::CalcInput& in,
                                                   std::string_view cityShown);

} // namespace brumalo::project
