// StartProgram: the objects of a running program and the event loop.
#include "editors/editor_screenshots.h"
#include "editors/query_dialog.h"
#include "model/program_files.h"
#include "model/program_folder.h"
#include "model/recovery_store.h"
#include "os/os.h"
#include "services/dialog_runner.h"
#include "services/file_dialogs.h"
#include "services/message_service.h"
#include "services/report_engine.h"
#include "services/settings_store.h"
#include "services/translation.h"
#include "shell/db_choice_dialog.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/program_icons.h"
#include "shell/program_wiring.h"
#include "shell/screenshots.h"
#include "shell/start_program.h"
#include "shell/user_data.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brumalo::shell {

namespace {

const char* kScreenshotsOption = "--screenshots";

// For timing the start (bench/startup.sh): with this variable set, the
// program ends as soon as the main window has been painted for the first
// time, without writing its settings or taking its windows down.
const char* kExitWhenShownVariable = "BRUMALO_EXIT_WHEN_SHOWN";

// Ends the program after the first paint of the window it watches. The end
// is posted, so the painted frame still reaches the screen; it comes before
// anything posted later (the views built after the first paint), and the
// windows are not taken down: none of that is part of the start being timed.
class ExitWhenShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }
};

bool hasArgument(int argc, char** argv, const char* wanted) {
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], wanted) == 0 ||
            (std::strncmp(argv[k], wanted, std::strlen(wanted)) == 0 &&
             argv[k][std::strlen(wanted)] == '='))
            return true;
    return false;
}

} // namespace

std::optional<std::string> missingDisplay(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || hasArgument(argc, argv, "-platform"))
        return std::nullopt;
    if (hasArgument(argc, argv, kScreenshotsOption) || hasArgument(argc, argv, "--help") ||
        hasArgument(argc, argv, "-h") || hasArgument(argc, argv, "--version") ||
        hasArgument(argc, argv, "-v")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::nullopt;
    }
    if (os::displayAvailable())
        return std::nullopt;
    return "brumalo: нет дисплея (переменные DISPLAY и WAYLAND_DISPLAY не заданы), окно "
           "программы открыть негде.\n"
           "Запустите программу в виртуальном дисплее:  xvfb-run -a brumalo [ФАЙЛ.rcf]\n"
           "или выполните расчёт без окна:               brumalo-cli calc ФАЙЛ.rcf\n";
}

