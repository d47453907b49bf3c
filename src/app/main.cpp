// brumalo: the desktop program.
#include "calc/result_table.h"
#include "model/app_state.h"
#include "platform/file_dialogs.h"
#include "platform/message_service.h"
#include "platform/report_engine.h"
#include "refdb/editor_screenshots.h"
#include "refdb/ref_table.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>

// Builds the program's shared objects (project state, reference tables, result table, message
// service, file dialogs, print engine) on the stack of main, hands them to the main window by
// reference, and runs the Qt event loop. All of them live until exec returns.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(brumalo::views::qs(brumalo::model::ProgramTitle));

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("Сохранить изображения окон в папку DIR и завершить работу."),
        QStringLiteral("DIR"));
    args.addOption(screenshots);
    args.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("Файл проекта (.rcf), открываемый при запуске."));
    // process answers --help itself and ends the program, and it also ends it on an unknown
    // option, so the code below runs only for a valid command line.
    args.process(app);

    brumalo::model::AppState state;
    // The database path joins the native-separator folder with "/" and the reference database's
    // file name.
    state.AppPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    state.DatabasePath = state.AppPath + "/" + std::string(brumalo::model::CisDatabaseFile);
    brumalo::refdb::RefTables tables;
    brumalo::calc::ResultTable results;
    brumalo::platform::QtMessageService boxes;
    brumalo::platform::StderrMessageService printed;
    // Taking pictures runs unattended: messages go to standard error instead.
    brumalo::platform::MessageService& messages =
        args.isSet(screenshots) ? static_cast<brumalo::platform::MessageService&>(printed) : boxes;
    // The context holds references to the objects above, so they must outlive the window that
    // receives it.
    brumalo::views::ViewContext ctx{state, tables, results, messages, nullptr, false, {}};

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    brumalo::platform::QtFileDialogs dialogs;
    // The print engine reads its database from the program's folder and draws on the same A4
    // printer the window is given.
    brumalo::platform::HtmlReportEngine engine(
        QString::fromStdString(state.AppPath + "/" +
                               std::string(brumalo::model::PrintDatabaseFile)),
        printer);
    brumalo::shell::MainWindow window(ctx, {dialogs, engine, printer});
    window.show();
    window.start();
    if (!args.positionalArguments().isEmpty())
        window.openProject(QDir::toNativeSeparators(
                               QFileInfo(args.positionalArguments().first()).absoluteFilePath())
                               .toStdString());
    if (args.isSet(screenshots)) {
        const QString dir = args.value(screenshots);
        // The pictures are taken 200 ms after the event loop starts, once the window has been
        // shown. Both sets are always saved, and the exit code is 0 only if both succeed.
        QTimer::singleShot(200, &app, [&window, &ctx, dir] {
            const bool views = window.saveScreenshots(dir);
            const bool editors =
                brumalo::refdb::saveEditorScreenshots(ctx, window.views(), dir, &window);
            QCoreApplication::exit(views && editors ? 0 : 1);
        });
    }
    return QApplication::exec();
}
