// Undo and Redo of the main window: the document in front is the summary
// whose window is active, else the project. A project's step is put back in
// the record and shown the way a loaded project is (every view refreshed,
// the results calculated), then its field is brought to the front with the
// focus; the window's caption and the two commands follow every edit.
#include "model/field_captions.h"
#include "shell/main_window.h"
#include "shell/summary_window.h"
#include "views/structure_view.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace brumalo::shell {

namespace {

// A command's menu text naming the step, "&Отменить: Длина стены 1"; a label
// that has "&" of its own keeps it as a letter, not a mnemonic.
QString stepText(const char* command, std::string_view label) {
    QString text = QString::fromUtf8(command);
    if (!label.empty())
        text += QStringLiteral(": ") +
                views::qs(std::string(label)).replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace

SummaryWindow* MainWindow::summaryInFront() const {
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    return sub != nullptr ? qobject_cast<SummaryWindow*>(sub->widget()) : nullptr;
}

void MainWindow::undoEdit(bool back) {
    // The command has committed the field being edited: what was typed in it
    // is a step of its own by now.
    if (SummaryWindow* summary = summaryInFront()) {
        (void)(back ? summary->undo() : summary->redo());
        updateUndoActions();
        return;
    }
    auto& state = m_ctx.state;
    const model::EditStep step =
        back ? m_ctx.edits.undo(state.Record) : m_ctx.edits.redo(state.Record);
    if (step.applied) {
        state.IsDirty = m_ctx.edits.modified();
        views::showEdited(m_ctx, m_views);
        if (m_ctx.projectChanged)
            m_ctx.projectChanged();
        if (step.field)
            focusField(*step.field);
    }
    updateCaption();
    updateUndoActions();
}

bool MainWindow::saveEditMenuScreenshot(const QString& dir) {
    QLineEdit* height = m_views.structure->txtWallHeight;
    activate(m_views.structure);
    const QString was = height->text();
    height->setText(was == QStringLiteral("3200 мм") ? QStringLiteral("3100")
                                                     : QStringLiteral("3200"));
    m_ctx.endEdit();
    auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    edit->popup(mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const bool saved = edit->grab().save(dir + QStringLiteral("/mnuEdit.png"));
    edit->hide();
    undoEdit(true);
    return saved && height->text() == was;
}

void MainWindow::focusField(const model::FieldRef& field) {
    // The first of the field's controls that the view shows; a field whose
    // control is hidden now (an outside wall's temperature) brings its view.
    QWidget* found = nullptr;
    QWidget* foundView = nullptr;
    for (const std::string& name : model::controlsOfField(field)) {
        for (QWidget* view : viewList()) {
            QWidget* control = view->findChild<QWidget*>(views::qs(name));
            if (control == nullptr)
                continue;
            if (found == nullptr || (!found->isVisibleTo(view) && control->isVisibleTo(view))) {
                found = control;
                foundView = view;
            }
        }
    }
    if (foundView == nullptr)
        return;
    activate(foundView);
    if (found->isVisibleTo(foundView) && found->isEnabled())
        found->setFocus(Qt::OtherFocusReason);
}

void MainWindow::updateUndoActions() {
    if (m_actions.undo == nullptr)
        return;
    bool canUndo = false, canRedo = false;
    std::string undoLabel, redoLabel;
    if (const SummaryWindow* summary = summaryInFront()) {
        const summary::Summary& s = summary->summary();
        canUndo = s.canUndo();
        canRedo = s.canRedo();
        undoLabel = s.undoLabel();
        redoLabel = s.redoLabel();
    } else {
        const model::RecordEdits& edits = m_ctx.edits;
        // Typing not yet ended is undone as the step it is about to become.
        canUndo = edits.canUndo() || edits.editOpen();
        canRedo = edits.canRedo() && !edits.editOpen();
        undoLabel = edits.editOpen() ? edits.openLabel() : std::string(edits.undoLabel());
        redoLabel = canRedo ? std::string(edits.redoLabel()) : std::string();
    }
    m_actions.undo->setEnabled(canUndo);
    m_actions.undo->setText(stepText("&Отменить", canUndo ? undoLabel : std::string()));
    m_actions.redo->setEnabled(canRedo);
    m_actions.redo->setText(stepText("&Повторить", canRedo ? redoLabel : std::string()));
    // The toolbar's buttons keep their short text and say the step as a tip.
    for (QAction* button : m_actions.toolbar) {
        if (button->objectName() == QLatin1String("Undo"))
            button->setToolTip(QString(m_actions.undo->text()).remove(QLatin1Char('&')));
        else if (button->objectName() == QLatin1String("Redo"))
            button->setToolTip(QString(m_actions.redo->text()).remove(QLatin1Char('&')));
    }
}

} // namespace brumalo::shell
