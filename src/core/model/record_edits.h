#pragma once
// The undo history of the project: edits of the record as the views make
// them, grouped into the steps a user undoes.
//
// Data flow: a control that writes its record field calls touch() with the
// field; the edit stays open while the user goes on typing in that field and
// ends with end() (the field left, a list chosen, a box ticked). end()
// compares the record with the one the last step left: when it differs, the
// difference is one step of the history, named after the field touched first
// ("Длина стены 1") — so a length copied to the opposite wall, or a plan that
// sets four lengths, is undone with the edit that caused it. undo() and redo()
// end an open edit first, then rewrite the record and name the field whose
// control should take the focus.
//
// What the history keeps of the record is its file form followed by its texts
// as typed (UTF-8): the file form alone would turn characters it cannot hold
// into "?" on undo, which the user never typed. The project is modified
// exactly when an edit is open or the history is not where it was last
// loaded or saved.

#include "model/field_captions.h"
#include "model/project_record.h"
#include "model/undo_history.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::model {

// The record as the history keeps it, and back (bytes not of that form are
// read as far as they go; absent texts keep the file form's).
[[nodiscard]] DocumentBytes undoBytesOf(const ProjectRecord& record);
[[nodiscard]] ProjectRecord recordOfUndoBytes(std::span<const unsigned char> bytes);

// The first field, in record order, whose values differ (texts compared as
// typed); none when the records are equal.
[[nodiscard]] std::optional<FieldRef> firstDifferentField(const ProjectRecord& a,
                                                          const ProjectRecord& b);

// The record field a control of the views writes, by the control's name
// ("txtWallLength(1)", "cboIntPos(6)", "chkSanNorm"); none for a control
// that writes no field.
[[nodiscard]] std::optional<FieldRef> fieldOfControl(std::string_view controlName);
// The control names that may show a field: the first one shown is focused.
[[nodiscard]] std::vector<std::string> controlsOfField(const FieldRef& field);

// What undo() or redo() did.
struct EditStep {
    bool applied = false;          // the record was rewritten
    std::optional<FieldRef> field; // the first field it changed
};

class RecordEdits {
public:
    // The record as read, reset or recovered: the history starts anew, and
    // counts it as saved unless `saved` is false (a recovered project).
    void start(const ProjectRecord& record, bool saved = true);
    // A control changed the record: `field` names it (the first field
    // touched names the edit).
    void touch(std::optional<FieldRef> field);
    // The open edit ends: a step when the record changed since the last one.
    void end(const ProjectRecord& record);
    [[nodiscard]] bool editOpen() const { return m_open; }
    // The caption of the field the open edit began in ("" when none is open).
    [[nodiscard]] std::string openLabel() const;

    [[nodiscard]] bool canUndo() const { return m_history.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_history.canRedo(); }
    [[nodiscard]] std::string_view undoLabel() const { return m_history.undoLabel(); }
    [[nodiscard]] std::string_view redoLabel() const { return m_history.redoLabel(); }
    EditStep undo(ProjectRecord& record);
    EditStep redo(ProjectRecord& record);

    // The record was saved as it is: an open edit ends first.
    void saved(const ProjectRecord& record);
    // Whether the project differs from what was last loaded or saved.
    [[nodiscard]] bool modified() const { return m_open || !m_history.atSavedState(); }

    [[nodiscard]] const UndoHistory& history() const { return m_history; }

private:
    EditStep move(ProjectRecord& record, bool back);

    UndoHistory m_history;
    DocumentBytes m_last; // the record as the last step (or the start) left it
    std::optional<FieldRef> m_touched;
    bool m_open = false;
};

} // namespace brumalo::model
