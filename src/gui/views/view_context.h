#pragma once
// What the views share: the program state they write into, the reference
// tables behind their picklists, the result table, and the message seam.
//
// Every control writes its record field the moment it changes (by the user
// or by the program) and sets IsDirty; nothing is buffered in the views. A
// value set by the program always runs the control's own handling once,
// synchronously — also when it equals the value shown — so the record always
// equals what the views show.

#include "calc/result_table.h"
#include "model/app_state.h"
#include "model/fields.h"
#include "model/lists.h"
#include "services/message_service.h"
#include "refdb/ref_table.h"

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

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string str(const QString& s) {
    return s.toStdString();
}

struct ViewContext {
    model::AppState& state;
    refdb::RefTables& tables;
    calc::ResultTable& results;
    services::MessageService& messages;
    QWidget* dialogParent = nullptr;

    // While a refresh runs, the first failure inside a control's handling is
    // kept here for the refresh to report, instead of being shown at once.
    bool refreshing = false;
    std::optional<std::string> pendingFailure;

    // Runs a control's handling, catching its failure (a slot must not throw).
    void handle(const std::function<void()>& action);
    void warn(const std::string& text);
};

// Fills a drop-down list without selecting anything (and without running
// its handling).
void fillList(QComboBox* list, const std::vector<std::string>& entries);
inline void fillList(QComboBox* list, lists::List entries) {
    fillList(list, std::vector<std::string>(entries.begin(), entries.end()));
}

// Selects `position` and runs the list's handling. A position outside the
// list throws DataError naming `field`.
void selectPosition(QComboBox* list, int position, const std::string& field);
// Selects the first entry equal to `text` (trailing spaces ignored), or the
// first entry when none is, and runs the list's handling.
void SelectListItemByText(QComboBox* list, std::string_view text);
// The record's value of a check box state: 0 unchecked, 1 checked, 2 greyed.
[[nodiscard]] int checkValue(Qt::CheckState state);
// Sets a check box to 0, 1 or 2 (greyed) and runs its handling.
void setCheckValue(QCheckBox* box, int value, const std::string& field);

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
// selection stores the position, sets IsDirty and then runs `then`. `index`
// is the control's index in its array, or -1 for a single list.
void bindList(ViewContext& ctx, QComboBox* list, const model::ListDef& def, int index,
              std::function<void()> then = {});
// Selects the record's position (the list's handling runs); a position
// outside the list throws DataError naming the record field.
void showPosition(ViewContext& ctx, QComboBox* list, const model::ListDef& def, int index);

// A picklist bound to its name field: a selection stores the entry's text
// (cut to the field's width), sets IsDirty and then runs `then` with it.
void bindPicklist(ViewContext& ctx, QComboBox* list, const model::PicklistDef& def, int index,
                  std::function<void(const std::string&)> then);
// Selects the stored name, or the extra entry when the table has no such
// name; either way the record keeps the name the file holds.
void showName(ViewContext& ctx, QComboBox* list, const model::PicklistDef& def, int index);

// A label or check box text as the record wants it.
[[nodiscard]] std::string currentText(const QComboBox* list);

} // namespace brumalo::views
