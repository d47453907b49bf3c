/*
 * Shared plumbing for the views. `ViewContext` turns exceptions into warnings, tracks edits and
 * the dirty flag, and calls its optional callbacks. The free functions bind combo boxes and check
 * boxes to record fields. A user selection goes through `handle`, writes the record, calls
 * `changed`, runs the follow-up, then calls `endEdit`. Programmatic updates (`fillList`,
 * `putPosition`, `putName`, `putCheck`) block signals so they never take that path.
 */
#include "views/view_context.h"

#include "model/errors.h"
#include "model/lists.h"
#include "model/text.h"
#include "services/busy_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>
#include <QWidget>

namespace brumalo::views {

void ViewContext::handle(const std::function<void()>& action) {
    try {
        // Only `std::exception` is caught and shown; anything else propagates.
        action();
    } catch (const std::exception& e) {
        warn(e.what());
    }
}

void ViewContext::changed(const QWidget* control) {
    // Evaluated before `touch`: true when no edit is open or the project is clean, so this change
    // starts a new step and the history callback must run.
    const bool opens = !edits.editOpen() || !state.IsDirty;
    // The control's object name picks the edited field; a null control passes `nullopt`.
    edits.touch(control ? model::fieldOfControl(str(control->objectName())) : std::nullopt);
    state.IsDirty = true;
    if (projectChanged)
        projectChanged();
    // A new edit: the title's mark and the Undo command follow.
    if (opens && historyChanged)
        historyChanged();
    if (edited)
        edited();
}

void ViewContext::endEdit() {
    if (!edits.editOpen())
        return;
    edits.end(state.Record);
    // The dirty flag is taken from `edits.modified()` rather than left true.
    state.IsDirty = edits.modified();
    if (historyChanged)
        historyChanged();
}

void ViewContext::warn(const std::string& text) {
    messages.warning(dialogParent, qs(text));
}

void ViewContext::tell(const std::string& text) {
    // Remembered so that `withdraw` clears only its own notice.
    lastNotice = text;
    if (notice)
        notice(text);
}

void ViewContext::withdraw(const std::string& text) {
    // Empty text, or text other than the latest notice, leaves the notice as it is.
    if (text.empty() || text != lastNotice)
        return;
    lastNotice.clear();
    if (notice)
        notice({});
}

void tellOutsideCodePage(ViewContext& ctx, QWidget* field, const QString& text) {
    const std::u32string outside = model::outsideCp1251(str(text));
    // No characters outside the code page: the tooltip is cleared and no notice is given.
    if (outside.empty()) {
        field->setToolTip(QString());
        return;
    }
    std::string list;
    for (const char32_t c : outside)
        list += (list.empty() ? "«" : ", «") + model::toUtf8(std::u32string(1, c)) + "»";
    const std::string substitute(1, model::kCp1251Substitute);
    const std::string message =
        (outside.size() == 1
             ? "Символ " + list + " не сохраняется в файле проекта: он будет записан"
             : "Символы " + list + " не сохраняются в файле проекта: они будут записаны") +
        " как «" + substitute + "».";
    field->setToolTip(qs(message));
    ctx.tell(message);
}

namespace {

class UndoKeysFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only shortcut overrides are inspected; every other event passes on unchanged.
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination typed = key->keyCombination();
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             typed == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
                             typed == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
        if (!undoKey)
            return QObject::eventFilter(watched, event);
        // Ignoring the event and returning true keeps the field from claiming the key, so the
        // window's own undo and redo shortcuts run instead of the field's. Ctrl+Y and Ctrl+Shift+Z
        // are checked besides the platform bindings.
        event->ignore(); // not overridden: the window's shortcut runs
        return true;
    }
};

} // namespace

void passUndoKeys(QWidget* field) {
    // The filter is parented to the field, so it is deleted with it.
    field->installEventFilter(new UndoKeysFilter(field));
}

