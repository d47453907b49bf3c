#pragma once
// The program's objects for a GUI test: state, reference tables, result table,
// a scripted message seam, and the main window with its views; all headless.

#include "calc/result_table.h"
#include "model/app_state.h"
#include "refdb/ref_table.h"
#include "reference_db.h"
#include "services/dialog_runner.h"
#include "services/file_dialogs.h"
#include "services/help_viewer.h"
#include "services/message_service.h"
#include "services/report_engine.h"
#include "services/settings_store.h"
#include "shell/main_window.h"
#include "shell/program_wiring.h"
#include "views/view_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// Answers message boxes from a script and records what was shown.
class ScriptedMessages final : public brumalo::services::MessageService {
public:
    brumalo::services::MessageAnswer show(QWidget*, brumalo::services::MessageIcon icon,
                                          const QString&, const QString& text,
                                          brumalo::services::MessageButtons) override {
        shown << text;
        icons.push_back(icon);
        if (answers.empty())
            return brumalo::services::MessageAnswer::Ok;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // A choice box is shown and recorded as the others; it takes the next
    // of `choices` (a position), or its escape choice when none is left.
    int choose(QWidget*, brumalo::services::MessageIcon icon, const QString& text,
               const QStringList& offered, int escape) override {
        shown << text;
        icons.push_back(icon);
        offeredChoices << offered;
        if (choices.empty())
            return escape;
        const int c = choices.front();
        choices.pop_front();
        return c;
    }
    QStringList shown;
    std::vector<brumalo::services::MessageIcon> icons;
    std::deque<brumalo::services::MessageAnswer> answers;
    std::deque<int> choices;
    QList<QStringList> offeredChoices; // the buttons of each choice box, in order
};

// A small reference database: two rows in each table.
inline std::string makeReferenceDatabase(const QTemporaryDir& dir) {
    using brumalo::refdb::createTableSql;
    using brumalo::refdb::schemaOf;
    using brumalo::refdb::TableKind;
    return brumalo::test::buildDatabase(
        (dir.path() + QStringLiteral("/ref.mdb")).toStdString(),
        {createTableSql(schemaOf(TableKind::Isol)),
         "INSERT INTO isol VALUES ('Минвата 50', 50, 0.04), ('Пенополистирол', 100, 0.035)",
         createTableSql(schemaOf(TableKind::Fen)),
         "INSERT INTO fen VALUES ('Стеклопакет', 2.8, 0.6), ('Дверь глухая', 1.5, 0.005)",
         createTableSql(schemaOf(TableKind::City)),
         "INSERT INTO city VALUES ('Южный', -34, 30, 45), ('Северный', 60, 24, 55)"});
}

// A folder that lives as long as the test program.
inline QTemporaryDir& tempFolder() {
    static QTemporaryDir dir;
    return dir;
}

// A new empty folder in tempFolder() for each program of a test: a running
// program keeps its print database open, and a file that is open cannot be
// replaced on every system (Windows), so programs never share one.
inline QString freshProgramFolder() {
    static int made = 0;
    const QString folder = tempFolder().path() + QStringLiteral("/program-%1").arg(++made);
    QDir().mkpath(folder);
    return folder;
}

// A copy of the file `source` (an example project of docs/examples) in a
// folder of its own: a program that opens a file locks it, so tests that run
// at the same time never open one file.
inline QString exampleCopy(const QString& source) {
    static int made = 0;
    const QString folder = tempFolder().path() + QStringLiteral("/example-%1").arg(++made);
    QDir().mkpath(folder);
    const QString copy = folder + QLatin1Char('/') + QFileInfo(source).fileName();
    QFile::copy(source, copy);
    return copy;
}

// Answers the file and printer dialogs from a script.
class ScriptedDialogs final : public brumalo::services::FileDialogs {
public:
    bool printerSetup(QWidget*, QPrinter&) override {
        ++printerSetups;
        return acceptPrinterSetup;
    }
    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& filter,
                                        const QString& suffix, const QString& folder,
                                        const QString& initial) override {
        titles << title;
        filters << filter;
        suffixes << suffix;
        folders << folder;
        initials << initial;
        return saveAs;
    }
    std::optional<QString> openFileName(QWidget*, const QString& title, const QString& filter,
                                        const QString& suffix, const QString& folder) override {
        titles << title;
        filters << filter;
        suffixes << suffix;
        folders << folder;
        return open;
    }
    QStringList openFileNames(QWidget*, const QString& title, const QString& filter,
                              const QString& folder) override {
        titles << title;
        filters << filter;
        folders << folder;
        return openMany;
    }
    std::optional<QString> existingFolder(QWidget*, const QString& title,
                                          const QString& folder) override {
        titles << title;
        folders << folder;
        return folderChosen;
    }
    bool acceptPrinterSetup = true;
    int printerSetups = 0;
    // The answers: a path, or nothing for Cancel.
    std::optional<QString> saveAs;
    std::optional<QString> open;
    QStringList openMany;                // the files chosen to add (none: cancelled)
    std::optional<QString> folderChosen; // the folder chosen to add
    // What each file dialog was shown with (the folder it started in; the
    // initial name of the save dialogs only).
    QStringList titles, filters, suffixes, folders, initials;
};

