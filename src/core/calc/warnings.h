#pragma once
// Warnings on suspicious input: things the calculation accepts and computes
// with, but that are most likely a slip — an inflated or a forgotten input.
// They block nothing and change no figure; each names the input it is about,
// so the results view can lead there as its drill-down does, and the report
// and brumalo-cli list them.

#include "calc/calc_input.h"
#include "calc/result_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::calc {

enum class WarningKind {
    ApertureLargerThanEnclosure, // its area was raised to the apertures'
    ApertureOnMissingWall,       // walls 5 or 6 of a rectangular room
    UnknownName,                 // insulation, product or city not in the database
    DefaultClimate,              // no city chosen: the default climate of a hemisphere
    NoOutsideAir,                // people present, no ventilation, no infiltration
    SpecificLoad,                // load per floor area far outside the usual band
    SolarShareOnInternal,        // an internal enclosure with apertures and a solar share
    DefaultTempBeyond,           // an internal enclosure still at the default temperature beyond
};

// The input a warning leads to: a control of an input view, named as
// model/fields.h names it ("cboIntPos", index 2), and the result row whose
// drill-down leads on when that control cannot take the focus.
struct WarningTarget {
    std::string_view control; // empty: the row's drill-down
    int index = -1;           // element of a control array; -1 for a single control
    std::optional<Row> row;
};

struct InputWarning {
    WarningKind kind;
    std::string text; // in Russian, figures in the unit system
    WarningTarget target;
};

// The usual band of the cooling load per floor area of a room, W/m²: a
// general engineering rule of thumb (offices typically about 100 W/m²,
// "1 кВт на 10 м²"), not a standard. Loads far outside it usually mean a
// slip in the input.
inline constexpr double kUsualLoadMin = 30;
inline constexpr double kUsualLoadMax = 300;

// The warnings of a project as the calculation sees it. `cityShown` is the
// name the city list shows (the default climate's entry for a name the
// database does not hold); `figures`, when the run succeeded, give the load
// for the load-per-area check (left out without it, and for a load of 0,
// when nothing that gains heat has been entered yet). Never throws.
[[nodiscard]] std::vector<InputWarning>
inputWarnings(const CalcInput& in, std::string_view cityShown, const LoadFigures* figures);

} // namespace brumalo::calc
