#pragma once
// A room summary as the program edits it: the summary file's contents
// (Document), the results table of its rooms (SummaryTable) and where the
// file is. Every edit changes the document and the table together: adding
// runs the new rooms only, removing, moving and relabelling run nothing, the
// factor reruns nothing but the totals; each marks the summary changed.
//
// Paths: a row of the table always holds its room's absolute path, as the
// program opens it. The document stores the paths as the file will: absolute
// while the summary has no name, relative to the summary's folder once it is
// saved (a room on another drive keeps its absolute path). Saving under
// another name (or the first name) stores them anew relative to the new
// folder; a save that fails keeps everything as it was, changed.
//
// Paths are compared as the program compares files: absolute, cleaned, with
// "/" between folders (samePath).

#include "model/document_file.h"
#include "model/project_record.h"
#include "summary/room_change.h"
#include "model/undo_history.h"
#include "summary/summary_file.h"
#include "summary/summary_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::summary {

// The form in which two paths naming one file are equal: absolute, cleaned,
// "/" between folders (UTF-8).
[[nodiscard]] std::string pathKey(std::string_view path);
// The absolute, cleaned path with the system's separators, as the program
// shows and opens it (UTF-8).
[[nodiscard]] std::string absolutePath(std::string_view path);

// What an edit of the factor came to.
struct FactorEdit {
    bool changed = false; // the factor is a new one
    std::string problem;  // why the text was refused ("" when taken)
};

class Summary {
public:
    // An untitled summary without rooms. The tables are the reference data
    // every room is shown with; they must outlive the summary.
    Summary(refdb::RefTables& tables, std::int16_t unitSystem);

    // Reads the summary file at `path` and runs its rooms; the lines not
    // understood are returned (and kept in the document). Throws as
    // readSummaryFile does, the summary then unchanged.
    std::vector<Problem> open(const std::string& path);
    // A summary recovered from its recovery copy: the file text `text` under
    // its own file `path` (none while untitled; the stored room paths are
    // relative to its folder), changed and its rooms run. Nothing is read
    // from or written to the summary's file. Throws DataError as parseSummary
    // does, the summary then unchanged.
    // Its history starts anew with no saved state: it stays changed until saved.
    std::vector<Problem> recover(std::string_view text, const std::optional<std::string>& path);
    // Writes the summary to `path` (made absolute), the rooms' paths stored
    // relative to its folder when it is another file than the summary's own;
    // the summary then has that name and is unchanged. Throws as
    // writeSummaryFile does, the summary then as it was.
    void saveAs(const std::string& path);

    // Rooms added at the end, each an absolute project file path; a file
    // already listed (or named twice) is skipped. Returns the skipped paths
    // as given.
    std::vector<std::string> add(const std::vector<std::string>& paths);
    // The rooms at these table rows removed (any order, duplicates allowed).
    void remove(std::vector<std::size_t> rows);
    // The room at `row` moved one place up (step < 0) or down (step > 0);
    // its new row, or none when it cannot move that way.
    std::optional<std::size_t> move(std::size_t row, int step);
    void relabel(std::size_t row, std::string label);
    // The room at `row` copied to a new project file beside it ("Офис.rcf" →
    // "Офис (копия).rcf", "Офис (копия 2).rcf", … never over a file that
    // exists) and listed after it as "<label> (копия)"; its new row. Undone,
    // the row goes and the copied file stays. Throws FileError when the file
    // cannot be read or the copy written, the summary then unchanged.
    std::size_t duplicate(std::size_t row);
    // The planned changes of rooms' files written (writeChanges: each file
    // whole or not at all; a file that cannot be written is named in the
    // result, the others still written), their rows run again: one step of
    // the history named `label`. Undone (redone), each file gets its
    // `before` (`after`) record back, unless it no longer holds the record
    // the step left there (changed since): that file is left as it is and
    // named in stepProblems(). Nothing written: no step.
    std::vector<std::string> editRooms(const std::vector<RoomChange>& changes,
                                       const std::string& label);
    // The files the last undo or redo could not put back, with the cause.
    [[nodiscard]] const std::vector<std::string>& stepProblems() const { return m_stepProblems; }
    // The factor as typed ("," taken as "."); a text that is not a factor in
    // range is refused and the old factor stays.
    FactorEdit setFactorText(std::string_view text);

    // The undo history of the edits above, one step each ("Добавить 3
    // помещения", "Удалить помещение «Офис 101»", "Коэффициент
    // одновременности"); it starts anew when a summary is opened. Undo and
    // redo put the rooms, their labels and the factor back and run the rooms
    // again; the summary is changed exactly when the history is not where it
    // was last opened or saved. False when there was nothing to undo (redo).
    [[nodiscard]] bool canUndo() const { return m_history.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_history.canRedo(); }
    [[nodiscard]] std::string_view undoLabel() const { return m_history.undoLabel(); }
    [[nodiscard]] std::string_view redoLabel() const { return m_history.redoLabel(); }
    bool undo();
    bool redo();
    // The summary as it is was never saved (recovered after a crash): it is
    // changed until saved.
    void markUnsaved();

    // Every room run again, in `unitSystem`, into a new table (a view holding
    // the old one through sharedTable keeps it until it lets go).
    void rerun(std::int16_t unitSystem);
    // The rows of these project files (any form of their paths) run again;
    // false when no row names one of them.
    bool roomsChanged(const std::set<std::string>& paths);

    [[nodiscard]] const Document& document() const { return m_doc; }
    [[nodiscard]] const SummaryTable& table() const { return *m_table; }
    [[nodiscard]] SummaryTable& table() { return *m_table; }
    [[nodiscard]] std::shared_ptr<SummaryTable> sharedTable() const { return m_table; }
    // The summary's file (absolute, the system's separators; none while it
    // has no name) and whether it changed since read or saved.
    [[nodiscard]] const model::DocumentFile& file() const { return m_file; }
    // The file, "" while it has no name.
    [[nodiscard]] std::string path() const { return m_file.path.value_or(std::string()); }
    [[nodiscard]] bool isDirty() const { return m_file.dirty; }

private:
    // The room's project file as the program opens it (absolute).
    [[nodiscard]] std::string absoluteRoom(const Room& room) const;
    [[nodiscard]] std::vector<RoomRef> roomRefs() const;

    // The summary as its history keeps it: the factor, each room's label and
    // absolute path, and the lines kept — the same bytes wherever it is saved.
    [[nodiscard]] model::DocumentBytes undoBytes() const;
    // The summary of `bytes` taken (nothing run); the count of room edits
    // done that they hold, or none when they do not read.
    std::optional<std::size_t> restore(std::span<const unsigned char> bytes);
    // Writes the records of room edit step `step` back (`back`) or forth.
    void rewriteRooms(std::size_t step, bool back);
    // An edit from `before` to now, named `label`.
    void recordStep(const model::DocumentBytes& before, const std::string& label);
    bool step(bool back);

    refdb::RefTables& m_tables;
    model::UndoHistory m_history;
    Document m_doc;
    model::DocumentFile m_file;
    std::shared_ptr<SummaryTable> m_table;
    // The steps of editRooms, in history order, and how many of them are
    // done: the history's bytes hold that count, so undo and redo know which
    // files to write.
    std::vector<std::vector<RoomChange>> m_roomEdits;
    std::size_t m_roomEditsDone = 0;
    std::vector<std::string> m_stepProblems;
};

} // namespace brumalo::summary
