#include "shell/screenshots.h"

#include "shell/about_dialog.h"
#include "shell/db_choice_dialog.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "views/results_view.h"

#include <QApplication>

namespace brumalo::shell {

namespace {

bool picture(QWidget& w, const QString& path) {
    w.show();
    QApplication::processEvents();
    const bool ok = w.grab().save(path);
    w.hide();
    return ok;
}

} // namespace

bool saveDialogScreenshots(const QString& dir, MainWindow& window,
                           services::SettingsStore& settings, services::MessageService& messages,
                           HelpWindowViewer& help) {
    bool ok = true;
    DbChoiceDialog choice(settings, messages);
    ok = picture(choice, dir + QStringLiteral("/first-run.png")) && ok;
    AboutDialog about(&window);
    ok = picture(about, dir + QStringLiteral("/about.png")) && ok;
    // The trail window, on the row of wall 1.
    views::ResultsView* results = window.views().results;
    window.activate(results);
    results->openTrail(calc::Row::Wall1);
    ok = picture(*results->trailWindow(), dir + QStringLiteral("/trace.png")) && ok;
    window.showHelp(nullptr);
    if (HelpWindow* w = help.window()) {
        ok = picture(*w, dir + QStringLiteral("/help.png")) && ok;
        help.closeAll();
    }
    return ok;
}

} // namespace brumalo::shell
