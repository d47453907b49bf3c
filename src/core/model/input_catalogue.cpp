/*
 * Builds, once, the catalogue of every input of the project record: one Input per element of each
 * field, in record order. Callers can find an input by its caption, its indexed name or a common
 * schedule heading, show its value as text and set it from text. inputs() runs a Builder over
 * visitFields, and the Builder looks each record field up in kKinds to learn its type and
 * definition. byName() indexes the result by normalized names. setInput works on a copy of the
 * record and writes it back only when the text passes every check, reapplying the rectangular plan
 * rule after a wall-length or layout change.
 */
#include "model/input_catalogue.h"

#include "model/errors.h"
#include "model/field_entry.h"
#include "model/number_text.h"
#include "model/text.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace brumalo::model {

namespace {

namespace F = fields;

// What each field of the record is, by its record name. A field's elements
// share its entry, except the lengths of walls 3 and 4 (lengthOf34), whose
// range is the L-shaped plan's.
struct FieldKind {
    std::string_view field;
    InputType type;
    // Meaningful only for picklist entries; the others keep the default.
    RefTableKind table = RefTableKind::City;
    // At most one of number, list and picklist is set in an entry, matching its type; check boxes
    // and texts set none.
    const FieldDef* number = nullptr;
    const ListDef* list = nullptr;
    const PicklistDef* picklist = nullptr;
};

// Every field that visitFields reports must have an entry here, matched by exact record name, or
// kindOf throws while the catalogue is built.
constexpr FieldKind kKinds[] = {
    {.field = "RoomConstr", .type = InputType::List, .list = &F::RoomConstrList},
    {.field = "RoomLayout", .type = InputType::List, .list = &F::RoomLayoutList},
    {.field = "WallOrient", .type = InputType::List, .list = &F::WallOrientList},
    {.field = "WallHeight", .type = InputType::Number, .number = &F::WallHeight},
    {.field = "WallLength", .type = InputType::Number, .number = &F::WallLength},
    {.field = "IsolName",
     .type = InputType::Picklist,
     .table = RefTableKind::Isol,
     .picklist = &F::IsolNameList},
    {.field = "IsolCount", .type = InputType::Number, .number = &F::IsolCount},
    {.field = "IntPos", .type = InputType::List, .list = &F::IntPosList},
    {.field = "IntTemp", .type = InputType::Number, .number = &F::IntTemp},
    {.field = "SolarPercent", .type = InputType::Number, .number = &F::SolarPercent},
    {.field = "FenName",
     .type = InputType::Picklist,
     .table = RefTableKind::Fen,
     .picklist = &F::FenNameList},
    {.field = "InstPlace", .type = InputType::List, .list = &F::InstPlaceList},
    {.field = "ApertHeight", .type = InputType::Number, .number = &F::ApertHeight},
    {.field = "ApertWidth", .type = InputType::Number, .number = &F::ApertWidth},
    {.field = "FenNumber", .type = InputType::Number, .number = &F::FenNumber},
    {.field = "ExtShade", .type = InputType::List, .list = &F::ExtShadeList},
    {.field = "ShadePercent", .type = InputType::Number, .number = &F::ShadePercent},
    {.field = "IntShade", .type = InputType::List, .list = &F::IntShadeList},
    {.field = "RoomTemp", .type = InputType::Number, .number = &F::RoomTemp},
    {.field = "RoomHum", .type = InputType::Number, .number = &F::RoomHum},
    {.field = "VentRate", .type = InputType::Number, .number = &F::VentRate},
    {.field = "SanNormFlag", .type = InputType::CheckBox},
    {.field = "RoomAmb", .type = InputType::List, .list = &F::RoomAmbList},
    {.field = "VentTemp", .type = InputType::Number, .number = &F::VentTemp},
    {.field = "VentHum", .type = InputType::Number, .number = &F::VentHum},
    {.field = "GroundTemp", .type = InputType::Number, .number = &F::GroundTemp},
    {.field = "CityName",
     .type = InputType::Picklist,
     .table = RefTableKind::City,
     .picklist = &F::CityNameList},
    {.field = "Utopia", .type = InputType::List, .list = &F::UtopiaList},
    {.field = "Cracks", .type = InputType::List, .list = &F::CracksList},
    {.field = "People", .type = InputType::Number, .number = &F::People},
    {.field = "Activity", .type = InputType::List, .list = &F::ActivityList},
    {.field = "SanNorm", .type = InputType::Number, .number = &F::SanNorm},
    {.field = "Electric", .type = InputType::Number, .number = &F::Electric},
    {.field = "Nonelectric", .type = InputType::Number, .number = &F::Nonelectric},
    {.field = "MiscGains", .type = InputType::Number, .number = &F::MiscGains},
    {.field = "MiscDetFlag", .type = InputType::CheckBox},
    {.field = "Safety", .type = InputType::Number, .number = &F::Safety},
    {.field = "CustomerInfo", .type = InputType::Text},
    {.field = "ProjectInfo", .type = InputType::Text},
};

// A linear search, run only from Builder::add while inputs() builds the catalogue.
const FieldKind& kindOf(std::string_view field) {
    for (const FieldKind& k : kKinds)
        if (k.field == field)
            return k;
    throw InternalError("Поле записи " + std::string(field) +
                        " не описано в перечне входных данных.");
}

// Makes one Input per element of each field, in record order.
struct Builder {
    std::vector<Input> out;

