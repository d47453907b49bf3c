#pragma once
// Every input of the project record a user sets, described once: one Input
// per field element (each wall, enclosure and aperture of an array field
// apart), in record order, read from the tables the views are built from
// (FieldDef, ListDef, PicklistDef, the check box labels, the captions).
//
// Data flow: a room schedule's column heading, a command line's NAME=VALUE or
// the summary's bulk edit names an input (findInput) by its caption ("Длина
// стены 1") or its record name ("WallLength[1]"); setInput reads the value's
// text as the views read what is typed, checks it against the field's range
// or list and writes it into the record; inputText shows it back as the
// views show it. What the record keeps of the room's plan holds after every
// set: in the rectangular plan walls 3 and 4 are walls 1 and 2
// (keepPlanRule). The names of the reference tables (insulation, products,
// cities) are not checked here: the model knows no tables (see
// refdb/record_names.h).

#include "model/field_captions.h"
#include "model/fields.h"
#include "model/lists.h"
#include "model/project_record.h"
#include "model/units.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::model {

// What an input is, and so how its text is read.
enum class InputType {
    Number,   // a whole number of a Kind, kept in [number->min, number->max] (stored units)
    List,     // a position in a fixed list: entries
    CheckBox, // 0 "нет" / 1 "да"
    Picklist, // a name of a reference table (table), at most `width` characters
    Text,     // a free text of at most `width` characters
};

// The reference table a picklist names a row of.
enum class RefTableKind { Isol, Fen, City };

struct Input {
    FieldRef ref;        // record field name and record index (−1 for a single field)
    std::string caption; // fieldCaption(ref): "Длина стены 1"
    std::string name;    // the record name: "WallLength[1]", "RoomTemp"
    InputType type = InputType::Number;
    const FieldDef* number = nullptr;        // Number: kind, range (stored units), record access
    const ListDef* list = nullptr;           // List: the list's definition
    lists::List entries;                     // List: the entries of this element's list
    RefTableKind table = RefTableKind::City; // Picklist
    std::size_t width = 0;                   // Picklist, Text: characters
};

// Every input, in record order (the order of visitFields).
[[nodiscard]] const std::vector<Input>& inputs();

// The input named `name`: its caption (letter case, ё/е and the blanks
// around it ignored; runs of blanks inside count as one) or its record name
// ("WallLength[1]", "RoomTemp", letter case ignored), or a word room
// schedules commonly use for it ("Количество людей" for the people). None
// for another name.
[[nodiscard]] const Input* findInput(std::string_view name);

// The input's value in `record` as the views show it: a number with its
// suffix in the given units ("5000 мм", "77 °F"), a list's entry, "да"/"нет",
// a name or text without its trailing spaces.
[[nodiscard]] std::string inputText(const ProjectRecord& record, const Input& input,
                                    std::int16_t unitSystem);

// Writes the value `text` into `record`; on a problem returns it in words
// (naming the caption and, for a number, the range in the given units) and
// leaves the record untouched.
//  - Number: read as a typed number in the given units (decimal comma or
//    point, blanks and the unit's suffix allowed after it), rounded to the
//    whole stored unit, kept within the field's range; anything else after
//    the number, or no number at all, is a problem.
//  - List: an entry's text (letter case and ё/е ignored), or the position
//    the file stores (0 for the first entry).
//  - CheckBox: "да"/"нет" (also "1"/"0").
//  - Picklist, Text: the text, refused when longer than the field or holding
//    a character the project file cannot hold. Picklist names are not
//    checked against the tables (refdb/record_names.h does that).
// In the rectangular plan a set wall 1 or 2 sets wall 3 or 4 with it, and a
// wall 3 or 4 other than wall 1 or 2 is refused; in the L-shaped plan wall 3
// (4) may not be longer than wall 1 (2). Setting the plan to rectangular
// makes walls 3 and 4 equal walls 1 and 2. Another input changes no byte
// but its own.
[[nodiscard]] std::optional<std::string> setInput(ProjectRecord& record, const Input& input,
                                                  std::string_view text, std::int16_t unitSystem);

// RoomLayout's position of the rectangular plan (lists::Rectangular).
inline constexpr std::int16_t kRectangularPlan = 0;

// In the rectangular plan walls 3 and 4 take the lengths of walls 1 and 2;
// the L-shaped plan is left as it is.
void keepPlanRule(ProjectRecord& record);

} // namespace brumalo::model
