/*
 * Names the fields of the project record and finds them in its encoded bytes. The table kCaptions
 * gives each field its caption and what its array index counts. A layout built once, by visiting a
 * default record, gives each field's byte span. firstChangedField maps the first differing byte to
 * a field and element, and editLabel prefers the field the user changed if its bytes really
 * differ, else that first changed field.
 */
#include "model/field_captions.h"

#include "model/fields.h"
#include "model/project_file.h"

#include <algorithm>
#include <vector>

namespace brumalo::model {

namespace {

namespace F = fields;

// One table entry: the field's name as the record spells it, the caption its control shows, and
// what its index counts.
struct Caption {
    std::string_view field;
    const char* caption;
    Element element;
};

// Every field of the record with the caption its control has in the views,
// in record order.
constexpr Caption kCaptions[] = {
    {"RoomConstr", F::RoomConstrList.label, Element::Single},
    {"RoomLayout", F::RoomLayoutList.label, Element::Single},
    {"WallOrient", F::WallOrientList.label, Element::Single},
    {"WallHeight", "Высота", Element::Single},
    {"WallLength", "Длина", Element::Wall},
    {"IsolName", "Теплоизоляция", Element::Enclosure},
    {"IsolCount", "Количество слоёв теплоизоляции", Element::Enclosure},
    {"IntPos", F::IntPosList.label, Element::Enclosure},
    {"IntTemp", "Температура за ограждением", Element::Enclosure},
    {"SolarPercent", "Доля солнечной радиации", Element::Enclosure},
    {"FenName", "Заполнение проёма", Element::Aperture},
    {"InstPlace", F::InstPlaceList.label, Element::Aperture},
    {"ApertHeight", "Высота проёма", Element::Aperture},
    {"ApertWidth", "Ширина проёма", Element::Aperture},
    {"FenNumber", "Общее количество", Element::Aperture},
    {"ExtShade", F::ExtShadeList.label, Element::Aperture},
    {"ShadePercent", "Удельная площадь тени", Element::Aperture},
    {"IntShade", F::IntShadeList.label, Element::Aperture},
    {"RoomTemp", "Температура воздуха в помещении", Element::Single},
    {"RoomHum", "Относительная влажность воздуха в помещении", Element::Single},
    {"VentRate", "Кратность вентиляции воздуха в помещении", Element::Single},
    {"SanNormFlag", F::SanNormFlagLabel, Element::Single},
    {"RoomAmb", F::RoomAmbList.label, Element::Single},
    {"VentTemp", "Температура вентиляционного воздуха", Element::Single},
    {"VentHum", "Относительная влажность вентиляционного воздуха", Element::Single},
    {"GroundTemp", "Температура грунта под полом помещения", Element::Single},
    {"CityName", "Город", Element::Single},
    {"Utopia", F::UtopiaList.label, Element::Single},
    {"Cracks", F::CracksList.label, Element::Single},
    {"People", "Число одновременно присутствующих людей", Element::Single},
    {"Activity", F::ActivityList.label, Element::Single},
    {"SanNorm", "Санитарная норма подачи воздуха на одного человека", Element::Single},
    {"Electric", "Суммарная мощность электрических приборов", Element::Single},
    {"Nonelectric", "Суммарный теплоприток от различных источников", Element::Single},
    {"MiscGains", "Эксплуатационные теплопритоки", Element::Single},
    {"MiscDetFlag", F::MiscDetFlagLabel, Element::Single},
    {"Safety", "Коэффициент запаса", Element::Single},
    {"CustomerInfo", "Заказчик", Element::Single},
    {"ProjectInfo", "Объект", Element::Single},
};

// A linear search that returns the first entry with that name, or nullptr for a name that is not a
// field.
const Caption* captionOf(std::string_view field) {
    for (const Caption& c : kCaptions)
        if (c.field == field)
            return &c;
    return nullptr;
}

// Where a field lies in the file form: its first byte, the bytes of one
// element, the number of elements and the record index of the first.
struct Span {
    std::string_view field;
    std::size_t offset, elementSize, count;
    int firstIndex;
};

// The visitor handed to visitFields: each callback records a span of 2, 4 or `width` bytes per
// element. Offsets are a running sum, so they hold only while the encoded record lays fields back
// to back, in visiting order, with no padding.
struct Layout {
    std::vector<Span> spans;
    std::size_t pos = 0;