// Records the pages asked of the help viewer; a page that does not exist fails.
class RecordingHelp final : public brumalo::services::HelpViewer {
public:
    std::optional<QString> showPage(const QString& path) override {
        pages << path;
        if (!QFile::exists(path))
            return QStringLiteral("Не найден файл справки «%1».").arg(path);
        return std::nullopt;
    }
    void closeAll() override { ++closes; }
    QStringList pages;
    int closes = 0;
};

// Runs the program's own dialogs without blocking: shows the dialog, lets
// `act` work on it (the default closes it with its result Rejected) and
// records its name.
class ScriptedRunner final : public brumalo::services::DialogRunner {
public:
    int run(QDialog& dialog) override {
        shown << dialog.objectName();
        dialog.show();
        if (act)
            act(dialog);
        else
            dialog.reject();
        return dialog.result();
    }
    std::function<void(QDialog&)> act;
    QStringList shown;
};

// Records what the print commands asked of the engine, without any window.
class RecordingEngine final : public brumalo::services::ReportEngine {
public:
    std::optional<QString> print(const brumalo::report::PrintJob& given,
                                 const brumalo::report::PrintTarget& target, QWidget*) override {
        reportFile = given.templatePath;
        destination = target.destination;
        pdfPath = target.pdfPath;
        values = given.values.plain;
        richValues = given.values.rich;
        if (const auto* room = std::get_if<brumalo::project::ReportData>(&given.source)) {
            data = *room;
        } else {
            summary = std::get<brumalo::summary::SummaryReport>(given.source);
        }
        job = given;
        ++runs;
        return failure;
    }
    QString reportFile, pdfPath;
    std::optional<brumalo::project::ReportData> data;       // the room's report last given
    std::optional<brumalo::summary::SummaryReport> summary; // the summary last given
    // The template's values of the last job, plain and rich (inserted as it is).
    std::map<QString, QString> values;
    std::map<QString, QString> richValues;
    std::optional<brumalo::report::PrintJob> job; // the last job
    brumalo::services::ReportDestination destination{};
    int runs = 0;
    std::optional<QString> failure;
};

// A program folder with a fresh print database and the report template;
// returned as the program holds its folder, with the system's separators.
inline std::string makeProgramFolder(const QString& dir) {
    const std::string folder = dir.toStdString();
    QFile::remove(dir + QStringLiteral("/brumaloprnr.mdb"));
    QFile::remove(dir + QStringLiteral("/brumaloprnr.rpt"));
    brumalo::test::buildPrintDatabase(folder + "/brumaloprnr.mdb");
    QFile::copy(QStringLiteral(BRUMALO_DATA_DIR "/brumaloprnr.rpt"),
                dir + QStringLiteral("/brumaloprnr.rpt"));
    return QDir::toNativeSeparators(dir).toStdString();
}

// A running program on a reference database file, with the print database
// and the report template of `programDir` (the print database of `dataDir`
// when given: the user's copy of an installed program): the program's own
// wiring on the scripted seams, the reference editors not wired. Recovery
// copies go to `recoveryFolder` (none are kept without one).
struct GuiProgram {
    explicit GuiProgram(const std::string& databasePath, std::int16_t units = 0,
                        const std::string& programDir = makeProgramFolder(freshProgramFolder()),
                        bool recordingEngine = false, const std::string& dataDir = {},
                        const std::string& recoveryFolder = {})
        : engine(lazyPrinter),
          program(
              brumalo::shell::Startup{programDir, databasePath, units, {}, dataDir, recoveryFolder},
              messages,
              brumalo::shell::Services{
                  dialogs,
                  recordingEngine ? static_cast<brumalo::services::ReportEngine&>(recording)
                                  : engine,
                  lazyPrinter, settings, help, runner}) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        program.start();
    }
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QPrinter printer;
    brumalo::services::LazyPrinter lazyPrinter{printer};
    brumalo::services::HtmlReportEngine engine;
    RecordingEngine recording;
    brumalo::services::MemorySettingsStore settings;
    RecordingHelp help;
    ScriptedRunner runner;
    brumalo::shell::Program program;
    brumalo::model::AppState& state = program.state;
    brumalo::refdb::RefTables& tables = program.tables;
    brumalo::project::RunResult& run = program.run;
    brumalo::calc::ResultTable& results = run.table;
    brumalo::views::ViewContext& ctx = program.ctx;
    std::unique_ptr<brumalo::shell::MainWindow>& window = program.window;

    brumalo::views::Views& views() { return window->views(); }
};

// Whether `view` is the window in front in the program's MDI area. Asked of
// the area's current window, which stays the same while another top-level
// window (the trail, a dialog) holds the focus: with a real window system
// (Windows) that change of focus comes later, and the area's active window
// is then none for a moment.
inline bool isActive(GuiProgram& p, QWidget* view) {
    return p.window->mdiArea()->currentSubWindow() == p.window->subWindowOf(view);
}
