// The main window's part of recovery: the autosave of the project and of
// every summary window, the copies left by a program that ended without
// saving offered at the start, and the autosave interval in frmOptions.
#include "model/project_file.h"
#include "os/os.h"
#include "shell/autosave.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "shell/recovery_dialog.h"
#include "shell/summary_window.h"
#include "summary/summary_file.h"
#include "views/structure_view.h"

#include <QMdiSubWindow>
#include <QStatusBar>

namespace brumalo::shell {

namespace {

// The property of a summary window holding its number in the autosave.
constexpr char kCopyNumber[] = "autosaveNumber";

} // namespace

void MainWindow::startAutosave(const std::string& folder) {
    // A copy that cannot be written is told in the status bar and stays
    // there until another message takes its place.
    m_autosave =
        std::make_unique<Autosave>(folder, m_services.settings,
                                   [this](const QString& text) { statusBar()->showMessage(text); });
    auto& state = m_ctx.state;
    m_projectCopy = m_autosave->add({[&state] { return state.IsDirty; },
                                     [&state] {
                                         model::RecoveryCopy copy;
                                         copy.kind = model::RecoveryKind::Project;
                                         if (state.CurrentFileName != model::UntitledName)
                                             copy.path = state.CurrentFileName;
                                         const model::RecordBytes bytes =
                                             model::encodeRecord(state.Record);
                                         copy.content.assign(bytes.begin(), bytes.end());
                                         return copy;
                                     }});
    m_ctx.edited = [this] { m_autosave->edited(m_projectCopy); };
    for (SummaryWindow* summary : summaries())
        watchSummary(summary);
}

void MainWindow::watchSummary(SummaryWindow* summary) {
    if (!m_autosave)
        return; // startAutosave takes the windows open by then
    Autosave* autosave = m_autosave.get();
    const int number = autosave->add({[summary] { return summary->isDirty(); },
                                      [summary] {
                                          model::RecoveryCopy copy;
                                          copy.kind = model::RecoveryKind::Summary;
                                          if (!summary->path().isEmpty())
                                              copy.path = views::str(summary->path());
                                          const std::string text =
                                              summary::formatSummary(summary->document());
                                          copy.content.assign(text.begin(), text.end());
                                          return copy;
                                      }});
    summary->setProperty(kCopyNumber, number);
    // Connected through the autosave, so that nothing is called once it is
    // gone (it goes before the windows when the program ends).
    connect(summary, &SummaryWindow::contentEdited, autosave,
            [autosave, number] { autosave->edited(number); });
    connect(summary, &SummaryWindow::titleChanged, autosave,
            [autosave, number] { autosave->settleSoon(number); });
    connect(summary, &QObject::destroyed, autosave,
            [autosave, number] { autosave->remove(number); });
}

void MainWindow::offerRecovery() {
    if (!m_autosave || m_autosave->folder().empty())
        return;
    std::vector<model::RecoveryEntry> left =
        model::leftoverRecoveryCopies(m_autosave->folder(), os::hostName(), os::processRunning);
    if (left.empty())
        return;
    RecoveryDialog dialog(std::move(left), m_ctx.messages, this);
    if (m_services.runner.run(dialog) != QDialog::Accepted)
        return;
    // The program has one project: the newest ticked one is recovered (the
    // list is newest first), the others wait for the next start.
    int projectsLeft = 0;
    bool projectDone = false;
    for (const model::RecoveryEntry& entry : dialog.chosen()) {
        if (entry.copy->kind == model::RecoveryKind::Summary) {
            recoverSummary(entry);
        } else if (projectDone) {
            ++projectsLeft;
        } else {
            projectDone = true;
            recoverProject(entry);
        }
    }
    if (projectsLeft > 0)
        statusBar()->showMessage(
            QStringLiteral("Восстановлен самый новый из отмеченных проектов; остальные (%1) "
                           "будут предложены при следующем запуске.")
                .arg(projectsLeft));
}

void MainWindow::recoverProject(const model::RecoveryEntry& entry) {
    commitEditing();
    if (!m_files->QuerySaveChanges())
        return; // the copy stays for the next start
    // Cancelled at the lock's question, or not shown: the copy stays for the
    // next start.
    if (!m_files->recover(model::decodeRecord(entry.copy->content), entry.copy->path))
        return;
    activate(m_views.structure);
    takeOver(m_projectCopy, entry);
}

void MainWindow::recoverSummary(const model::RecoveryEntry& entry) {
    SummaryWindow* summary = addSummary();
    const std::string text(entry.copy->content.begin(), entry.copy->content.end());
    if (!summary->restore(text, entry.copy->path)) {
        summary->parentWidget()->close(); // nothing changed: no question
        return;
    }
    takeOver(summary->property(kCopyNumber).toInt(), entry);
}

void MainWindow::takeOver(int document, const model::RecoveryEntry& entry) {
    // The old copy goes once the document has one of this program's (or
    // copies are off); otherwise it stays, which loses nothing.
    if (!m_autosave->enabled() || m_autosave->writeNow(document))
        (void)model::removeRecoveryCopy(entry.file);
}

void MainWindow::showOptions() {
    const int minutes = m_autosave ? m_autosave->minutes()
                                   : autosaveMinutesFromText(m_services.settings.read(
                                         QString::fromLatin1(kAutosaveMinutesKey)));
    OptionsDialog dialog(minutes, this);
    if (m_services.runner.run(dialog) != QDialog::Accepted)
        return;
    const std::optional<QString> failure =
        m_autosave ? m_autosave->setMinutes(dialog.autosaveMinutes())
                   : m_services.settings.write(QString::fromLatin1(kAutosaveMinutesKey),
                                               QString::number(dialog.autosaveMinutes()));
    if (failure)
        m_ctx.warn(views::str(*failure));
}

} // namespace brumalo::shell
