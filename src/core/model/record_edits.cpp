/*
 * Keeps the undo history in step with the record: undoBytesOf writes the file form and then each
 * text as typed, recordOfUndoBytes reads both back in the same field order, and RecordEdits stores
 * those images as steps. Control names map to fields and back through kNamedControls and the
 * txt/cbo/chk prefixes. firstDifference walks two records through visitFields to name a step or
 * the field an undo changed. m_last, the bytes the last step left, is what end() compares against
 * and what undo and redo move.
 */
#include "model/record_edits.h"

#include "model/project_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace brumalo::model {

namespace {

// The texts of a record in field order, to be rewritten.
struct MutableTexts {
    // One pointer per text element in visitFields order; recordOfUndoBytes fills them in the order
    // undoBytesOf wrote them, so both must walk the same table.
    std::vector<std::string*> all;
    void i16(const char*, std::int16_t*, std::size_t) {}
    void i32(const char*, std::int32_t*, std::size_t) {}
    void text(const char*, std::string* first, std::size_t n, std::size_t) {
        for (std::size_t k = 0; k < n; ++k)
            all.push_back(first + k);
    }
};

// Each text after the file form: its length in two bytes (little-endian),
// then its UTF-8 bytes. A field holds at most 255 characters, well within.
void putText(DocumentBytes& bytes, const std::string& text) {
    // n counts bytes, not characters: a 255-character Cyrillic text is 510 bytes, written as 0xFE
    // 0x01; the cap keeps any longer text within two bytes.
    const std::size_t n = std::min<std::size_t>(text.size(), 0xFFFF);
    bytes.push_back(static_cast<unsigned char>(n & 0xFF));
    bytes.push_back(static_cast<unsigned char>(n >> 8));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// The fields of a record in file order, each with its first element.
struct FieldList {
    // Exactly one of the three pointers is set, which sameElement relies on: neither number
    // pointer set means a text.
    struct Field {
        const char* name;
        const std::int16_t* i16 = nullptr;
        const std::int32_t* i32 = nullptr;
        const std::string* text = nullptr;
        std::size_t count;
    };
    std::vector<Field> all;
    void i16(const char* name, const std::int16_t* p, std::size_t n) {
        all.push_back({name, p, nullptr, nullptr, n});
    }
    void i32(const char* name, const std::int32_t* p, std::size_t n) {
        all.push_back({name, nullptr, p, nullptr, n});
    }
    void text(const char* name, const std::string* p, std::size_t n, std::size_t) {
        all.push_back({name, nullptr, nullptr, p, n});
    }
};

FieldList fieldsOf(const ProjectRecord& record) {
    FieldList list;
    visitFields(record, list);
    return list;
}

bool sameElement(const FieldList::Field& a, const FieldList::Field& b, std::size_t k) {
    if (a.i16)
        return a.i16[k] == b.i16[k];
    if (a.i32)
        return a.i32[k] == b.i32[k];
    return a.text[k] == b.text[k];
}

// The first element (of `only` alone, when given) whose values differ.
std::optional<FieldRef> firstDifference(const ProjectRecord& a, const ProjectRecord& b,
                                        std::optional<FieldRef> only) {
    const FieldList fa = fieldsOf(a);
    const FieldList fb = fieldsOf(b);
    // fa and fb list the same fields in the same order for any two records, so f indexes both.
    for (std::size_t f = 0; f < fa.all.size(); ++f) {
        const FieldList::Field& x = fa.all[f];
        if (only && only->field != x.name)
            continue;
        const int first = firstIndexOf(elementOf(x.name));
        for (std::size_t k = 0; k < x.count; ++k) {
            // A negative first index gives every element -1, the index a single field's FieldRef
            // carries; with first 1, element k = 2 is index 3.
            const int index = first < 0 ? -1 : first + static_cast<int>(k);
            if (only && only->index != index)
                continue;
            if (!sameElement(x, fb.all[f], k))
                return FieldRef{recordFieldName(x.name).value_or(""), index};
        }
    }
    return std::nullopt;
}

bool fieldDiffers(const ProjectRecord& a, const ProjectRecord& b, const FieldRef& field) {
    return firstDifference(a, b, field).has_value();
}

// Controls whose names are not a prefix and the field's name.
struct NamedControl {
    std::string_view control;
    std::string_view field;
};
// Looked up before the prefixes: stripping "txt" from txtLWallLength would leave LWallLength,
// which names no record field.
constexpr NamedControl kNamedControls[] = {
    {"txtLWallLength", "WallLength"}, // walls 3 and 4 of an L-shaped room
    {"chkSanNorm", "SanNormFlag"},
    {"chkMiscDet", "MiscDetFlag"},
};
constexpr std::string_view kPrefixes[] = {"txt", "cbo", "chk"};

} // namespace

DocumentBytes undoBytesOf(const ProjectRecord& record) {
    const RecordBytes file = encodeRecord(record);
    DocumentBytes bytes(file.begin(), file.end());
    for (const FieldList::Field& f : fieldsOf(record).all)
        for (std::size_t k = 0; f.text && k < f.count; ++k)
            putText(bytes, f.text[k]);
    return bytes;
}

ProjectRecord recordOfUndoBytes(std::span<const unsigned char> bytes) {
    // The decoded texts stay until a length-prefixed text replaces them; reading stops at the
    // first text cut short, so it and those after keep the decoded values.
    ProjectRecord record = decodeRecord(bytes.first(std::min(bytes.size(), kRecordSize)));
    MutableTexts texts;
    visitFields(record, texts);
    std::size_t at = kRecordSize;
    for (std::string* t : texts.all) {
        if (at + 2 > bytes.size())
            break;
        const std::size_t n = bytes[at] | static_cast<std::size_t>(bytes[at + 1]) << 8;
        at += 2;
        if (at + n > bytes.size())
            break;
        t->assign(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
    }
    return record;
}

std::optional<FieldRef> firstDifferentField(const ProjectRecord& a, const ProjectRecord& b) {
    return firstDifference(a, b, std::nullopt);
}

std::optional<FieldRef> fieldOfControl(std::string_view name) {
    int index = -1;
    // For "cboIntPos(6)" digits is "6" and name becomes "cboIntPos"; empty or non-digit brackets,
    // text after ")" or a negative number give none.
    if (const auto open = name.find('('); open != std::string_view::npos) {
        if (name.back() != ')')
            return std::nullopt;
        const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || end != digits.data() + digits.size() || index < 0)
            return std::nullopt;
        name = name.substr(0, open);
    }
    std::string_view field;
    for (const NamedControl& c : kNamedControls)
        if (c.control == name)
            field = c.field;
    if (field.empty())
        for (const std::string_view prefix : kPrefixes)
            if (name.starts_with(prefix))
                field = name.substr(prefix.size());
    const std::optional<std::string_view> known = recordFieldName(field);
    if (!known)
        return std::nullopt;
    // An array field's control names one of its elements; a single field's
    // names none.
    const Element element = elementOf(*known);
    const int last = element == Element::Wall ? 4 : element == Element::Enclosure ? 6 : 8;
    // A single field takes no index and an array field needs one within its range:
    // "txtWallLength(5)" passes 4 and "chkSanNorm(1)" has an index, so both give none.
    if (element == Element::Single ? index >= 0 : index < firstIndexOf(element) || index > last)
        return std::nullopt;
    return FieldRef{*known, index};
}

std::vector<std::string> controlsOfField(const FieldRef& field) {
    const std::string suffix =
        field.index < 0 ? std::string() : "(" + std::to_string(field.index) + ")";
    std::vector<std::string> names;
    for (const NamedControl& c : kNamedControls)
        if (c.field == field.field)
            names.push_back(std::string(c.control) + suffix);
    // Every prefix is offered whatever the field's kind: SanNormFlag gives chkSanNorm,
    // txtSanNormFlag, cboSanNormFlag and chkSanNormFlag.
    for (const std::string_view prefix : kPrefixes) {
        std::string name = std::string(prefix) + std::string(field.field);
        // "chkSanNorm" is the box of SanNormFlag, not a control of SanNorm.
        const bool another = std::any_of(std::begin(kNamedControls), std::end(kNamedControls),
                                         [&](const NamedControl& c) { return c.control == name; });
        if (!another)
            names.push_back(name + suffix);
    }
    return names;
}

// --- the history ------------------------------------------------------------

void RecordEdits::start(const ProjectRecord& record, bool saved) {
    // The history starts empty; a recovered record is marked unsaved so modified() is true before
    // any edit.
    m_history.clear();
    if (!saved)
        m_history.markUnsaved();
    m_last = undoBytesOf(record);
    m_touched.reset();
    m_open = false;
}

void RecordEdits::touch(std::optional<FieldRef> field) {
    // The first touch of an edit names it; a later one only fills a name the first touch left
    // empty.
    if (!m_open)
        m_touched = field;
    else if (!m_touched)
        m_touched = field;
    m_open = true;
}

std::string RecordEdits::openLabel() const {
    return m_open && m_touched ? fieldCaption(*m_touched) : std::string();
}

void RecordEdits::end(const ProjectRecord& record) {
    // Changes made without touch() are not a step here; they fold into the next edit that ends.
    if (!m_open)
        return;
    m_open = false;
    DocumentBytes now = undoBytesOf(record);
    // Equal bytes, as after typing a value and typing it back, close the edit without a step.
    if (now != m_last) {
        // The earlier record is rebuilt from m_last, the only form kept of it.
        const ProjectRecord before = recordOfUndoBytes(m_last);
        // The field touched names the step when it did change; else the
        // first field that did.
        std::string label;
        if (m_touched && fieldDiffers(before, record, *m_touched))
            label = fieldCaption(*m_touched);
        else if (const std::optional<FieldRef> first = firstDifferentField(before, record))
            label = fieldCaption(*first);
        // The step holds the bytes before and after, and m_last moves on so the next edit is
        // compared with this one.
        m_history.add(m_last, now, label);
        m_last = std::move(now);
    }
    m_touched.reset();
}

EditStep RecordEdits::undo(ProjectRecord& record) {
    return move(record, true);
}

EditStep RecordEdits::redo(ProjectRecord& record) {
    return move(record, false);
}

EditStep RecordEdits::move(ProjectRecord& record, bool back) {
    // An open edit becomes a step first, so undo takes back what was just typed rather than the
    // step before it.
    end(record);
    DocumentBytes bytes = undoBytesOf(record);
    // On Applied, bytes hold the record the step leads to; any other outcome leaves record and
    // m_last as they were.
    const StepOutcome outcome = back ? m_history.undo(bytes) : m_history.redo(bytes);
    if (outcome != StepOutcome::Applied)
        return {};
    ProjectRecord changed = recordOfUndoBytes(bytes);
    EditStep step{true, firstDifferentField(record, changed)};
    record = std::move(changed);
    m_last = std::move(bytes);
    return step;
}

void RecordEdits::saved(const ProjectRecord& record) {
    // Ending first matters: an edit left open would keep modified() true right after the save.
    end(record);
    m_history.markSaved();
}

} // namespace brumalo::model
