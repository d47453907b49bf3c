/*
 * Records and shows audit trails. Trail gathers TraceStep records while a component computes, and
 * Trace holds one Trail per result row together with the run's failure text and unit system.
 * traceLines turns a trail into display lines. Figures are stored in the method's units; in
 * American units, every Qty with a nonzero factor, and also Temperature, gets a second converted
 * form. traceNumber fixes how all numbers look, so figures in formulas, values and the table line
 * read alike.
 */
#include "calc/trace.h"

#include "model/number_text.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace brumalo::calc {

namespace {

// Units of each Qty: the method's unit, the American one, and the factor
// from the first to the second (0 = the same in both systems). Temperature
// converts by ConvertTemperature, not a factor. The program's own factors
// (model::kKinds) are used where it has them, so the trail's American
// figures agree with the rest of the program.
struct QtyUnits {
    std::string_view si;
    std::string_view us;
    // Multiplies the method's value to give the American one; 0 means no American form, except for
    // Temperature.
    double factor;
};
constexpr double kSqFt = 0.09290304;     // m² per square foot
constexpr double kCuFt = 0.028316846592; // m³ per cubic foot
constexpr double kPound = 0.45359237;    // kg per pound
constexpr double kBtuPerLb = 2.326;      // kJ/kg per BTU/lb
using model::americanFactor;
using model::Kind;
constexpr double kWattPerBtuH =
    americanFactor(Kind::HeatGain); // W per BTU/h, as the results convert
// Indexed by the Qty's underlying value, so the entries must keep the enum's order and count.
constexpr std::array<QtyUnits, 22> kUnits = {{
    {"", "", 0},                                                                  // Text
    {"", "", 0},                                                                  // Number
    {"", "", 0},                                                                  // Count
    {" %", " %", 0},                                                              // Percent
    {" мм", " in", 1 / americanFactor(Kind::Length)},                             // Length
    {" м²", " sq.ft", 1 / kSqFt},                                                 // Area
    {" м³", " cu.ft", 1 / kCuFt},                                                 // Volume
    {" °C", " °F", 0},                                                            // Temperature
    {" К", " °F", model::kFahrenheitPerKelvin},                                   // TempDifference
    {"°", "°", 0},                                                                // Latitude
    {" м²·К/Вт", " h·sq.ft·°F/BTU", americanFactor(Kind::Transmittance)},         // Resistance
    {" Вт/(м²·К)", " BTU/(h·sq.ft·°F)", 1 / americanFactor(Kind::Transmittance)}, // Transmittance
    {" Вт/(м·К)", " BTU/(h·ft·°F)", 1 / americanFactor(Kind::Conductivity)},      // Conductivity
    {" Вт/м²", " BTU/(h·sq.ft)", kSqFt / kWattPerBtuH},                           // HeatFlux
    {" Вт", " BTU/h", 1 / kWattPerBtuH},                                          // Heat
    {" кДж/ч", " BTU/h", 1 / americanFactor(Kind::HeatFlow)},                     // HeatFlow
    {" кг/м³", " lb/cu.ft", kCuFt / kPound},                                      // Density
    {" кДж/кг", " BTU/lb", 1 / kBtuPerLb},                                        // Enthalpy
    {" Па", " Па", 0},                                                            // Pressure
    {" г/кг", " г/кг", 0},                                                        // Moisture
    {" 1/ч", " 1/ч", 0},                                                          // AirChanges
    {" м³/ч", " cu.ft/min", 1 / americanFactor(Kind::AirFlow)},                   // AirFlow
}};

// No bounds check: qty must be one of the enum's values.
const QtyUnits& unitsOf(Qty qty) {
    return kUnits[static_cast<std::size_t>(qty)];
}

// Temperature has factor 0 yet still converts; quantities such as Percent, Latitude or Pressure
// show only the method's unit.
bool hasAmericanForm(Qty qty) {
    return qty == Qty::Temperature || unitsOf(qty).factor != 0;
}

double american(double value, Qty qty) {
    if (qty == Qty::Temperature)
        return model::ConvertTemperature(value, "F");
    // Callers check hasAmericanForm first; for any other quantity a factor of 0 would give 0.
    return value * unitsOf(qty).factor;
}

std::string figure(double value, Qty qty) {
    // The units carry their own leading space where one belongs, so Latitude reads "45°".
    return traceNumber(value) + std::string(unitsOf(qty).si);
}

// The value of a step as shown: in the method's units, then (American units)
// its American form.
std::string valueText(const TraceStep& s, std::int16_t unitSystem) {
    std::string text = figure(s.value, s.qty);
    // For example, an Area of 10 in American units reads "10 м² = 107.639 sq.ft".
    if (unitSystem == model::kAmerican && hasAmericanForm(s.qty))
        text += " = " + traceNumber(american(s.value, s.qty)) + std::string(unitsOf(s.qty).us);
    return text;
}

// Joins the non-empty parts with " = ". For example, formula "P", numbers "1500" and value 1500 W
// read "Q_el = P = 1500 Вт", because numbers equal to the value text are skipped.
std::string expressionOf(const TraceStep& s, std::int16_t unitSystem) {
    std::string out = s.symbol;
    auto term = [&out](const std::string& part) {
        if (part.empty())
            return;
        // With an empty symbol, the first part has no separator in front of it.
        out += out.empty() ? part : " = " + part;
    };
    term(s.formula);
    // The numbers only when they say more than the formula or the value.
    if (s.numbers != s.formula && s.numbers != traceNumber(s.value))
        term(s.numbers);
    term(valueText(s, unitSystem));
    return out;
}

} // namespace

