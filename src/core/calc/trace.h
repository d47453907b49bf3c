#pragma once
// The audit trail of a calculation run ("Подробный расчёт"): for every row of
// the result table, the inputs the row used and each intermediate figure as
// the calculation computed it, so that an engineer can check the row by hand.
//
// Data flow: RunCalculation takes an optional Trace; each component records
// into the Trail of its row while it computes (behind `if (trail)`, so a run
// without a trace does no extra work), and the run adds the sums, the texts
// written into the cells and the shares. One run therefore yields the table
// and its trail, and the two cannot disagree. Figures are kept in the units
// the method works in (W, m², K, kg, kJ); formatting for a unit system is
// traceLines() below.

#include "calc/result_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::calc {

// What a traced figure measures: decides its unit and its American form.
enum class Qty {
    Text,           // no figure: a choice or a remark
    Number,         // a plain factor or constant
    Count,          // pieces
    Percent,        // %
    Length,         // mm
    Area,           // m²; American sq.ft
    Volume,         // m³; American cu.ft
    Temperature,    // °C; American °F
    TempDifference, // K; American °F of difference
    Latitude,       // signed degrees
    Resistance,     // m²·K/W; American h·sq.ft·°F/BTU (× 5.68)
    Transmittance,  // W/(m²·K); American ÷ 5.68
    Conductivity,   // W/(m·K); American ÷ 1.73
    HeatFlux,       // W/m² (irradiance, load per floor area); American BTU/(h·sq.ft)
    Heat,           // W; American BTU/h (÷ 0.293)
    HeatFlow,       // kJ/h; American BTU/h (÷ 1.0548)
    Density,        // kg/m³; American lb/cu.ft
    Enthalpy,       // kJ/kg; American BTU/lb
    Pressure,       // Pa in both systems
    Moisture,       // g/kg in both systems
    AirChanges,     // changes per hour
    AirFlow,        // m³/h; American cu.ft/min (÷ 1.699)
};

// One figure of a trail: "label: symbol = formula = numbers = value".
struct TraceStep {
    std::string label;   // what it is, in Russian
    std::string symbol;  // its name in the method ("U", "Q_dt"); may be empty
    std::string formula; // how it is computed, in symbols; empty for an input
    std::string numbers; // the formula with the numbers used, in the method's units
    double value = 0;
    Qty qty = Qty::Number;
    std::string text; // the value of a Qty::Text step
};

class Trail {
public:
    // An input as the calculation read it.
    void input(std::string label, std::string symbol, double value, Qty qty);
    // A text chosen in a list, or a name: "label: text".
    void choice(std::string label, std::string_view text);
    // A computed figure.
    void step(std::string label, std::string symbol, std::string formula, std::string numbers,
              double value, Qty qty);
    // A remark without a figure.
    void note(std::string text);
    // A result that was negative and is taken as 0.
    void clampedToZero(const std::string& symbol, Qty qty);

    std::vector<TraceStep> steps;
    // Written by the run: the gain (W) of the component and its solar part,
    // the value cell's text, and the share with the numbers it came from.
    double total = 0;
    double solar = 0;
    std::string shown;
    std::string shareNumbers;
    std::string shareShown;
};

class Trace {
public:
    [[nodiscard]] Trail& of(Row row) { return m_rows[static_cast<std::size_t>(row)]; }
    [[nodiscard]] const Trail& of(Row row) const { return m_rows[static_cast<std::size_t>(row)]; }
    void clear();

    // Set when the run ended with an arithmetic failure (the trails then
    // stop where the run stopped).
    std::optional<std::string> failure;
    // The unit system of the run, for showing the trails.
    std::int16_t unitSystem = 0;

private:
    std::array<Trail, kRowCount> m_rows;
};

// A number as the trail writes it: at most 6 significant digits (all the
// whole ones), no trailing zeros, "−" for a negative value.
[[nodiscard]] std::string traceNumber(double value);
// The same in parentheses when negative, for use inside a formula.
[[nodiscard]] std::string operand(double value);

// A figure with its unit in the unit system (American units convert);
// rounded to `decimals` places (trailing zeros dropped) when not negative.
[[nodiscard]] std::string quantityText(double value, Qty qty, std::int16_t unitSystem,
                                       int decimals = -1);
// The unit written after a figure in the method's units (" м²"), for data output.
[[nodiscard]] std::string_view methodUnit(Qty qty);
// A figure in the unit system (American units convert), unrounded, and the
// unit it is then in, without the leading space ("м²", "sq.ft"): for tables
// that show a figure and its unit apart.
[[nodiscard]] double inUnitSystem(double value, Qty qty, std::int16_t unitSystem);
[[nodiscard]] std::string_view unitIn(Qty qty, std::int16_t unitSystem);

// One line of a shown trail: what the figure is, and how it came about.
struct TraceLine {
    std::string label;
    std::string expression; // "U = 1 / (…) = 1 / 0.2 = 5 Вт/(м²·К)"; may be empty
    bool result = false;    // the value cell or the share: the row's outcome
};

// The lines of a trail in a unit system: every step (in American units each
// figure with a unit is followed by its American value), then the value
// cell as written and the share.
[[nodiscard]] std::vector<TraceLine> traceLines(const Trail& trail, std::int16_t unitSystem);

// The whole trail of a row as readable text, a caption line and then one
// indented line per step.
[[nodiscard]] std::string traceText(const Trace& trace, Row row);

} // namespace brumalo::calc
