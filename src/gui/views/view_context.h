#pragma once
// What the views share: the program state they write into, the reference
// tables behind their picklists, the result table, and the message seam.
//
// Every control writes its record field the moment the user changes it and
// then calls changed(control): IsDirty, and the one "project changed"
// notification (the open trail window recalculates on it). Nothing is
// buffered in the views. The edit then ends — at once for a list or a check
// box, when the field is left for a typed text — with endEdit(): the undo
// history (edits) takes it as one step, named after the control's field, and
// IsDirty follows the history from then on. The refresh goes the other way only: it shows what the
// core's showing of the project gives (project::showProject), with the controls' handling silent,
// so that nothing shown is ever written back into the record: the unit system changes the texts,
// never the values.

#include "calc/result_table.h"
#include "model/app_state.h"
#include "model/fields.h"
#include "model/lists.h"
#include "model/record_edits.h"
#include "project/run_project.h"
#include "refdb/ref_table.h"
#include "services/message_service.h"
#include "services/utf8_text.h"

#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

namespace brumalo::views {

using services::qs;
using services::str;

struct ViewContext {
    model::AppState& state;
    refdb::RefTables& tables;
    // The last calculation: the cells the results view shows, the figures,
    // the warnings and the failure, if any.
    project::RunResult& run;
    services::MessageService& messages;
    QWidget* dialogParent = nullptr;
    // Runs after every change the user makes to the project; empty when
    // nothing listens. It may run several times in one edit (a length and its
    // copy), so a listener coalesces.
    std::function<void()> projectChanged;

    // `control` has written its record field (the control's name says
    // which): the edit is open, IsDirty, then projectChanged.
    void changed(const QWidget* control);
    // The open edit ends (the field left, the choice made): a step of the
    // undo history when the record changed; IsDirty follows the history,
    // then historyChanged.
    void endEdit();

    // Runs a control's handling, catching its failure (a slot must not throw)
    // and showing it in a warning box.
    void handle(const std::function<void()>& action);
    void warn(const std::string& text);

    // Where a field tells what it did to the user's input without asking
    // (a typed text cut to its number, a value kept in its range, characters
    // the project file cannot hold): the main window shows it in its status
    // bar; an empty text takes the shown notice away. Unset, a notice goes
    // nowhere.
    std::function<void(const std::string&)> notice;
    void tell(const std::string& text);
    // Takes `text` away when it is still the last notice told (a field that
    // was corrected withdraws what it said; a later notice stays).
    void withdraw(const std::string& text);
    std::string lastNotice = {}; // the last notice told and not taken away
    // Runs when wall 1's orientation shown changes (the user's choice or a
    // refresh), after the structure view shows the other walls': the views
    // that name walls by number show their orientations anew. Empty when
    // nothing listens.
    std::function<void()> wallsTurned;
    // The project's undo history; it starts anew with each New and Open.
    model::RecordEdits edits{};
    // Runs when IsDirty or what can be undone may have changed (the title
    // mark, the Undo and Redo commands); empty when nothing listens.
    std::function<void()> historyChanged = {};
    // Runs after every change the user makes to the project, as
    // projectChanged does, for the autosave of the project's recovery copy
    // (which waits for a pause in the edits). Empty when nothing listens.
    std::function<void()> edited = {};
};

// Tells (ViewContext::tell, and the field's tool tip while it lasts) which
// characters of a free text the project file cannot hold and what it holds
// in their place; a text without such characters clears the tool tip.
void tellOutsideCodePage(ViewContext& ctx, QWidget* field, const QString& text);

// A text field leaves the keys of Undo and Redo (Ctrl+Z, Ctrl+Y,
// Ctrl+Shift+Z) to the window's commands, which undo whole edits of the
// document, rather than taking them for its own undo of its last keys (whose
// text the record already holds).
void passUndoKeys(QWidget* field);

// Fills a drop-down list without selecting anything (and without running
// its handling).
void fillList(QComboBox* list, const std::vector<std::string>& entries);
inline void fillList(QComboBox* list, lists::List entries) {
    fillList(list, std::vector<std::string>(entries.begin(), entries.end()));
}

// The refresh's writes: a list, a picklist or a check box shows a value
// without running its handling. A picklist shows the entry equal to `shown`,
// or its first entry when none is.
void putPosition(QComboBox* list, int position);
void putName(QComboBox* list, std::string_view shown);
void putCheck(QCheckBox* box, int value);
// The record's value of a check box state: 0 unchecked, 1 checked, 2 greyed.
[[nodiscard]] int checkValue(Qt::CheckState state);

// Runs `handler` (through ctx.handle) whenever the list's selection changes.
void onSelect(ViewContext& ctx, QComboBox* list, std::function<void(int)> handler);

// Loads a reference table for its picklists (hourglass pointer meanwhile);
// a failure is shown in a warning box. Returns the lists' entries.
[[nodiscard]] std::vector<std::string> loadPicklist(ViewContext& ctx, refdb::RefTable& table);

// The control name of an element of a control array, "txtIsolCount(3)", or
// of a single control (index −1).
[[nodiscard]] QString controlName(const char* name, int index);
[[nodiscard]] inline std::string fieldName(const char* name, int index) {
    return str(controlName(name, index));
}

// A fixed list bound to its record field: its entries are filled in, and a
// selection stores the position, calls ctx.changed() and then runs `then`. `index`
// is the control's index in its array, or -1 for a single list.
void bindList(ViewContext& ctx, QComboBox* list, const model::ListDef& def, int index,
              std::function<void()> then = {});
// Shows the record's position (the refresh).
void showPosition(ViewContext& ctx, QComboBox* list, const model::ListDef& def, int index);

// A picklist bound to its name field: a selection stores the entry's text
// (cut to the field's width) and the name shown in `shown`, calls
// ctx.changed() and then runs `then` with it.
void bindPicklist(ViewContext& ctx, QComboBox* list, const model::PicklistDef& def, int index,
                  std::string& shown, std::function<void(const std::string&)> then);

// A label or check box text as the record wants it.
[[nodiscard]] std::string currentText(const QComboBox* list);

} // namespace brumalo::views
