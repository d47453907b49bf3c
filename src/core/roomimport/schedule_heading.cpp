/*
 * Reads a schedule column heading into what the column holds and the unit written after its name.
 * The whole heading is tried as an input caption first; otherwise a trailing unit after a comma or
 * in parentheses or brackets is split off and looked up in kUnits, and the rest is matched against
 * room-name, room-number and floor-area words, then input captions. toStoredUnit turns a cell
 * written in that unit into the stored one.
 */
#include "roomimport/schedule_heading.h"

#include "model/text.h"

#include <array>

namespace brumalo::roomimport {

namespace {

using model::Kind;

// Pseudo-kind of a floor area, which no record field stores (m²).
constexpr auto kAreaKind = static_cast<Kind>(-1);

// The factor multiplies a written value into the stored unit; lengths go to millimetres, so "ФУТ"
// 2 gives 609.6. Latin and Cyrillic look-alikes are both listed because matching is byte-exact.
struct UnitName {
    std::string_view text; // in capitals, as normalized() makes it
    HeadingUnit unit;
};

// The units a heading may name, each by the spellings a schedule uses.
const std::array<UnitName, 36> kUnits = {{
    {"ММ", {Kind::Length, 1}},
    {"MM", {Kind::Length, 1}},
    {"СМ", {Kind::Length, 10}},
    {"CM", {Kind::Length, 10}},
    {"М", {Kind::Length, 1000}},
    {"M", {Kind::Length, 1000}},
    {"IN", {Kind::Length, 25.4}},
    {"ДЮЙМ", {Kind::Length, 25.4}},
    {"FT", {Kind::Length, 304.8}},
    {"ФУТ", {Kind::Length, 304.8}},
    {"°C", {Kind::Temperature, 1}},
    {"°С", {Kind::Temperature, 1}}, // Cyrillic С
    {"C", {Kind::Temperature, 1}},
    {"С", {Kind::Temperature, 1}},
    {"°F", {Kind::Temperature, 1, true}},
    {"F", {Kind::Temperature, 1, true}},
    {"М²", {kAreaKind, 1}},
    {"М2", {kAreaKind, 1}},
    {"КВ.М", {kAreaKind, 1}},
    {"M²", {kAreaKind, 1}},
    {"M2", {kAreaKind, 1}},
    {"SQ.FT", {kAreaKind, 0.09290304}},
    {"FT²", {kAreaKind, 0.09290304}},
    {"КУБ.М/Ч", {Kind::AirFlow, 1}},
    {"М³/Ч", {Kind::AirFlow, 1}},
    {"M³/H", {Kind::AirFlow, 1}},
    {"CFM", {Kind::AirFlow, 1.699}},
    {"CU.FT/MIN", {Kind::AirFlow, 1.699}},
    {"КДЖ/Ч", {Kind::HeatFlow, 1}},
    {"BTU/H", {Kind::HeatFlow, 1.0548}},
    {"ВТ", {Kind::Power, 1}},
    {"W", {Kind::Power, 1}},
    {"КВТ", {Kind::Power, 1000}},
    {"%", {Kind::Percentage, 1}},
    {"ОБМЕН/ЧАС", {Kind::AirChangeRate, 1}},
    {"ШТ", {Kind::Count, 1}},
}};

std::string upperTrimmed(std::string_view text) {
    const std::string upper = model::toUpper(text);
    const auto first = upper.find_first_not_of(" \t");
    // All-blank text gives an empty string; only spaces and tabs are trimmed.
    if (first == std::string::npos)
        return {};
    return upper.substr(first, upper.find_last_not_of(" \t") - first + 1);
}

const HeadingUnit* unitNamed(std::string_view text) {
    const std::string wanted = upperTrimmed(text);
    for (const UnitName& u : kUnits)
        if (u.text == wanted)
            return &u.unit;
    return nullptr;
}

// The heading split into its name and the unit written after it: "Высота,
// м", "Высота (м)", "Высота [м]"; none when it ends in no unit.
std::optional<std::pair<std::string_view, std::string_view>> splitUnit(std::string_view h) {
    while (!h.empty() && (h.back() == ' ' || h.back() == '\t'))
        h.remove_suffix(1);
    if (h.empty())
        return std::nullopt;
    std::size_t cut = std::string_view::npos;
    std::string_view unit;
    if (h.back() == ')' || h.back() == ']') {
        // The last opener of the closing kind marks the cut: "Высота (м)" gives name "Высота " and
        // unit "м"; a ")" with no "(" leaves cut at npos and so no split.
        cut = h.rfind(h.back() == ')' ? '(' : '[');
        if (cut != std::string_view::npos)
            unit = h.substr(cut + 1, h.size() - cut - 2);
    } else {
        cut = h.rfind(',');
        if (cut != std::string_view::npos)
            unit = h.substr(cut + 1);
    }
    while (!unit.empty() && unit.front() == ' ')
        unit.remove_prefix(1);
    while (!unit.empty() && unit.back() == ' ')
        unit.remove_suffix(1);
    // A bracketed word that is no unit, as in "Тип ограждения (пол)", yields no split and the
    // heading is taken whole.
    if (cut == std::string_view::npos || !unitNamed(unit))
        return std::nullopt;
    return std::pair{h.substr(0, cut), unit};
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> words) {
    const std::string upper = upperTrimmed(name);
    for (const std::string_view w : words)
        if (upper == model::toUpper(w))
            return true;
    return false;
}

} // namespace

Heading readHeading(std::string_view text) {
    Heading h;
    // The whole heading first: captions hold parentheses of their own
    // ("Тип ограждения (пол)").
    if ((h.input = model::findInput(text))) {
        h.what = Heading::What::Input;
        return h;
    }
    std::string_view name = text;
    const auto split = splitUnit(text);
    if (split) {
        name = split->first;
        // Sound because splitUnit returns a pair only when unitNamed found its unit.
        h.unit = *unitNamed(split->second);
        h.unitText = upperTrimmed(split->second);
    }
    // A room name or number heading must carry no unit, so "Номер, шт" falls through to the input
    // captions.
    if (isOneOf(name, {"Помещение", "Наименование", "Название"}) && !split) {
        h.what = Heading::What::RoomName;
        return h;
    }
    if (isOneOf(name, {"Номер", "№", "Номер помещения"}) && !split) {
        h.what = Heading::What::RoomNumber;
        return h;
    }
    if (isOneOf(name, {"Площадь", "Площадь пола", "Площадь помещения"})) {
        h.what = Heading::What::Area;
        // The area keeps its unit even when that is no area; the mismatch becomes the heading's
        // problem.
        if (h.unit && h.unit->kind != kAreaKind)
            h.problem = "единица «" + std::string(split->second) + "» не площадь";
        return h;
    }
    h.input = model::findInput(name);
    // An unrecognised heading returns with `what` at its default.
    if (!h.input)
        return h;
    h.what = Heading::What::Input;
    // A unit on a non-numeric input, or of another kind than the input's number, is a problem;
    // h.unit stays set.
    if (h.unit &&
        (h.input->type != model::InputType::Number || h.input->number->kind != h.unit->kind))
        h.problem =
            "единица «" + std::string(split->second) + "» не подходит к «" + h.input->caption + "»";
    return h;
}

double toStoredUnit(double written, const std::optional<HeadingUnit>& unit) {
    if (!unit)
        return written;
    // Fahrenheit ignores the factor; otherwise "Высота, см" with 280 gives 2800.
    if (unit->fahrenheit)
        return model::ConvertTemperature(written, "C");
    return written * unit->factor;
}

} // namespace brumalo::roomimport