void fillList(QComboBox* list, const std::vector<std::string>& entries) {
    // Signals are blocked, so clearing, filling and the final index of -1 (nothing selected) fire
    // no handler.
    const QSignalBlocker quiet(list);
    list->clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& e : entries)
        texts << qs(e);
    list->addItems(texts); // one insertion, not one per entry
    list->setCurrentIndex(-1);
}

namespace {

// The first entry equal to `text` (trailing spaces ignored), or 0.
int positionOf(const QComboBox* list, std::string_view text) {
    // Both sides are compared without trailing spaces; no match gives 0, the first entry.
    const std::string_view wanted = model::trimRight(text);
    for (int i = 0; i < list->count(); ++i)
        if (model::trimRight(str(list->itemText(i))) == wanted)
            return i;
    return 0;
}

} // namespace

void putPosition(QComboBox* list, int position) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(position);
}

void putName(QComboBox* list, std::string_view shown) {
    putPosition(list, positionOf(list, shown));
}

void putCheck(QCheckBox* box, int value) {
    const QSignalBlocker quiet(box);
    // 1 maps to checked, 2 to partially checked, and any other value to unchecked. Tristate is on
    // only for 2, and `checkValue` maps back the same way.
    const Qt::CheckState state = value == 1   ? Qt::Checked
                                 : value == 2 ? Qt::PartiallyChecked
                                              : Qt::Unchecked;
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
}

int checkValue(Qt::CheckState state) {
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

void onSelect(ViewContext& ctx, QComboBox* list, std::function<void(int)> handler) {
    // The context is captured by reference and must outlive the list; each handler runs inside
    // `handle`.
    QObject::connect(list, &QComboBox::currentIndexChanged, list,
                     [&ctx, handler = std::move(handler)](int position) {
                         ctx.handle([&] { handler(position); });
                     });
}

std::vector<std::string> loadPicklist(ViewContext& ctx, refdb::RefTable& table) {
    services::BusyCursor busy;
    if (auto failure = table.load(ctx.state.DatabasePath)) {
        // The busy cursor is released before the warning dialog opens.
        busy.release();
        ctx.warn(*failure);
    }
    // The entries are returned even after a load failure.
    return table.entries();
}

void bindList(ViewContext& ctx, QComboBox* list, const model::ListDef& def, int index,
              std::function<void()> then) {
    fillList(list, def.entries(index));
    onSelect(ctx, list, [&ctx, list, &def, index, then = std::move(then)](int position) {
        // The position is stored as a 16-bit value, -1 when cleared. Then come the change, the
        // follow-up and the closing of the edit, in that order.
        def.position(ctx.state.Record, index) = static_cast<std::int16_t>(position);
        ctx.changed(list);
        if (then)
            then();
        ctx.endEdit();
    });
}

void showPosition(ViewContext& ctx, QComboBox* list, const model::ListDef& def, int index) {
    putPosition(list, def.position(ctx.state.Record, index));
}

void bindPicklist(ViewContext& ctx, QComboBox* list, const model::PicklistDef& def, int index,
                  std::string& shown, std::function<void(const std::string&)> then) {
    // The signalled index is not used; the current text is read instead. Unlike `bindList`, the
    // follow-up is called without a check, so it must be given.
    onSelect(ctx, list, [&ctx, list, &def, index, &shown, then = std::move(then)](int) {
        const std::string text = currentText(list);
        model::setText(def.field(ctx.state.Record, index), text, def.width);
        shown = std::string(model::trimRight(text));
        ctx.changed(list);
        then(text);
        ctx.endEdit();
    });
}

QString controlName(const char* name, int index) {
    // A negative index gives the plain name; otherwise e.g. "cboIntPos(3)".
    return index < 0 ? QString::fromLatin1(name)
                     : QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

std::string currentText(const QComboBox* list) {
    return str(list->currentText());
}

} // namespace brumalo::views
