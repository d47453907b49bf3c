/*
 * Takes unattended pictures of the program's dialogs for the documentation. savePicture shows a
 * widget, lets pending events run so it is laid out and painted, grabs it and hides it again.
 * saveDialogScreenshots builds each window in turn with example content and combines the results,
 * so one failed picture does not stop the rest and still makes the result false.
 */
#include "shell/screenshots.h"

#include "os/os.h"
#include "shell/about_dialog.h"
#include "shell/db_choice_dialog.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "shell/recovery_dialog.h"
#include "views/results_view.h"

#include <QApplication>

namespace brumalo::shell {

bool savePicture(QWidget& w, const QString& path) {
    w.show();
    // Without this pass the grab could catch a widget not yet laid out or painted.
    QApplication::processEvents();
    const bool ok = w.grab().save(path);
    w.hide();
    return ok;
}

bool saveDialogScreenshots(const QString& dir, MainWindow& window,
                           services::SettingsStore& settings, services::MessageService& messages,
                           HelpWindowViewer& help) {
    // Each picture is written as `savePicture(...) && ok`, so it is taken even after an earlier
    // one failed.
    bool ok = true;
    DbChoiceDialog choice(settings, messages);
    ok = savePicture(choice, dir + QStringLiteral("/first-run.png")) && ok;
    AboutDialog about(&window);
    ok = savePicture(about, dir + QStringLiteral("/about.png")) && ok;
    // The trail window, on the row of wall 1.
    views::ResultsView* results = window.views().results;
    // The results view is activated before its trail for wall 1 is opened and grabbed.
    window.activate(results);
    results->openTrail(calc::Row::Wall1);
    ok = savePicture(*results->trailWindow(), dir + QStringLiteral("/trace.png")) && ok;
    // The recovery after a crash: a project, a summary and a damaged copy.
    {
        const std::int64_t at = 1797231600; // 14.12.2026, 07:00 UTC
        // Each copy carries this computer's host name, so no other-computer note appears in its
        // row; the minutes set save times apart, 42 and 40 minutes after `at`.
        auto copy = [at](model::RecoveryKind kind, const char* path, int minutes) {
            model::RecoveryCopy c;
            c.kind = kind;
            c.path = path;
            c.savedAt = at + 60 * minutes;
            c.host = os::hostName(); // this computer's
            return c;
        };
        std::vector<model::RecoveryEntry> entries;
        entries.push_back(
            {"4127-1-pc.recovery",
             copy(model::RecoveryKind::Project, "/home/ivanov/Проекты/Офис 101.rcf", 42),
             {},
             0});
        entries.push_back(
            {"4127-2-pc.recovery",
             copy(model::RecoveryKind::Summary, "/home/ivanov/Проекты/Этаж 1.rcs", 40),
             {},
             0});
        // The damaged entry has no copy: only its file, its reason and its file time.
        entries.push_back({"3310-1-pc.recovery", std::nullopt,
                           "копия повреждена: контрольная сумма не совпадает", at});
        RecoveryDialog recovery(std::move(entries), messages, &window);
        ok = savePicture(recovery, dir + QStringLiteral("/frmRecovery.png")) && ok;
    }
    OptionsDialog options(1, &window);
    ok = savePicture(options, dir + QStringLiteral("/frmOptions.png")) && ok;
    window.showHelp(nullptr);
    // Without a help window there is no help.png, and the result is not made false.
    if (HelpWindow* w = help.window()) {
        ok = savePicture(*w, dir + QStringLiteral("/help.png")) && ok;
        help.closeAll();
    }
    return ok;
}

} // namespace brumalo::shell
