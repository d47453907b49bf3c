#pragma once
// What an edit of the project record is called: the caption of the field as
// the views show it, with the wall, enclosure or aperture it belongs to
// («Длина стены 1», «Тип ограждения (пол)», «Место установки (проём 3)»).
// The undo history names its steps with it, and the views find the control
// of a field by the same reference.
//
// A field is named as visitFields() names it, an element of an array by its
// index in the record (WallLength 1..4, enclosures 0..6, apertures 1..8).
// The captions of the lists are their ListDef labels and those of the check
// boxes their labels in fields.h; the table in field_captions.cpp holds the
// rest, one caption for every other field of the record.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brumalo::model {

struct ProjectRecord;

// What the index of an array field counts.
enum class Element {
    Single,    // not an array
    Wall,      // walls 1..4: "Длина стены 2"
    Enclosure, // enclosures 0..6: "… (стены 5 и 6)", "… (стена 2)", "… (потолок)", "… (пол)"
    Aperture,  // apertures 1..8: "… (проём 3)"
};

// `caption` of element `index` worded as above; a single field (index −1)
// has its caption alone.
[[nodiscard]] std::string elementLabel(std::string_view caption, Element element, int index);

// What the index of a field counts (Single for a name that is not a field),
// and the record index of an array field's first element (−1 for Single).
[[nodiscard]] Element elementOf(std::string_view field);
[[nodiscard]] int firstIndexOf(Element element);
// The field's name as the record's field table spells it (static storage, so
// a FieldRef may keep it); none for a name that is not a field.
[[nodiscard]] std::optional<std::string_view> recordFieldName(std::string_view field);

// One field of the record, or one element of an array field.
struct FieldRef {
    std::string_view field; // "WallLength"
    int index = -1;         // the element's index in the record; −1 for a single field
    bool operator==(const FieldRef&) const = default;
};

// The caption of `ref`; empty for a name that is not a field of the record.
[[nodiscard]] std::string fieldCaption(const FieldRef& ref);

// The first field, in record order, whose bytes differ between two encoded
// records (bytes a span lacks read as zero); none when they are the same.
[[nodiscard]] std::optional<FieldRef> firstChangedField(std::span<const unsigned char> before,
                                                        std::span<const unsigned char> after);

// The label of the edit that turned `before` into `after`: the caption of
// `changed` (the field the user changed, when the edit set others with it)
// if that field did change, else of the first field that did; empty when
// nothing changed.
[[nodiscard]] std::string editLabel(const ProjectRecord& before, const ProjectRecord& after,
                                    std::optional<FieldRef> changed = std::nullopt);
// The same for two encoded records, which an edit has at hand for its undo step.
[[nodiscard]] std::string editLabel(std::span<const unsigned char> before,
                                    std::span<const unsigned char> after,
                                    std::optional<FieldRef> changed = std::nullopt);

} // namespace brumalo::model
