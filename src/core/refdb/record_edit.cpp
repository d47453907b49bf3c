#include "refdb/record_edit.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/text.h"
#include "model/units.h"
#include "refdb/city_basis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brumalo::refdb {

namespace {

// The blanks a name may be made of: the control characters from tab to
// carriage return, U+0085, and the Unicode space, line and paragraph
// separators — the blanks a text box trims.
bool isBlank(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// A real with up to 15 significant digits, the shorter of the fixed and the
// exponent form (as printf's "%.15g"), a decimal tie rounded away from zero
// and zero never signed: the form the editors have always shown.
std::string realText(double x) {
    if (x == 0)
        return "0";
    // The exact decimal expansion (a double has at most 767 significant
    // digits) tells a tie at the 16th digit, which "%.15g" would round to
    // even; the next double away from zero rounds it away from zero instead.
    char exact[840];
    std::snprintf(exact, sizeof exact, "%.800e", x);
    const char* digits = exact + (exact[0] == '-' ? 1 : 0); // "D.DDD…e±XX"
    bool tie = std::isfinite(x) && digits[16] == '5';
    for (const char* p = digits + 17; tie && *p != 'e'; ++p)
        tie = *p == '0';
    const double y = tie ? std::nextafter(x, x > 0 ? HUGE_VAL : -HUGE_VAL) : x;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", y);
    return shown;
}

} // namespace

std::string storedText(const Value& v) {
    switch (v.type) {
    case Value::Type::Integer:
        return std::to_string(v.integer);
    case Value::Type::Real:
        return realText(v.real);
    case Value::Type::Text:
        return v.text;
    case Value::Type::Null:
    case Value::Type::Blob:
        break;
    }
    return {};
}

bool blankName(std::string_view name) {
    const std::u32string chars = model::decodeUtf8(name);
    return std::all_of(chars.begin(), chars.end(), isBlank);
}

std::optional<std::string> cutName(const TableSchema& schema, std::string_view name) {
    if (model::charCount(name) <= schema.nameWidth)
        return std::nullopt;
    return model::fixedWidth(name, schema.nameWidth); // exactly the first characters
}

std::string nameCutHint(const TableSchema& schema) {
    return "Наименование длиннее " + std::to_string(schema.nameWidth) +
           " символов: лишнее отброшено.";
}

double clampToColumn(const ColumnDef& column, double stored) {
    double x = std::isfinite(stored) ? stored : 0;
    if (x < column.min)
        x = column.min;
    if (x > column.max)
        x = column.max;
    return x;
}

Value columnValue(const ColumnDef& column, double clamped) {
    // The value the pattern shows, read back: what the user sees is stored.
    const double x = model::readLeadingNumber(model::formatFixed(clamped, column.decimals));
    Value v;
    if (column.whole) {
        v.type = Value::Type::Integer;
        v.integer = static_cast<std::int64_t>(x);
    } else {
        v.type = Value::Type::Real;
        v.real = x;
    }
    return v;
}

RecordEdit::RecordEdit(const std::string& path, const TableSchema& schema, std::int16_t unitSystem,
                       NumberReader read)
    : m_session(std::make_unique<EditSession>(path, schema)), m_schema(schema), m_units(unitSystem),
      m_read(std::move(read)), m_marks(schema.numbers.size() + 1, false) {
    m_session->cursor().moveFirst();
}

std::vector<std::string> RecordEdit::currentRow() {
    const std::vector<Value> row = cursor().read(m_schema.columns);
    std::vector<std::string> texts{storedText(row[0])};
    for (std::size_t k = 0; k < m_schema.numbers.size(); ++k) {
        const Value& v = row[k + 1];
        if (m_schema.numbers[k].american && m_units == model::kAmerican) {
            const std::optional<double> n = numberOf(v);
            texts.push_back(shownText(k, n ? *n : m_read(storedText(v))));
        } else {
            texts.push_back(storedText(v));
        }
    }
    std::fill(m_marks.begin(), m_marks.end(), false);
    m_adding = false;
    return texts;
}

// The number typed in box k in international units (unrounded, unclamped).
double RecordEdit::storedOf(std::size_t k, const std::string& text) const {
    const ColumnDef& c = m_schema.numbers[k];
    const double shown = m_read(text);
    return c.american ? model::toStorage(*c.american, shown, m_units) : shown;
}

std::string RecordEdit::shownText(std::size_t k, double stored) const {
    const ColumnDef& c = m_schema.numbers[k];
    const double shown = c.american ? model::toDisplay(*c.american, stored, m_units) : stored;
    return model::formatFixed(shown, c.decimals);
}

// The number typed in box k in international units within the column's
// limits; an empty, unreadable or too large number reads 0 and is clamped as
// any other.
double RecordEdit::clampedOf(std::size_t k, const std::string& text) const {
    double x = 0;
    try {
        x = storedOf(k, text);
    } catch (const OverflowError&) {
        x = 0; // the change of the box has emptied such a text already
    }
    return clampToColumn(m_schema.numbers[k], x);
}

bool RecordEdit::edit(std::size_t box, const std::string& text) {
    m_marks[box] = true;
    if (box > 0) {
        const std::size_t k = box - 1;
        bool tooLarge = false;
        try {
            const double x = storedOf(k, text);
            tooLarge = !std::isfinite(x);
            if (!tooLarge && m_schema.numbers[k].whole)
                (void)model::roundHalfEven32(x);
        } catch (const OverflowError&) {
            tooLarge = true;
        }
        if (tooLarge)
            return false;
    }
    m_tableChanged = true;
    return true;
}

std::optional<std::string> RecordEdit::leaveName(const std::string& text) const {
    if (writable() && blankName(text))
        return std::string(UnnamedRow);
    return std::nullopt;
}

std::optional<std::string> RecordEdit::leaveNumber(std::size_t k, const std::string& text) const {
    if (writable() && m_marks[k + 1])
        return shownText(k, clampedOf(k, text));
    return std::nullopt;
}

RecordEdit::WriteResult RecordEdit::writeRow(std::span<const std::string> texts) {
    if (!writable())
        return {Write::Done, {}};
    std::vector<std::string_view> columns;
    std::vector<Value> values;
    for (std::size_t box = 0; box < m_marks.size(); ++box)
        if (m_adding || m_marks[box]) {
            columns.push_back(m_schema.columns[box]);
            if (box == 0) {
                Value name;
                name.type = Value::Type::Text;
                name.text = texts[0]; // as typed: a blank one only into a row just added
                values.push_back(std::move(name));
            } else {
                const ColumnDef& c = m_schema.numbers[box - 1];
                values.push_back(columnValue(c, clampedOf(box - 1, texts[box])));
            }
        }
    try {
        // A row the editor writes is the user's: its basis says so.
        if (!columns.empty() && !m_schema.basis.empty()) {
            ensureBasisColumn(cursor().database(), m_schema);
            columns.push_back(m_schema.basis);
            values.push_back(userBasisValue());
        }
        if (m_adding)
            cursor().add(columns, values);
        else if (!columns.empty())
            cursor().update(columns, values);
    } catch (const DuplicateNameError&) {
        m_checkFailed = true;
        return {Write::DuplicateName, {}};
    } catch (const std::exception& e) {
        m_checkFailed = true;
        return {Write::Failed, e.what()};
    }
    m_adding = false;
    m_checkFailed = false;
    return {Write::Done, {}};
}

void RecordEdit::moveTo(RowMove where) {
    TableCursor& c = cursor();
    switch (where) {
    case RowMove::First:
        c.moveFirst();
        break;
    case RowMove::Previous:
        c.movePrevious();
        if (c.eof())
            c.moveFirst();
        break;
    case RowMove::Next:
        c.moveNext();
        if (c.eof())
            c.moveLast();
        break;
    case RowMove::Last:
        c.moveLast();
        break;
    }
}

std::vector<std::string> RecordEdit::startNewRow() {
    m_adding = true;
    std::vector<std::string> texts{" "};
    for (std::size_t k = 0; k < m_schema.numbers.size(); ++k)
        texts.push_back(shownText(k, m_schema.numbers[k].newRow));
    m_tableChanged = true;
    return texts;
}

void RecordEdit::deleteRow() {
    if (m_adding) {
        // The new row in the boxes was never written: it just goes, and the
        // last row of the table becomes current.
        m_adding = false;
        cursor().moveLast();
    } else {
        cursor().remove();
    }
    m_tableChanged = true;
}

void RecordEdit::takeImport(const ImportPlan& plan) {
    applyImport(cursor(), m_schema, plan);
    m_tableChanged = true;
}

} // namespace brumalo::refdb