void Trail::input(std::string label, std::string symbol, double value, Qty qty) {
    // An input has no formula or numbers, so it shows as "symbol = value".
    steps.push_back({std::move(label), std::move(symbol), {}, {}, value, qty, {}});
}

void Trail::choice(std::string label, std::string_view text) {
    // Stored as Qty::Text with value 0; traceLines shows the text after the label.
    steps.push_back({std::move(label), {}, {}, {}, 0, Qty::Text, std::string(text)});
}

void Trail::step(std::string label, std::string symbol, std::string formula, std::string numbers,
                 double value, Qty qty) {
    steps.push_back({std::move(label),
                     std::move(symbol),
                     std::move(formula),
                     std::move(numbers),
                     value,
                     qty,
                     {}});
}

void Trail::note(std::string text) {
    // A note's text is its label; its text field stays empty, so traceText prints the label alone.
    steps.push_back({std::move(text), {}, {}, {}, 0, Qty::Text, {}});
}

void Trail::clampedToZero(const std::string& symbol, Qty qty) {
    // Recorded after the raw step, as a further step with value 0.
    step("Отрицательное значение принимается равным 0", symbol, {}, {}, 0, qty);
}

// Resets every row's trail and the failure, but keeps unitSystem.
void Trace::clear() {
    for (Trail& t : m_rows)
        t = Trail{};
    failure.reset();
}

namespace {

// `value` with at most `decimals` places, no trailing zeros, "−" for minus.
std::string shortNumber(double value, int decimals) {
    std::string text = model::formatFixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        // Trailing zeros are stripped only after a decimal point, so "100" keeps its zeros.
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative number that rounds to zero, such as −0.0000001 at 6 places, would otherwise
    // read "-0".
    if (text == "-0")
        text = "0";
    if (!text.empty() && text.front() == '-')
        text.replace(0, 1, "−");
    return text;
}

} // namespace

std::string traceNumber(double value) {
    // Non-finite figures read "?" and never reach log10.
    if (!std::isfinite(value))
        return "?";
    const double magnitude = std::fabs(value);
    int decimals = 6;
    if (magnitude >= 1e-6)
        decimals = std::clamp(5 - static_cast<int>(std::floor(std::log10(magnitude))), 0, 6);
    return shortNumber(value, decimals);
}

std::string operand(double value) {
    const std::string text = traceNumber(value);
    // rfind from position 0 tests whether the text starts with the minus sign.
    return text.rfind("−", 0) == 0 ? "(" + text + ")" : text;
}

std::string quantityText(double value, Qty qty, std::int16_t unitSystem, int decimals) {
    const bool us = unitSystem == model::kAmerican && hasAmericanForm(qty);
    const double shown = us ? american(value, qty) : value;
    // A negative decimals value or a non-finite figure goes through traceNumber, which turns the
    // latter into "?".
    const std::string number =
        decimals < 0 || !std::isfinite(shown) ? traceNumber(shown) : shortNumber(shown, decimals);
    return number + std::string(us ? unitsOf(qty).us : unitsOf(qty).si);
}

std::string_view methodUnit(Qty qty) {
    std::string_view u = unitsOf(qty).si;
    // Drops the leading space only; "°" and the empty units come back unchanged.
    return u.empty() || u.front() != ' ' ? u : u.substr(1);
}

double inUnitSystem(double value, Qty qty, std::int16_t unitSystem) {
    return unitSystem == model::kAmerican && hasAmericanForm(qty) ? american(value, qty) : value;
}

std::string_view unitIn(Qty qty, std::int16_t unitSystem) {
    const bool us = unitSystem == model::kAmerican && hasAmericanForm(qty);
    std::string_view u = us ? unitsOf(qty).us : unitsOf(qty).si;
    return u.empty() || u.front() != ' ' ? u : u.substr(1);
}

std::vector<TraceLine> traceLines(const Trail& trail, std::int16_t unitSystem) {
    std::vector<TraceLine> lines;
    // Two extra slots for the value-cell line and the share line.
    lines.reserve(trail.steps.size() + 2);
    for (const TraceStep& s : trail.steps) {
        // Text steps show their text, which is empty for a note.
        if (s.qty == Qty::Text)
            lines.push_back({s.label, s.text, false});
        else
            lines.push_back({s.label, expressionOf(s, unitSystem), false});
    }
    if (!trail.shown.empty()) {
        const bool us = unitSystem == model::kAmerican;
        std::string label = us ? "В таблице, BTU/h" : "В таблице, Вт";
        std::string expr = trail.shown;
        // The table text is already in BTU/h, so the line shows the total in W divided by the same
        // W per BTU/h factor the results use.
        if (us)
            expr =
                traceNumber(trail.total) + " ÷ " + traceNumber(kWattPerBtuH) + " = " + trail.shown;
        lines.push_back({std::move(label), std::move(expr), true});
    }
    if (!trail.shareShown.empty()) {
        // Without share numbers, only the shown share is given.
        std::string expr = trail.shareNumbers.empty()
                               ? trail.shareShown
                               : trail.shareNumbers + " = " + trail.shareShown;
        lines.push_back({"Доля (%)", std::move(expr), true});
    }
    return lines;
}

std::string traceText(const Trace& trace, Row row) {
    std::string out(rowCaption(row));
    out += '\n';
    // The lines are formatted in the unit system stored in the trace.
    for (const TraceLine& line : traceLines(trace.of(row), trace.unitSystem)) {
        out += "  " + line.label;
        if (!line.expression.empty())
            out += ": " + line.expression;
        out += '\n';
    }
    return out;
}

} // namespace brumalo::calc