    // recordFieldName turns the visited name into the record name, and firstIndexOf gives the
    // first element's index, negative for a single field. Element n then gets index first + n; for
    // example, first 1 and count 4 give WallLength[1] to WallLength[4].
    void add(const char* name, std::size_t count, std::size_t width) {
        const FieldKind& k = kindOf(name);
        const std::optional<std::string_view> field = recordFieldName(name);
        if (!field)
            throw InternalError("Поле записи " + std::string(name) + " без подписи.");
        const int first = firstIndexOf(elementOf(*field));
        for (std::size_t n = 0; n < count; ++n) {
            Input in;
            const int index = first < 0 ? -1 : first + static_cast<int>(n);
            in.ref = FieldRef{*field, index};
            in.caption = fieldCaption(in.ref);
            in.name = index < 0 ? std::string(*field)
                                : std::string(*field) + "[" + std::to_string(index) + "]";
            in.type = k.type;
            in.number = k.number;
            // Walls 3 and 4 take LWallLength, whose lower bound is 1000 instead of 2000.
            if (k.number == &F::WallLength && index >= 3)
                in.number = &F::LWallLength;
            in.list = k.list;
            // entries takes the element index, so a list's entries can differ from one element to
            // the next.
            if (k.list)
                in.entries = k.list->entries(index);
            in.table = k.table;
            // Picklists use their definition's fixed width, texts the width visitFields reports,
            // and fields visited as i16 or i32 get 0.
            in.width = k.picklist ? k.picklist->width : width;
            out.push_back(std::move(in));
        }
    }
    // The visitor's callbacks ignore the values: only names, counts and widths build the
    // catalogue.
    void i16(const char* name, const std::int16_t*, std::size_t n) { add(name, n, 0); }
    void i32(const char* name, const std::int32_t*, std::size_t n) { add(name, n, 0); }
    void text(const char* name, const std::string*, std::size_t n, std::size_t width) {
        add(name, n, width);
    }
};

// Letters in capitals, Ё as Е, blanks around dropped and runs of blanks
// inside made one space: how names are compared.
std::string normalized(std::string_view text) {
    const std::string upper = toUpper(text);
    std::string out;
    bool blank = false;
    for (std::size_t k = 0; k < upper.size(); ++k) {
        const char c = upper[k];
        // A blank only marks a pending separator, and only once something has been written.
        // Leading blanks therefore vanish, trailing ones are never emitted and a run becomes one
        // space: "  a \t b " gives "A B".
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        // In UTF-8, Ё is the byte pair D0 81 and Е is D0 95; the pair is replaced whole, and k
        // skips the second byte.
        if (c == '\xD0' && k + 1 < upper.size() && upper[k + 1] == '\x81') { // Ё
            out += "\xD0\x95";                                               // Е
            ++k;
            continue;
        }
        out += c;
    }
    return out;
}

// planProblem and keepPlanRule compare RoomLayout with kRectangularPlan, so that position must
// hold the rectangular entry.
static_assert(lists::RoomLayout[kRectangularPlan] == lists::Rectangular);

// The words room schedules commonly head a column with where the views'
// caption is longer, each with the record name it stands for.
constexpr std::pair<std::string_view, std::string_view> kOtherNames[] = {
    {"Количество людей", "People"},
    {"Число людей", "People"},
    {"Люди", "People"},
    {"Высота помещения", "WallHeight"},
    {"Ориентация", "WallOrient"},
    {"Температура в помещении", "RoomTemp"},
    {"Влажность в помещении", "RoomHum"},
    {"Кратность воздухообмена", "VentRate"},
    {"Мощность оборудования", "Electric"},
    {"Оборудование", "Electric"},
    {"Запас", "Safety"},
};

// Built on the first call from inputs(). emplace keeps the first index for a key, so if a caption
// and another input's name normalize alike, the earlier input wins.
const std::unordered_map<std::string, std::size_t>& byName() {
    static const std::unordered_map<std::string, std::size_t> map = [] {
        std::unordered_map<std::string, std::size_t> m;
        const std::vector<Input>& all = inputs();
        for (std::size_t k = 0; k < all.size(); ++k) {
            m.emplace(normalized(all[k].caption), k);
            m.emplace(normalized(all[k].name), k);
        }
        // Each heading maps to the index its record name already has; a heading that collides with
        // an existing key is ignored, and a name absent from the map adds nothing.
        for (const auto& [word, name] : kOtherNames)
            if (const auto it = m.find(normalized(name)); it != m.end())
                m.emplace(normalized(word), it->second);
        return m;
    }();
    return map;
}

// Any field other than SanNormFlag selects MiscDetFlag; only the two check-box inputs reach this.
std::int16_t& flagOf(ProjectRecord& r, std::string_view field) {
    return field == "SanNormFlag" ? r.SanNormFlag : r.MiscDetFlag;
}

// Any field other than CustomerInfo selects ProjectInfo; only the two text inputs reach this.
std::string& textOf(ProjectRecord& r, std::string_view field) {
    return field == "CustomerInfo" ? r.CustomerInfo : r.ProjectInfo;
}

// Chooses the picklist by the input's table, which kKinds sets to a different value for each
// picklist field.
std::string& nameOf(ProjectRecord& r, const Input& in) {
    const PicklistDef& def = in.table == RefTableKind::Isol  ? F::IsolNameList
                             : in.table == RefTableKind::Fen ? F::FenNameList
                                                             : F::CityNameList;
    return def.field(r, in.ref.index);
}

// A whole number of a text that is only that ("3", " 12 "), or none.
std::optional<int> wholeNumber(std::string_view text) {
    // At most six digits keeps n far below int overflow; signs, decimal points and inner blanks
    // are refused.
    text = trimBlanks(text);
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string inQuotes(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// The number part found by readEnteredNumber must contain a digit and parseEntry must report no
// cut, otherwise the text is "not a number". value is written before the range check, so after a
// range problem it holds the refused value, which setInput discards.
std::optional<std::string> readNumber(const Input& in, std::string_view text,
                                      std::int16_t unitSystem, std::int32_t& value) {
    const FieldDef& def = *in.number;
    const std::string_view typed = trimBlanks(text);
    const std::string problemHead = in.caption + ": ";
    try {
        const EnteredNumber read = readEnteredNumber(typed);
        const std::string_view number =
            typed.substr(0, static_cast<std::size_t>(read.rest.data() - typed.data()));
        const bool digits =
            std::any_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        const ParsedEntry parsed = parseEntry(def.kind, typed, unitSystem);
        if (!digits || parsed.cut)
            return problemHead + inQuotes(typed) + " — не число.";
        value = parsed.stored;
    } catch (const OverflowError&) {
        return problemHead + inQuotes(typed) + " — слишком большое число.";
    }
    // Unlike leaveField, an out-of-range value is refused rather than clamped, with the same range
    // wording.
    if (value < def.min || value > def.max)
        return problemHead + "значение " + displayText(def.kind, value, unitSystem) +
               " вне допустимых пределов (" + rangeText(def, unitSystem) + ").";
    return std::nullopt;
}

// The lengths of an L-shaped or rectangular plan that `r` must keep once
// wall `wall` is `length`.
std::optional<std::string> planProblem(const ProjectRecord& r, const Input& in, int wall,
                                       std::int32_t length, std::int16_t unitSystem) {
    const bool rectangular = r.RoomLayout == kRectangularPlan;
    const auto lengthOf = [&](int w) { return r.WallLength[static_cast<std::size_t>(w)]; };
    const auto len = [&](int w) { return displayText(Kind::Length, lengthOf(w), unitSystem); };
    const std::string shown = displayText(Kind::Length, length, unitSystem);
    // Walls 3 and 4 are checked against the wall two below: equal to it in a rectangular plan, no
    // longer in an L-shaped one. In an L-shaped plan, lower walls must be no shorter than the wall
    // two above. For example, with wall 3 at 4000, setting wall 1 to 3000 is refused. Lower walls
    // in a rectangular plan need no check, since keepPlanRule copies them afterwards.
    if (wall >= 3) {
        const std::int32_t opposite = lengthOf(wall - 2);
        if (rectangular && length != opposite)
            return in.caption + ": в прямоугольном плане стена " + std::to_string(wall) +
                   " равна стене " + std::to_string(wall - 2) + " (" + len(wall - 2) + ").";
        if (!rectangular && length > opposite)
            return in.caption + ": " + shown + " — в Г-образном плане стена " +
                   std::to_string(wall) + " не длиннее стены " + std::to_string(wall - 2) + " (" +
                   len(wall - 2) + ").";
    } else if (!rectangular && length < lengthOf(wall + 2)) {
        return in.caption + ": " + shown + " — в Г-образном плане стена " + std::to_string(wall) +
               " не короче стены " + std::to_string(wall + 2) + " (" + len(wall + 2) + ").";
    }
    return std::nullopt;
}

std::optional<std::string> checkStoredText(const Input& in, std::string_view text) {
    // Length is measured with charCount against the field's width; then the first character that
    // cannot be written as CP1251 is quoted.
    if (charCount(text) > in.width)
        return in.caption + ": " + inQuotes(text) + " длиннее " + std::to_string(in.width) +
               " символов.";
    const std::u32string outside = outsideCp1251(text);
    if (!outside.empty())
        return in.caption + ": символ " + inQuotes(toUtf8(outside.substr(0, 1))) +
               " не записывается в файл проекта.";
    return std::nullopt;
}

} // namespace

const std::vector<Input>& inputs() {
    // Built once from a default record, since only names, counts and widths matter; a field
    // missing from kKinds makes the first call throw InternalError.
    static const std::vector<Input> all = [] {
        Builder b;
        const ProjectRecord r;
        visitFields(r, b);
        return std::move(b.out);
    }();
    return all;
}

const Input* findInput(std::string_view name) {
    const auto& map = byName();
    // Matching ignores case, Ё against Е and extra blanks; an unknown name gives null.
    const auto it = map.find(normalized(name));
    return it == map.end() ? nullptr : &inputs()[it->second];
}

std::string inputText(const ProjectRecord& record, const Input& in, std::int16_t unitSystem) {
    // Only read through the record's accessors, which take it as changeable.
    auto& r = const_cast<ProjectRecord&>(record);
    switch (in.type) {
    case InputType::Number:
        // Numbers are shown in the given unit system, converted from the stored value.
        return displayText(in.number->kind, in.number->field(r, in.ref.index), unitSystem);
    case InputType::List:
        return std::string(lists::entry(in.entries, in.list->position(r, in.ref.index)));
    case InputType::CheckBox: {
        const std::int16_t v = flagOf(r, in.ref.field);
        // 0 and 1 read нет and да; any other position, such as 2 for greyed, is shown as its
        // number.
        return v == 0 ? "нет" : v == 1 ? "да" : std::to_string(v);
    }
    case InputType::Picklist:
        // Stored names are fixed-width: the text stops at a NUL and trailing blanks are dropped.
        return std::string(trimRight(untilNul(nameOf(r, in))));
    case InputType::Text:
        return std::string(trimRight(untilNul(textOf(r, in.ref.field))));
    }
    return {};
}

std::optional<std::string> setInput(ProjectRecord& record, const Input& in, std::string_view text,
                                    std::int16_t unitSystem) {
    // Editing a copy means a refused text leaves record entirely unchanged.
    ProjectRecord r = record;
    switch (in.type) {
    case InputType::Number: {
        std::int32_t value = 0;
        if (auto problem = readNumber(in, text, unitSystem, value))
            return problem;
        // Wall lengths that pass the range check must also fit the plan.
        if (in.ref.field == "WallLength")
            if (auto problem = planProblem(r, in, in.ref.index, value, unitSystem))
                return problem;
        in.number->field(r, in.ref.index) = value;
        break;
    }
    case InputType::List: {
        // A list accepts an entry's text, compared normalized, or else its position as a whole
        // number. With three entries, "2" picks the third, while "3" is refused with the list of
        // choices.
        const std::string wanted = normalized(text);
        int position = -1;
        for (std::size_t k = 0; k < in.entries.size() && position < 0; ++k)
            if (normalized(in.entries[k]) == wanted)
                position = static_cast<int>(k);
        if (position < 0) {
            const std::optional<int> n = wholeNumber(text);
            if (n && static_cast<std::size_t>(*n) < in.entries.size())
                position = *n;
        }
        if (position < 0) {
            std::string choices;
            for (const std::string_view e : in.entries)
                choices += (choices.empty() ? "" : ", ") + inQuotes(e);
            return in.caption + ": " + inQuotes(trimBlanks(text)) + " — нет в списке (" + choices +
                   ").";
        }
        in.list->position(r, in.ref.index) = static_cast<std::int16_t>(position);
        break;
    }
    case InputType::CheckBox: {
        const std::string v = normalized(text);
        // Only да, нет, 1 and 0 are accepted, so the greyed position cannot be set from text.
        if (v == normalized("да") || v == "1")
            flagOf(r, in.ref.field) = 1;
        else if (v == normalized("нет") || v == "0")
            flagOf(r, in.ref.field) = 0;
        else
            return in.caption + ": " + inQuotes(trimBlanks(text)) + " — ожидается «да» или «нет».";
        break;
    }
    case InputType::Picklist: {
        // Picklist names are trimmed and must not be empty, whereas free texts are stored as
        // given, blanks included.
        const std::string_view name = trimBlanks(text);
        if (name.empty())
            return in.caption + ": пустое имя.";
        if (auto problem = checkStoredText(in, name))
            return problem;
        setText(nameOf(r, in), name, in.width);
        break;
    }
    case InputType::Text: {
        if (auto problem = checkStoredText(in, text))
            return problem;
        setText(textOf(r, in.ref.field), text, in.width);
        break;
    }
    }
    // Walls 3 and 4 of a rectangular plan follow walls 1 and 2 again after either a wall change or
    // a switch to that layout.
    if (in.ref.field == "WallLength" || in.ref.field == "RoomLayout")
        keepPlanRule(r);
    record = std::move(r);
    return std::nullopt;
}

void keepPlanRule(ProjectRecord& record) {
    // Only the rectangular plan is enforced here; an L-shaped plan's lengths are left as they are.
    if (record.RoomLayout == kRectangularPlan) {
        record.WallLength[3] = record.WallLength[1];
        record.WallLength[4] = record.WallLength[2];
    }
}

} // namespace brumalo::model
