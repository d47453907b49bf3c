// Start-up: the settings store, the database choice on the first run and the
// unit system, never touching the real user's settings.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/program_files.h"
#include "shell/db_choice_dialog.h"
#include "shell/start_program.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <filesystem>

using namespace brumalo;
using services::MessageAnswer;

namespace {

// A file of a folder as the program names it: the system's separator between.
std::string inFolder(const char* folder, const char* file) {
    return std::string(folder) + static_cast<char>(std::filesystem::path::preferred_separator) +
           file;
}

// The first-run dialog driven as a user would: for each answer of
// `closings`, close the dialog with its close box (or Esc) and answer the
// question that follows; then, for each step, choose the option and press
// "Готово" (the scripted message box answers).
struct FirstRun {
    services::SettingsStore& settings;
    ScriptedMessages messages;
    std::vector<std::pair<int, MessageAnswer>> steps; // option, answer to the question
    std::vector<MessageAnswer> closings{};
    bool byEsc = false;
    int dialogs = 0;
    bool stayedOpenAfterNo = true;
    std::vector<bool> openAfterClosing{}; // whether the dialog stayed, for each closing
    QPoint centreOffset{};

    std::optional<QString> operator()() {
        ++dialogs;
        shell::DbChoiceDialog dialog(settings, messages);
        dialog.show();
        const QRect area = dialog.screen()->availableGeometry();
        centreOffset = dialog.frameGeometry().center() - area.center();
        [&] { QCOMPARE(dialog.optDataBase[0]->isChecked(), true); }();
        // Every note shows all its lines: its height is the one its text
        // needs at its width.
        for (QLabel* note : dialog.lblOptionNote)
            [&] { QVERIFY(note->height() >= note->heightForWidth(note->width())); }();
        for (const MessageAnswer answer : closings) {
            messages.answers = {answer}; // the farewell after No takes OK
            if (byEsc)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            openAfterClosing.push_back(dialog.isVisible());
        }
        for (const auto& [option, answer] : steps) {
            dialog.optDataBase[static_cast<std::size_t>(option)]->click();
            messages.answers.push_back(answer);
            QTest::mouseClick(dialog.cmdDone, Qt::LeftButton);
            if (answer == MessageAnswer::No)
                stayedOpenAfterNo = stayedOpenAfterNo && dialog.isVisible();
        }
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosenFile().value_or(QString());
    }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        // The user scope of QSettings points into the test's own folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }

    void theUnitSystemText() {
        const struct {
            const char* text;
            std::int16_t units;
        } cases[] = {{"", 0},    {"0", 0},    {"1", 1},     {" 1", 1},         {"1.4", 1},
                     {"0.6", 1}, {"0.5", 0},  {"1.5", 0},   {"2", 0},          {"-1", 0},
                     {"abc", 0}, {"1abc", 1}, {"1e400", 0}, {"99999999999", 0}};
        for (const auto& c : cases)
            QVERIFY2(shell::unitSystemFromText(t(c.text)) == c.units, c.text);
    }

    void filesOfTheProgramFolder() {
        QCOMPARE(model::inProgramFolder("/opt/brumalo", "brumalo.mdb"),
                 inFolder("/opt/brumalo", "brumalo.mdb"));
        QCOMPARE(model::inProgramFolder("/", "brumalo.mdb"), std::string("/brumalo.mdb"));
        QCOMPARE(model::inProgramFolder("/opt/b/", "help"), std::string("/opt/b/help"));
    }