    void add(const char* name, std::size_t size, std::size_t n) {
        // The first element's record index comes from the caption table; a name missing from it
        // counts as Single, with index -1.
        spans.push_back({name, pos, size, n, firstIndexOf(elementOf(name))});
        pos += size * n;
    }
    void i16(const char* name, const std::int16_t*, std::size_t n) { add(name, 2, n); }
    void i32(const char* name, const std::int32_t*, std::size_t n) { add(name, 4, n); }
    void text(const char* name, const std::string*, std::size_t n, std::size_t width) {
        add(name, width, n);
    }
};

const std::vector<Span>& layout() {
    // Built on the first call and kept; the default record is used only for the shape of its
    // fields.
    static const std::vector<Span> spans = [] {
        Layout l;
        const ProjectRecord r;
        visitFields(r, l);
        return l.spans;
    }();
    return spans;
}

// A byte past the end of a span reads as 0, so records of unequal length can be compared.
unsigned char byteAt(std::span<const unsigned char> bytes, std::size_t at) {
    return at < bytes.size() ? bytes[at] : 0;
}

bool sameBytes(std::span<const unsigned char> a, std::span<const unsigned char> b, std::size_t from,
               std::size_t size) {
    // Compares the bytes `from` up to but not including `from + size`.
    for (std::size_t k = from; k < from + size; ++k)
        if (byteAt(a, k) != byteAt(b, k))
            return false;
    return true;
}

} // namespace

Element elementOf(std::string_view field) {
    const Caption* c = captionOf(field);
    return c ? c->element : Element::Single;
}

int firstIndexOf(Element element) {
    // Enclosures are counted from 0; walls and apertures from 1.
    return element == Element::Single ? -1 : element == Element::Enclosure ? 0 : 1;
}

std::optional<std::string_view> recordFieldName(std::string_view field) {
    const Caption* c = captionOf(field);
    return c ? std::optional<std::string_view>(c->field) : std::nullopt;
}

std::string elementLabel(std::string_view caption, Element element, int index) {
    std::string label(caption);
    if (index < 0 || element == Element::Single)
        return label;
    const std::string n = std::to_string(index);
    switch (element) {
    case Element::Single:
        break;
    case Element::Wall:
        return label + " стены " + n;
    case Element::Enclosure:
        // Enclosure 0 is walls 5 and 6 together, 5 the ceiling and 6 the floor, e.g. index 6 gives
        // the caption followed by "(пол)".
        if (index == 0)
            return label + " (стены 5 и 6)";
        if (index == 5)
            return label + " (потолок)";
        if (index == 6)
            return label + " (пол)";
        return label + " (стена " + n + ")";
    case Element::Aperture:
        return label + " (проём " + n + ")";
    }
    return label;
}

std::string fieldCaption(const FieldRef& ref) {
    const Caption* c = captionOf(ref.field);
    return c ? elementLabel(c->caption, c->element, ref.index) : std::string();
}

std::optional<FieldRef> firstChangedField(std::span<const unsigned char> before,
                                          std::span<const unsigned char> after) {
    // Compares up to the longer length but never past kRecordSize: with 10 bytes before and 12
    // after, the last two are compared against zero.
    const std::size_t n = std::min(std::max(before.size(), after.size()), kRecordSize);
    std::size_t at = 0;
    while (at < n && byteAt(before, at) == byteAt(after, at))
        ++at;
    if (at == n)
        return std::nullopt;
    for (const Span& s : layout())
        if (at < s.offset + s.elementSize * s.count) {
            const auto k = static_cast<int>((at - s.offset) / s.elementSize);
            return FieldRef{s.field, s.firstIndex < 0 ? -1 : s.firstIndex + k};
        }
    // A difference lying past the last span names no field.
    return std::nullopt;
}

std::string editLabel(const ProjectRecord& before, const ProjectRecord& after,
                      std::optional<FieldRef> changed) {
    return editLabel(encodeRecord(before), encodeRecord(after), changed);
}

std::string editLabel(std::span<const unsigned char> a, std::span<const unsigned char> b,
                      std::optional<FieldRef> changed) {
    if (changed) {
        for (const Span& s : layout()) {
            if (s.field != changed->field)
                continue;
            // A single field has one element, at k = 0; an array element is counted from the
            // field's first record index.
            const int k = s.firstIndex < 0 ? 0 : changed->index - s.firstIndex;
            // An index outside the field, or bytes that did not change, fall through to the first
            // changed field.
            if (k >= 0 && static_cast<std::size_t>(k) < s.count &&
                !sameBytes(a, b, s.offset + static_cast<std::size_t>(k) * s.elementSize,
                           s.elementSize))
                return fieldCaption(*changed);
        }
    }
    const std::optional<FieldRef> first = firstChangedField(a, b);
    return first ? fieldCaption(*first) : std::string();
}

} // namespace brumalo::model