int StartProgram(QApplication& app) {
    QApplication::setApplicationName(views::qs(model::ProgramTitle));
    // The desktop entry "brumalo.desktop": its icon and name in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("brumalo"));
    QApplication::setWindowIcon(programIcon());
    services::installRussianTranslation(app);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("%1 — расчёт летних теплопритоков помещения.")
                                       .arg(services::programTitle()));
    args.addHelpOption();
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Показать версию программы и завершить работу."));
    args.addOption(version);
    const QCommandLineOption screenshots(
        QString::fromLatin1(kScreenshotsOption + 2),
        QStringLiteral("Сохранить изображения окон в папку ПАПКА и завершить работу."),
        QStringLiteral("ПАПКА"));
    args.addOption(screenshots);
    const QCommandLineOption pictureSize(
        QStringLiteral("size"),
        QStringLiteral("Размер окна на изображениях --screenshots, например 1024x768 "
                       "(по умолчанию окно во весь свой естественный размер)."),
        QStringLiteral("ШxВ"));
    args.addOption(pictureSize);
    args.addPositionalArgument(QStringLiteral("ФАЙЛ"),
                               QStringLiteral("Файл проекта (.rcf) или сводки (.rcs), "
                                              "открываемый при запуске."),
                               QStringLiteral("[ФАЙЛ.rcf|ФАЙЛ.rcs]"));
    args.process(app);
    if (args.isSet(version)) {
        std::fputs((services::programTitle() + QLatin1Char('\n')).toUtf8().constData(), stdout);
        return 0;
    }
    // Taking pictures runs unattended: messages go to standard error, the
    // user's settings are neither read nor written, no database is asked for.
    const bool pictures = args.isSet(screenshots);

    services::QtMessageService boxes;
    services::StderrMessageService printed;
    services::MessageService& messages =
        pictures ? static_cast<services::MessageService&>(printed) : boxes;
    // Built, the program folder is the executable's; installed, the shipped
    // files' folder, and the files the program writes go to the user's data
    // folder (user_data.h); a portable copy keeps them beside itself.
    const std::string exeDir =
        views::str(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    const model::UserPlaces places = model::userPlaces(exeDir);
    services::IniSettingsStore userSettings =
        places.settingsFile.empty() ? services::IniSettingsStore()
                                    : services::IniSettingsStore(views::qs(places.settingsFile));
    services::MemorySettingsStore noSettings;
    services::SettingsStore& settings =
        pictures ? static_cast<services::SettingsStore&>(noSettings) : userSettings;
    if (pictures)
        noSettings.write(QString::fromLatin1(services::kDatabaseFileKey),
                         views::qs(model::CisDatabaseFile));

    const QString folder = views::qs(model::programFolder(exeDir));
    std::optional<Startup> startup = readStartup(folder, settings, messages, [&] {
        DbChoiceDialog dialog(settings, messages);
        if (dialog.exec() != QDialog::Accepted)
            return std::optional<QString>();
        return std::optional<QString>(dialog.chosenFile().value_or(QString()));
    });
    if (!startup)
        return 0; // ended in the database choice
    placeWritableFiles(*startup, exeDir, views::qs(places.dataFolder), messages, !pictures);
    // Recovery copies in the user's data folder, never beside the user's
    // files; none while taking pictures.
    if (!pictures && !places.dataFolder.empty())
        startup->RecoveryFolder = os::utf8Of(os::pathFromUtf8(places.dataFolder) /
                                             os::pathFromUtf8(model::kRecoveryFolderName));

    services::LazyPrinter printer;
    services::QtFileDialogs dialogs;
    services::HtmlReportEngine engine(printer);
    const std::string helpFolder = model::inProgramFolder(startup->AppPath, model::HelpFolder);
    HelpWindowViewer help(views::qs(model::inProgramFolder(helpFolder, model::HelpContentsPage)));
    services::ModalDialogRunner runner;

    // The reference editors' search texts are kept for the program's run.
    editors::QueryDialogInput findInput;
    Program program(*startup, messages, {dialogs, engine, printer, settings, help, runner});
    program.wireEditors(findInput);
    MainWindow& window = *program.window;
    views::ViewContext& ctx = program.ctx;
    ExitWhenShown exitWhenShown;
    const bool timingStart = !qEnvironmentVariableIsEmpty(kExitWhenShownVariable);
    if (timingStart)
        window.installEventFilter(&exitWhenShown);
    // The pictures are of every view, and of the window at the natural size of all four.
    if (pictures)
        window.buildViews();
    program.start();
    if (!args.positionalArguments().isEmpty()) {
        const QFileInfo file(args.positionalArguments().first());
        const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
        if (file.suffix().compare(QStringLiteral("rcs"), Qt::CaseInsensitive) == 0)
            window.openSummary(path);
        else
            window.openProject(views::str(path));
    }
    // What a program that ended without saving left, once the start's own
    // file is open.
    if (!pictures)
        window.offerRecovery();
    if (pictures) {
        const QString dir = args.value(screenshots);
        // The whole window, whatever the screen, or the size asked for.
        const QStringList wh = args.value(pictureSize).split(QLatin1Char('x'));
        const QSize asked = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
        window.setWindowState(Qt::WindowNoState); // not maximised to the virtual screen
        window.resize(asked.isValid() && !asked.isEmpty() ? asked : window.naturalSize());
        QTimer::singleShot(200, &app, [&window, &settings, &messages, &help, &ctx, &dialogs, dir] {
            const bool ok = window.saveScreenshots(dir) &&
                            saveDialogScreenshots(dir, window, settings, messages, help) &&
                            saveImportScreenshots(
                                dir,
                                QFileInfo(views::qs(ctx.state.CurrentFileName)).absolutePath(),
                                window, ctx, dialogs) &&
                            editors::saveEditorScreenshots(ctx, window.views(), dir, &window);
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return QApplication::exec();
}

} // namespace brumalo::shell