    void theStoreIsAnIniFileInTheUsersConfigurationFolder() {
        services::IniSettingsStore store;
        QCOMPARE(store.file(), m_dir.path() + t("/brumalo/Brumalo 2.0r.ini"));
        QFile::remove(store.file());
        QCOMPARE(store.read(QStringLiteral("Units")), QString());
        QVERIFY(!store.readFailure());
        QVERIFY(!store.write(QStringLiteral("Databasefile"), QStringLiteral("brumalorf.mdb")));
        QVERIFY(!store.write(QStringLiteral("Units"), QStringLiteral("1")));
        QCOMPARE(store.read(QStringLiteral("Units")), QStringLiteral("1"));
        QFile f(store.file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // (Its lines end as the system's text files do.)
        QCOMPARE(QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r')),
                 QStringLiteral("[Startup]\nDatabasefile=brumalorf.mdb\nUnits=1\n"));
    }

    void aDamagedOrUnreadableStoreIsReportedAndRepaired() {
        const QString damaged = m_dir.path() + QStringLiteral("/damaged.ini");
        writeFile(damaged, "[Startup\nUnits=1\n");
        services::IniSettingsStore store(damaged);
        (void)store.read(QStringLiteral("Databasefile"));
        QVERIFY(store.readFailure() && store.readFailure()->contains(t("повреждён")));
        // Writing rewrites the file whole; afterwards it reads cleanly.
        QVERIFY(!store.write(QStringLiteral("Databasefile"), QStringLiteral("brumalo.mdb")));
        QCOMPARE(store.read(QStringLiteral("Databasefile")), QStringLiteral("brumalo.mdb"));
        QVERIFY(!store.readFailure());

        // A folder where the file should be: nothing reads, nothing writes.
        const QString folder = m_dir.path() + QStringLiteral("/folder.ini");
        QDir().mkpath(folder);
        services::IniSettingsStore blocked(folder);
        QCOMPARE(blocked.read(QStringLiteral("Units")), QString());
        QVERIFY(blocked.readFailure() && blocked.readFailure()->contains(folder));
        const auto failure = blocked.write(QStringLiteral("Units"), QStringLiteral("0"));
        QVERIFY(failure && failure->contains(t("это папка")));
    }

    void firstRunYesStoresTheFirstDatabaseAndInternationalUnits() {
        services::MemorySettingsStore store;
        FirstRun run{store, {}, {{0, MessageAnswer::Yes}}};
        const auto s =
            shell::readStartup(QStringLiteral("/opt/brumalo"), store, run.messages, std::ref(run));
        QVERIFY(s);
        QCOMPARE(run.dialogs, 1);
        QCOMPARE(
            run.messages.shown,
            QStringList{t("Вы выбрали базу данных 'Страны СНГ и Балтии'. Хотите установить её?")});
        QCOMPARE(run.messages.icons.front(), services::MessageIcon::Question);
        QCOMPARE(store.values().value(QStringLiteral("Databasefile")),
                 QStringLiteral("brumalo.mdb"));
        QCOMPARE(store.values().value(QStringLiteral("Units")), QStringLiteral("0"));
        QCOMPARE(s->AppPath, std::string("/opt/brumalo"));
        QCOMPARE(s->DatabasePath, inFolder("/opt/brumalo", "brumalo.mdb"));
        QCOMPARE(s->UnitSystem, std::int16_t{0});
        QVERIFY2(run.centreOffset.manhattanLength() <= 2, "the dialog is centred on the screen");
    }

    void noKeepsTheDialogForAnotherChoice() {
        services::MemorySettingsStore store;
        FirstRun run{store, {}, {{1, MessageAnswer::No}, {1, MessageAnswer::Yes}}};
        const auto s = shell::readStartup(QStringLiteral("/"), store, run.messages, std::ref(run));
        QVERIFY(s);
        QVERIFY(run.stayedOpenAfterNo);
        QCOMPARE(run.messages.shown.size(), 2);
        QVERIFY(run.messages.shown[0].contains(t("'Российская Федерация'")));
        QCOMPARE(store.values().value(QStringLiteral("Databasefile")),
                 QStringLiteral("brumalorf.mdb"));
        QCOMPARE(s->DatabasePath, std::string("/brumalorf.mdb")); // no second slash at the root
    }

    void cancelEndsTheProgramWithNothingStored() {
        services::MemorySettingsStore store;
        FirstRun run{store, {}, {{1, MessageAnswer::Cancel}}};
        QVERIFY(!shell::readStartup(QStringLiteral("/opt"), store, run.messages, std::ref(run)));
        QCOMPARE(run.messages.shown.size(), 1);
        QVERIFY(store.values().isEmpty());
    }

    // The close box or Esc: the program says it needs a database and asks
    // whether to choose one; Yes keeps the dialog (and a choice made then
    // holds), No ends the program with a word; nothing stored until a choice.
    void closingTheDialogAsksOnceMoreAndEndsWithAWord() {
        const QString needs = t("Программе нужна база данных: без климатических данных городов и "
                                "справочников материалов и заполнений проёмов расчёт "
                                "невозможен.\n\nВыбрать базу данных? «Нет» завершит работу "
                                "программы.");
        const QString farewell = t("База данных не выбрана, программа завершает работу. При "
                                   "следующем запуске выбор будет предложен снова.");
        for (const bool byEsc : {false, true}) {
            services::MemorySettingsStore store;
            FirstRun run{store, {}, {}, {MessageAnswer::Yes, MessageAnswer::No}, byEsc};
            QVERIFY(
                !shell::readStartup(QStringLiteral("/opt"), store, run.messages, std::ref(run)));
            QCOMPARE(run.openAfterClosing, (std::vector<bool>{true, false}));
            QCOMPARE(run.messages.shown, (QStringList{needs, needs, farewell}));
            QCOMPARE(run.messages.icons,
                     (std::vector<services::MessageIcon>{services::MessageIcon::Question,
                                                         services::MessageIcon::Question,
                                                         services::MessageIcon::Information}));
            QCOMPARE(run.dialogs, 1);
            QVERIFY(store.values().isEmpty());
        }
        // Yes, then the choice: the program starts on it.
        services::MemorySettingsStore store;
        FirstRun run{store, {}, {{0, MessageAnswer::Yes}}, {MessageAnswer::Yes}};
        const auto s =
            shell::readStartup(QStringLiteral("/opt"), store, run.messages, std::ref(run));
        QVERIFY(s);
        QCOMPARE(run.openAfterClosing, std::vector<bool>{true});
        QCOMPARE(s->DatabasePath, inFolder("/opt", "brumalo.mdb"));
        QCOMPARE(run.messages.shown.size(), 2);
    }

    void laterRunsUseTheStoredChoices() {
        const struct {
            const char* units;
            std::int16_t expected;
        } cases[] = {{"1", 1}, {"0", 0}, {"", 0}, {"7", 0}};
        for (const auto& c : cases) {
            services::MemorySettingsStore store;
            store.write(QStringLiteral("Databasefile"), QStringLiteral("brumalorf.mdb"));
            if (*c.units)
                store.write(QStringLiteral("Units"), t(c.units));
            ScriptedMessages messages;
            int asked = 0;
            const auto s = shell::readStartup(QStringLiteral("/opt"), store, messages, [&] {
                ++asked;
                return std::optional<QString>();
            });
            QVERIFY(s);
            QCOMPARE(asked, 0);
            QCOMPARE(s->UnitSystem, c.expected);
            QCOMPARE(s->DatabasePath, inFolder("/opt", "brumalorf.mdb"));
            QVERIFY(messages.shown.isEmpty());
        }
    }

    void aStoreThatCannotBeWrittenWarnsOnceEachWayAndTheChoiceHolds() {
        const QString folder = m_dir.path() + QStringLiteral("/blocked.ini");
        QDir().mkpath(folder);
        services::IniSettingsStore store(folder);
        FirstRun run{store, {}, {{1, MessageAnswer::Yes}}};
        const auto s =
            shell::readStartup(QStringLiteral("/opt"), store, run.messages, std::ref(run));
        QVERIFY(s);
        QCOMPARE(run.dialogs, 1);
        QCOMPARE(s->DatabasePath, inFolder("/opt", "brumalorf.mdb"));
        // The unreadable store, the question, the store that cannot be written.
        QCOMPARE(run.messages.shown.size(), 3);
        QVERIFY(run.messages.shown[0].contains(t("Не удалось прочитать")));
        QVERIFY(run.messages.shown[2].contains(t("Не удалось сохранить")));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
