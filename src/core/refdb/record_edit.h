#pragma once
// RecordEdit: what a reference editor decides while the user edits its
// table, apart from any window. The editor's boxes hold the texts of the
// current row — box 0 the name, then one box a numeric column in the
// schema's order — and pass every change and every leave of a box here;
// RecordEdit answers with the text a box is to show instead, and writes the
// row into the table of its EditSession when the editor leaves the row.
//
// The rules. Showing a row gives its stored values as text, the converted
// columns in American units with the column's pattern; it is never an edit.
// A change of a box marks it, and the table as changed; a number no column
// can take (beyond the double range, or a whole number beyond 32 bits)
// empties its box instead. Leaving a blank name names it UnnamedRow; leaving
// a changed number shows it within the column's limits (an unreadable one
// reads 0). Leaving the row writes the marked boxes (every box of a row just
// added): the name as typed, each number in international units within the
// limits and rounded to the column's pattern, and in a table that keeps
// the basis of its rows the basis "changed by the user"; a name another row has
// (the table's UNIQUE constraint) or another failure keeps the row current
// with the input. A table that cannot be written is only browsed.

#include "refdb/edit_session.h"
#include "refdb/schema.h"
#include "refdb/table_import.h"
#include "refdb/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {

// What an empty name becomes, in a box of an editor and in a search.
inline constexpr std::string_view UnnamedRow = "Безымянный";

// Reads the number typed in a box, in the units the box shows: always a
// finite number (0 when there is none). Throws OverflowError when the number
// is too large to read.
using NumberReader = std::function<double(const std::string& text)>;

// A stored value as the database gives it: an INTEGER as its digits, a REAL
// with up to 15 significant digits, a text as it is; nothing else shows.
[[nodiscard]] std::string storedText(const Value& v);
// Whether a name holds nothing but blanks (spaces, tabs, line breaks and the
// other Unicode separators).
[[nodiscard]] bool blankName(std::string_view name);
// A typed name longer than the table's names may be (nameWidth characters):
// its first nameWidth characters, which the name box keeps and says so; nothing
// for a name that fits.
[[nodiscard]] std::optional<std::string> cutName(const TableSchema& schema, std::string_view name);
// What the name box says when it has cut a name, e.g. "Наименование длиннее
// 30 символов: лишнее отброшено." (the width of `schema`).
[[nodiscard]] std::string nameCutHint(const TableSchema& schema);
// A value in international units within the column's limits; a value that is
// not finite is 0 first.
[[nodiscard]] double clampToColumn(const ColumnDef& column, double stored);
// A value within the limits as the column stores it: rounded to the column's
// pattern, an INTEGER for a whole column and a REAL otherwise.
[[nodiscard]] Value columnValue(const ColumnDef& column, double clamped);

// The bar's moves. Moving before the first row stays on the first, past the
// last on the last.
enum class RowMove { First, Previous, Next, Last };

class RecordEdit {
public:
    // Opens an EditSession on the table of `schema` in the database file
    // `path`, at its first row; `unitSystem` is the one the boxes show.
    // Throws DataError as EditSession does.
    RecordEdit(const std::string& path, const TableSchema& schema, std::int16_t unitSystem,
               NumberReader read);

    [[nodiscard]] EditSession& session() { return *m_session; }
    [[nodiscard]] TableCursor& cursor() { return m_session->cursor(); }
    [[nodiscard]] bool writable() const { return !m_session->readOnly(); }
    [[nodiscard]] bool tableChanged() const { return m_tableChanged; }
    // The last attempt to write the row failed.
    [[nodiscard]] bool checkFailed() const { return m_checkFailed; }

    // The current row as its boxes show it. Clears the changed marks; a new
    // row not yet written is given up.
    [[nodiscard]] std::vector<std::string> currentRow();
    // A value in international units as box `k` of the numbers shows it.
    [[nodiscard]] std::string shownText(std::size_t k, double stored) const;

    // A change of box `box` to `text` by the user. False when the box is to
    // be emptied (the number is too large for any column), which is itself a
    // change. Throws what the reader throws other than OverflowError; the box
    // is then marked, but the table not.
    [[nodiscard]] bool edit(std::size_t box, const std::string& text);
    // Leaving the name box or box `k` of the numbers: the text it is to show
    // instead, or nothing.
    [[nodiscard]] std::optional<std::string> leaveName(const std::string& text) const;
    [[nodiscard]] std::optional<std::string> leaveNumber(std::size_t k,
                                                         const std::string& text) const;

    enum class Write { Done, DuplicateName, Failed };
    struct WriteResult {
        Write outcome;
        std::string reason; // why it Failed, for the user
    };
    // Writes the boxes' `texts` into the row as leaving it does. Throws what
    // the reader throws other than OverflowError, before anything is written.
    [[nodiscard]] WriteResult writeRow(std::span<const std::string> texts);

    // Moves the cursor; the caller shows the row.
    void moveTo(RowMove where);
    // Begins a new row: the texts its boxes take, as typed ones. It is
    // written when the row is left.
    [[nodiscard]] std::vector<std::string> startNewRow();
    // Deletes the current row; a new row not yet written just goes. The next
    // row becomes current, or the new last one.
    void deleteRow();
    // Writes an import's plan into the table (see applyImport).
    void takeImport(const ImportPlan& plan);

private:
    [[nodiscard]] double storedOf(std::size_t k, const std::string& text) const;
    [[nodiscard]] double clampedOf(std::size_t k, const std::string& text) const;

    std::unique_ptr<EditSession> m_session;
    const TableSchema& m_schema;
    std::int16_t m_units;
    NumberReader m_read;
    std::vector<bool> m_marks; // changed marks: 0 the name box, then the number boxes
    bool m_tableChanged = false;
    bool m_checkFailed = false;
    bool m_adding = false; // the boxes hold a new row not yet in the table
};

} // namespace brumalo::refdb
