// The reference editors and the find dialog: showing and clamping numbers in
// both unit systems, adding, deleting, duplicate names, searching, and what
// closing does to the database file and to the views.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/errors.h"
#include "refdb/editor_host.h"
#include "refdb/parse_number.h"
#include "refdb/query_dialog.h"
#include "refdb/record_editor.h"
#include "views/fenestration_view.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <SQLiteCpp/SQLiteCpp.h>
#include <deque>
#include <pwd.h>
#include <unistd.h>

using namespace brumalo;
using services::MessageAnswer;
using services::MessageIcon;
using refdb::NavigationBar;
using refdb::RecordEditor;
using refdb::TableKind;

namespace {

// Answers the find dialog from a script; records each question and the name
// the editor shows while it is asked.
class ScriptedFind final : public refdb::FindTextInput {
public:
    // One entry per call to askFindText. nameShown holds the editor's name box at the moment of
    // the question, so a test can tell which row the editor showed while the dialog was open;
    // after a cancel, for example, it holds the first row, "Минвата 50".
    struct Question {
        QString prompt, proposed;
        int maxLength;
        QString nameShown;
    };
    // Looks up the child named "txtName" in the widget passed as parent and records an empty name
    // if there is none. The parent is dereferenced, so it must not be null. Answers are used in
    // script order, one per call.
    QString askFindText(QWidget* parent, const QString& prompt, const QString& proposed,
                        int maxLength) override {
        const auto* name = parent->findChild<QLineEdit*>(QStringLiteral("txtName"));
        asked.push_back({prompt, proposed, maxLength, name ? name->text() : QString()});
        // Once the script is used up, the answer is an empty string, and the editor takes that as
        // a cancelled dialog.
        const QString a = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    std::vector<Question> asked;
    std::deque<QString> answers;
};

// A running program on its own copy of the small reference database, and the
// editors' host.
struct Editing {
    // The members are built in the order they are declared, not the order of this list. dir must
    // exist before prepare puts the database in it, and db must hold the path before program opens
    // it. Reordering the fields below would break this.
    explicit Editing(std::int16_t units = 0, const char* sql = nullptr)
        : db(prepare(dir, sql)), program(db, units) {}

    // The optional SQL runs on its own connection, which closes at the end of the if block, before
    // the program opens the file. "DROP TABLE isol", for example, leaves the program with a
    // reference table it cannot load.
    static std::string prepare(const QTemporaryDir& d, const char* sql) {
        const std::string path = makeReferenceDatabase(d);
        if (sql) {
            SQLite::Database conn(path, SQLite::OPEN_READWRITE);
            conn.exec(sql);
        }
        return path;
    }

    // The editor is parented to the program's window and owned by the caller; resetting the
    // pointer destroys it. processEvents lets the show and focus events run before a test looks at
    // the boxes.
    std::unique_ptr<RecordEditor> open(TableKind kind) {
        auto e = std::make_unique<RecordEditor>(host, kind, program.window.get());
        e->show();
        QApplication::processEvents();
        return e;
    }

    // Declared first so that it exists before db and program are built from it, and is removed
    // only after they are gone.
    QTemporaryDir dir;
    std::string db;
    GuiProgram program;
    ScriptedFind find;
    // Built from program and find, so it must stay declared after both.
    refdb::EditorHost host{program.ctx, program.views(), find};
    // The program's scripted messages under a shorter name. Tests queue answers here before an
    // action that asks, and read shown and icons afterwards.
    ScriptedMessages& messages = program.messages;
};

// Types over the whole text of a box (which taking the focus selects) and
// leaves it for `next`.
void typeInto(QLineEdit* box, const QString& text, QWidget* next) {
    // A box that already has the focus may no longer have its whole text selected. Leaving it
    // first means the focus taken again selects everything, so the new text replaces the old.
    if (box->hasFocus())
        focusField(next);
    typeAndLeave(box, text, next);
}

// A real mouse click on the bar's button, so the editor handles the move as it would a user's
// click. That includes leaving the box being edited, as theBarWritesTheRow shows.
void clickBar(RecordEditor& e, NavigationBar::Move move) {
    QTest::mouseClick(e.dtaTable->button(move), Qt::LeftButton);
}

// Runs `while` as a user of the effective user id `uid`, where the system lets us.
class AsUser {
public:
    // seteuid returns 0 on success. m_ok records whether the identity changed, and the saved id is
    // restored only in that case.
    explicit AsUser(uid_t uid) : m_saved(::geteuid()) { m_ok = ::seteuid(uid) == 0; }
    ~AsUser() {
        if (m_ok)
            (void)::seteuid(m_saved);
    }
    // Callers skip the test when this is false, rather than run it under the wrong identity.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    uid_t m_saved;
    bool m_ok = false;
};

} // namespace

// QTEST_MAIN runs each private slot below as a separate test. Each test builds its own Editing, so
// each works on a fresh copy of the database.
class EditorsTest : public QObject {
    Q_OBJECT

private slots:
    // The locale's format is tried on the whole text first. If that fails, the leading number is
    // taken, so "1,5" under C gives 1 and "12 мм" gives 12. Text with no number, infinities and
    // NaN all give 0. "1e400" on its own gives 0, but followed by a unit it throws OverflowError.
    void parseNumberReadsTheRegionalFormatThenTheLeadingNumber() {
        const QLocale ru(QLocale::Russian, QLocale::Russia);
        const QLocale de(QLocale::German, QLocale::Germany);
        const QLocale c = QLocale::c();
        // Qt reads "inf" and "nan" as numbers; a box never takes them.
        const struct {
            const QLocale& locale;
            const char* text;
            double value;
        } cases[] = {
            {ru, "0,041", 0.041}, {ru, "0.041", 0.041}, {ru, "1,5", 1.5}, {c, "1.5", 1.5},
            {c, "1,5", 1},        {c, "0,041", 0},      {ru, "-95", -95}, {ru, "12 мм", 12},
            {ru, "1 500", 1500},  {ru, "abc", 0},       {ru, "", 0},      {ru, "1e400", 0},
            {ru, "2.125", 2.125}, {de, "2.125", 2.125}, {c, "inf", 0},    {c, "-inf", 0},
            {c, "nan", 0},        {ru, "NaN", 0},
        };
        for (const auto& k : cases)
            QCOMPARE(refdb::ParseNumber(t(k.text), k.locale), k.value);
        QVERIFY_THROWS_EXCEPTION(OverflowError, (void)refdb::ParseNumber(t("1e400 мм"), ru));
    }

    // Unit system 1 shows American units. Thickness: 1000 mm ÷ 25.4 = 39.37, shown as "39".
    // Conductivity: 0.04 ÷ 1.73 = 0.0231, shown as "0.023". Summer temperature: 30 °C × 9/5 + 32 =
    // 86 °F.
    void opensWithLabelsInTheUnitSystemAndTheFirstRow() {
        Editing s(1, "UPDATE isol SET thickness = 1000 WHERE name = 'Минвата 50'");
        auto e = s.open(TableKind::Isol);
        QCOMPARE(e->objectName(), t("frmIsol"));
        QCOMPARE(e->windowTitle(), t("Теплоизоляция"));
        QCOMPARE(e->lblNumber[0]->text(), t("Толщина стандартного слоя, in"));
        QCOMPARE(e->lblNumber[1]->text(), t("Коэффициент теплопроводности, BTU/(h ·ft ·°F)"));
        QCOMPARE(e->txtName->maxLength(), 20);
        QCOMPARE(e->txtName->text(), t("Минвата 50"));
        QCOMPARE(e->txtNumber[0]->text(), t("39"));    // 1000 mm
        QCOMPARE(e->txtNumber[1]->text(), t("0.023")); // 0.04 ÷ 1.73
        // The caption counts the table's rows; the reference isol table has two.
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 2"));
        QVERIFY(e->cmdFind->isEnabled() && e->cmdAddNew->isEnabled() && e->cmdDelete->isEnabled());
        // Opening and showing the first row changes nothing.
        QVERIFY(!e->tableChanged());
        QVERIFY(s.messages.shown.isEmpty());

        auto city = s.open(TableKind::City);
        QCOMPARE(city->lblNumber[1]->text(), t("Летняя расчётная температура воздуха, °F"));
        QCOMPARE(city->lblNumber[2]->text(), t("Летняя расчётная отн. влажность воздуха, %"));
        QCOMPARE(city->txtNumber[1]->text(), t("86")); // 30 °C
        QCOMPARE(city->txtName->maxLength(), 30);
        // A second program on its own copy, in unit system 0, where values are shown as stored.
        Editing si(0);
        auto fen = si.open(TableKind::Fen);
        QCOMPARE(fen->lblNumber[0]->text(), t("Полный коэффициент теплопередачи, Вт/(кв.м ·°C)"));
        QCOMPARE(fen->txtNumber[0]->text(), t("2.8")); // as stored
        QCOMPARE(fen->txtName->maxLength(), 25);
    }

    // Leaving a changed box clamps it, in the shown units, to the column's limits. Isol thickness
    // in mm: 10 and "abc" (read as 0) both become 25, and 25.6 rounds to 26. 45 in is above the
    // upper limit, shown as 39 in, and empty gives 25 mm ≈ 0.98, shown as 1. Conductivity is held
    // between 0.001 and 0.999. Summer temperature: 60 °C becomes 50, 140 °F becomes 122 (50 °C),
    // and 40 °F (4.4 °C) becomes 50 °F (10 °C).
    void leavingAChangedNumberClampsItToTheColumnsLimits() {
        const struct {
            TableKind kind;
            std::int16_t units;
            int box;
            const char* typed;
            const char* shown;
        } cases[] = {
            {TableKind::Isol, 0, 0, "10", "25"},     {TableKind::Isol, 0, 0, "abc", "25"},
            {TableKind::Isol, 0, 0, "25.6", "26"},   {TableKind::Isol, 1, 0, "45", "39"},
            {TableKind::Isol, 1, 0, "", "1"},        {TableKind::Isol, 0, 1, "1,5", "0.999"},
            {TableKind::Isol, 0, 1, "1.5", "0.999"}, {TableKind::Isol, 0, 1, "0", "0.001"},
            {TableKind::Fen, 1, 0, "0", "0.002"},    {TableKind::City, 0, 0, "-95", "-90"},
            {TableKind::City, 0, 0, "", "0"},        {TableKind::City, 0, 2, "120", "100"},
            {TableKind::City, 0, 1, "60", "50"},     {TableKind::City, 1, 1, "140", "122"},
            {TableKind::City, 1, 1, "40", "50"},
        };
        for (const auto& c : cases) {
            Editing s(c.units);
            auto e = s.open(c.kind);
            // txtNumber is indexed with std::size_t, hence the cast from the table's int.
            QLineEdit* box = e->txtNumber[static_cast<std::size_t>(c.box)];
            typeInto(box, t(c.typed), e->txtName);
            QCOMPARE(box->text(), t(c.shown));
            // Every case counts as a change, including "abc", which ends as the lower limit.
            QVERIFY(e->tableChanged());
        }
        // A number too large for a whole column empties its box while typing.
        Editing s;
        // insert puts the whole text in at once, with no key-by-key typing. The box ends empty,
        // and no message is shown.
        auto e = s.open(TableKind::City);
        focusField(e->txtNumber[2]);
        e->txtNumber[2]->insert(t("99999999999"));
        QCOMPARE(e->txtNumber[2]->text(), QString());
        QVERIFY(s.messages.shown.isEmpty());
        // A box merely passed through is not changed, nor clamped.
        auto isol = s.open(TableKind::Isol);
        // Entering and leaving without typing leaves the stored text untouched and the table
        // unchanged.
        focusField(isol->txtNumber[1]);
        focusField(isol->txtName);
        QCOMPARE(isol->txtNumber[1]->text(), t("0.04"));
        QVERIFY(!isol->tableChanged());
    }

    // An apostrophe becomes a backquote whether it is typed or set directly; setText is used here
    // in place of a paste. A name of only spaces becomes "Безымянный" once the box is left.
    void aNameNeverHoldsAnApostropheNorStaysBlank() {
        Editing s;
        auto e = s.open(TableKind::City);
        typeInto(e->txtName, t("Порт-о'Спейн"), e->txtNumber[0]);
        QCOMPARE(e->txtName->text(), t("Порт-о`Спейн"));
        e->txtName->setText(t("'"));
        QCOMPARE(e->txtName->text(), t("`")); // pasted
        typeInto(e->txtName, t("   "), e->txtNumber[0]);
        QCOMPARE(e->txtName->text(), t("Безымянный"));
    }

    // The box is left without a focus change: the Next click counts as leaving it. 0.5 in = 12.7
    // mm is below the 25 mm limit, so the row is written with 25. On the way back, 25 ÷ 25.4 =
    // 0.98 is shown as "1". The second row's 100 mm ÷ 25.4 = 3.94 is shown as "4".
    void theBarWritesTheRowAndTheBoxBeingEditedCountsAsLeft() {
        Editing s(1, "UPDATE isol SET thickness = 1000 WHERE name = 'Минвата 50'");
        auto e = s.open(TableKind::Isol);
        focusField(e->txtNumber[0]);
        typeText(e->txtNumber[0], t("0.5")); // 12.7 mm, still being typed
        clickBar(*e, NavigationBar::Move::Next);
        QCOMPARE(e->txtName->text(), t("Пенополистирол"));
        QCOMPARE(e->txtNumber[0]->text(), t("4")); // 100 mm
        clickBar(*e, NavigationBar::Move::Next);   // stays on the last row
        QCOMPARE(e->txtName->text(), t("Пенополистирол"));
        clickBar(*e, NavigationBar::Move::Previous);
        QCOMPARE(e->txtNumber[0]->text(), t("1")); // clamped to 25 mm, stored as 25
        clickBar(*e, NavigationBar::Move::Previous);
        QCOMPARE(e->txtName->text(), t("Минвата 50"));

        // Written in international units, rounded to the column's pattern.
        typeInto(e->txtNumber[0], t("39"), e->txtName); // 990.6 mm
        // Closing asks whether to save, so the answer has to be queued before reject is called.
        s.messages.answers = {MessageAnswer::Yes};
        e->reject();
        QVERIFY(e->isHidden());
        // A separate read-only connection sees what the editor wrote: 39 in × 25.4 = 990.6 mm,
        // stored as the integer 991.
        SQLite::Database db(s.db, SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("SELECT thickness FROM isol WHERE rowid = 1").getInt(), 991);
        QCOMPARE(db.execAndGet("SELECT typeof(thickness) FROM isol WHERE rowid = 1").getString(),
                 std::string("integer"));
    }

    // A new row starts with the name " " and each number at its column's lower limit (25 mm and
    // 0.001, as in the clamp test). The name box gets the focus with its text selected, so typing
    // replaces it.
    void addedRowsTakeNewRowValuesAndASecondUnnamedOneIsADuplicate() {
        Editing s;
        auto e = s.open(TableKind::Isol);
        e->addRecord();
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 3"));
        QCOMPARE(e->txtName->text(), t(" "));
        QCOMPARE(e->txtNumber[0]->text(), t("25"));
        QCOMPARE(e->txtNumber[1]->text(), t("0.001"));
        QVERIFY(e->txtName->hasFocus());
        QCOMPARE(e->txtName->selectedText(), t(" "));
        focusField(e->txtNumber[0]); // left blank
        QCOMPARE(e->txtName->text(), t("Безымянный"));

        // Adding again writes the first new row, as "Безымянный". That is why the caption reaches
        // 4 and no message appears yet.
        e->addRecord();
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 4"));
        focusField(e->txtNumber[0]);
        QCOMPARE(e->txtName->text(), t("Безымянный"));
        QVERIFY(s.messages.shown.isEmpty());

        // The second blank row is also named "Безымянный". Writing it on the First click fails the
        // duplicate check. The editor stays on that row, with the focus in the name box, and
        // checkFailed stays true.
        clickBar(*e, NavigationBar::Move::First); // writing the second one fails
        QCOMPARE(s.messages.shown.last(),
                 t("Такое наименование теплоизоляции уже есть в базе данных."));
        QCOMPARE(s.messages.icons.back(), MessageIcon::Critical);
        QVERIFY(e->checkFailed());
        QCOMPARE(e->txtName->text(), t("Безымянный"));
        QVERIFY(e->txtName->hasFocus());
        // addRecord with a failed check repeats the message (now 2 shown) and adds no row.
        e->addRecord(); // stops at the failed check
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 4"));
        QCOMPARE(s.messages.shown.size(), 2);

        // A unique name passes the check, and the First click writes the row and moves on.
        typeText(e->txtName, t("Вата 2"));
        clickBar(*e, NavigationBar::Move::First);
        QVERIFY(!e->checkFailed());
        QCOMPARE(e->txtName->text(), t("Минвата 50"));
        clickBar(*e, NavigationBar::Move::Last);
        QCOMPARE(e->txtName->text(), t("Вата 2"));
        clickBar(*e, NavigationBar::Move::Previous);
        QCOMPARE(e->txtName->text(), t("Безымянный"));

        // A new row whose writing fails stays in the boxes until it is
        // written, or deleted.
        Editing blank(0, "INSERT INTO isol VALUES (' ', 30, 0.03)");
        auto b = blank.open(TableKind::Isol);
        b->addRecord();
        QCOMPARE(blank.messages.shown.size(), 1); // a row named " " is there
        QCOMPARE(b->txtNumber[0]->text(), t("25"));
        QCOMPARE(b->dtaTable->caption(), t("Всего записей: 3"));
        typeText(b->txtName, t("Вата"));
        // Writing "Вата" succeeds, and the count becomes 4.
        clickBar(*b, NavigationBar::Move::First);
        QCOMPARE(b->dtaTable->caption(), t("Всего записей: 4"));
        b->addRecord();
        QCOMPARE(blank.messages.shown.size(), 2);
        blank.messages.answers = {MessageAnswer::Yes};
        // The second new row fails again. Deleting it, which is never written, goes back to "Вата"
        // and keeps the count at 4.
        b->deleteRecord();
        QCOMPARE(b->txtName->text(), t("Вата"));
        QCOMPARE(b->dtaTable->caption(), t("Всего записей: 4"));

        // In American units the new row's values are shown converted.
        Editing us(1);
        // The new row's values are converted for display: 35 °C × 9/5 + 32 = 95 °F. Humidity in %
        // is the same in both systems.
        auto city = us.open(TableKind::City);
        city->addRecord();
        QCOMPARE(city->txtNumber[0]->text(), t("45"));
        QCOMPARE(city->txtNumber[1]->text(), t("95")); // 35 °C
        QCOMPARE(city->txtNumber[2]->text(), t("50"));
    }

    // The added "Окно" brings the Fen table to 3 rows. No keeps the row. Deleting the first row
    // makes the next one current; deleting the last makes the new last current. With one row left,
    // find and delete are disabled but add is not, so the table can never be emptied.
    void deletingTheLastRowMovesToTheNewLastAndNeverEmptiesTheTable() {
        Editing s;
        auto e = s.open(TableKind::Fen);
        e->addRecord();
        typeInto(e->txtName, t("Окно"), e->txtNumber[0]);
        clickBar(*e, NavigationBar::Move::First);

        s.messages.answers = {MessageAnswer::No};
        e->deleteRecord();
        QCOMPARE(s.messages.shown.last(), t("Удалить текущую запись?"));
        QCOMPARE(s.messages.icons.back(), MessageIcon::Question);
        QCOMPARE(e->txtName->text(), t("Стеклопакет"));
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 3"));

        s.messages.answers = {MessageAnswer::Yes};
        e->deleteRecord(); // the first: the next row becomes current
        QCOMPARE(e->txtName->text(), t("Дверь глухая"));
        clickBar(*e, NavigationBar::Move::Last);
        s.messages.answers = {MessageAnswer::Yes};
        e->deleteRecord(); // the last: the new last row becomes current
        QCOMPARE(e->txtName->text(), t("Дверь глухая"));
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 1"));
        QVERIFY(!e->cmdFind->isEnabled());
        QVERIFY(!e->cmdDelete->isEnabled());
        QVERIFY(e->cmdAddNew->isEnabled());
        QVERIFY(e->tableChanged());
    }

    // Browsing, passing through boxes, a failed search and closing with Escape must ask nothing
    // and write nothing, in both unit systems. The only messages allowed are the not-found ones,
    // one for each editor opened, three in all. The file's bytes are compared with a copy taken
    // before opening.
    void closingAfterOnlyBrowsingAsksNothingAndWritesNothing() {
        for (const std::int16_t units : {0, 1}) {
            Editing s(units);
            const QByteArray before = bytesOf(s.db);
            for (const TableKind kind : refdb::allTableKinds()) {
                auto e = s.open(kind);
                clickBar(*e, NavigationBar::Move::Last);
                clickBar(*e, NavigationBar::Move::Previous);
                focusField(e->txtNumber[0]);
                focusField(e->txtName);
                s.find.answers = {t("zzz")};
                e->findRecord();
                // Escape closes the editor through reject. Since nothing changed, no save question
                // is added to the messages.
                QTest::keyClick(e.get(), Qt::Key_Escape);
                QVERIFY(e->isHidden());
            }
            QCOMPARE(s.messages.shown, QStringList(3, t("Запись не найдена.")));
            QCOMPARE(bytesOf(s.db), before);
        }
    }

    // Cancel keeps the editor open with the unwritten rename still in the box. No closes it and
    // disconnects it, and leaves the file byte-for-byte as it was before opening. This holds even
    // though rows were written, added and deleted while editing.
    void noLeavesTheFileAsItWasAtOpeningCancelStays() {
        Editing s;
        const QByteArray before = bytesOf(s.db);
        auto e = s.open(TableKind::Isol);
        typeInto(e->txtName, t("Минвата 60"), e->txtNumber[0]);
        typeInto(e->txtNumber[0], t("60"), e->txtName);
        e->addRecord();
        typeInto(e->txtName, t("Новая"), e->txtNumber[1]);
        typeInto(e->txtNumber[1], t("0.05"), e->txtName);
        clickBar(*e, NavigationBar::Move::First);
        clickBar(*e, NavigationBar::Move::Next);
        s.messages.answers = {MessageAnswer::Yes};
        e->deleteRecord();
        typeInto(e->txtName, t("Не записано"), e->txtNumber[0]);

        s.messages.answers = {MessageAnswer::Cancel};
        e->reject();
        QCOMPARE(s.messages.shown.last(), t("Сохранить изменения в базе данных?"));
        QCOMPARE(s.messages.icons.back(), MessageIcon::Question);
        QVERIFY(e->isVisible());
        QCOMPARE(e->txtName->text(), t("Не записано"));

        s.messages.answers = {MessageAnswer::No};
        e->reject();
        QVERIFY(e->isHidden());
        QVERIFY(!e->isConnected());
        QCOMPARE(bytesOf(s.db), before);
        QCOMPARE(s.program.views().structure->cboIsolName[0]->count(), 3);
    }

    // A project first chooses "Стеклопакет" in the second window box, which fills its cache with U
    // = 2.8. Each pass then renames the first Fen row without writing it and closes with Yes. The
    // rename is saved and shows up in another box's list, and the project's dirty flag is left as
    // it was. The old choice that no longer exists becomes "(нет)", with U = 0.
    void yesShowsARenamedProductUnderItsNewNameAndAProjectsOldChoiceBecomesNone() {
        Editing s;
        auto* fen = s.program.views().fenestration;
        fen->cboFenName[1]->setCurrentText(t("Стеклопакет"));
        QCOMPARE(s.program.state.caches.fen[1].U, 2.8);
        for (const bool dirty : {false, true}) {
            s.program.state.IsDirty = dirty;
            auto e = s.open(TableKind::Fen);
            const char* renamed = dirty ? "Стеклопакет тройной" : "Стеклопакет двойной";
            focusField(e->txtName);
            typeText(e->txtName, t(renamed)); // not yet written when closing
            s.messages.answers = {MessageAnswer::Yes};
            QTest::mouseClick(e->cmdClose, Qt::LeftButton);
            QVERIFY(e->isHidden());
            QCOMPARE(s.program.state.IsDirty, dirty);
            // findText above 0: the new name is in the list, at an index past its first entry.
            QVERIFY(fen->cboFenName[2]->findText(t(renamed)) > 0);
        }
        QCOMPARE(fen->cboFenName[1]->currentText(), t("(нет)"));
        QCOMPARE(s.program.state.caches.fen[1].U, 0.0);
        QCOMPARE(fen->cboFenName[1]->count(), 3);
        QCOMPARE(s.messages.shown, QStringList(2, t("Сохранить изменения в базе данных?")));
    }

    // Searching matches any part of the name and ignores case; the dialog's length limit is the
    // name column's width. On Cancel, the editor shows the first row while asking and then returns
    // to the row it was on. Cancel keeps the last text proposed, and a failed search still
    // replaces it.
    void findsByAnyPartOfTheNameWithoutRegardToCase() {
        Editing s;
        auto e = s.open(TableKind::Isol);
        s.find.answers = {t("ПОЛИ")};
        e->findRecord();
        QCOMPARE(e->txtName->text(), t("Пенополистирол"));
        QCOMPARE(s.find.asked.back().prompt, t("Введите наименование теплоизоляции:"));
        QCOMPARE(s.find.asked.back().proposed, QString());
        QCOMPARE(s.find.asked.back().maxLength, 20);

        // Cancel: back on the row of before; the dialog showed the first row.
        s.find.answers = {QString()};
        e->findRecord();
        QCOMPARE(s.find.asked.back().nameShown, t("Минвата 50"));
        QCOMPARE(e->txtName->text(), t("Пенополистирол"));
        s.find.answers = {t("вата")};
        e->findRecord();
        QCOMPARE(s.find.asked.back().proposed, t("ПОЛИ")); // cancel kept the last text
        QCOMPARE(e->txtName->text(), t("Минвата 50"));

        // Not found: a longer text than a whole name is not in it.
        s.find.answers = {t("Минвата 50 мм")};
        e->findRecord();
        // Not found leaves the current row and only informs.
        QCOMPARE(s.messages.shown.last(), t("Запись не найдена."));
        QCOMPARE(s.messages.icons.back(), MessageIcon::Information);
        QCOMPARE(e->txtName->text(), t("Минвата 50"));

        // Latin letters, and the row being edited is written before the search.
        auto fen = s.open(TableKind::Fen);
        fen->addRecord();
        focusField(fen->txtName);
        typeText(fen->txtName, t("Glass Block"));
        clickBar(*fen, NavigationBar::Move::First);
        s.find.answers = {t("bLOCK")};
        fen->findRecord();
        QCOMPARE(fen->txtName->text(), t("Glass Block"));
        QCOMPARE(s.find.asked.back().prompt, t("Введите наименование заполнения проёма:"));
        QCOMPARE(s.find.asked.back().maxLength, 25);
        QCOMPARE(s.find.asked.back().proposed, QString()); // its own last text

        // Each editor proposes its own last text, also after closing.
        fen.reset();
        e->reject();
        e = s.open(TableKind::Isol);
        s.find.answers = {QString()};
        e->findRecord();
        QCOMPARE(s.find.asked.back().proposed, t("Минвата 50 мм"));
        auto city = s.open(TableKind::City);
        s.find.answers = {QString()};
        city->findRecord();
        QCOMPARE(s.find.asked.back().prompt, t("Введите наименование города:"));
        QCOMPARE(s.find.asked.back().maxLength, 30);
        QCOMPARE(s.find.asked.back().proposed, QString());

        // A row whose name is taken fails its check: the message, no dialog.
        const auto questions = s.find.asked.size();
        // Renaming the row to a name already taken makes findRecord's write fail. The duplicate
        // message is shown and the dialog is never asked, so the number of questions stays the
        // same.
        typeInto(e->txtName, t("Пенополистирол"), e->txtNumber[0]);
        e->findRecord();
        QCOMPARE(s.find.asked.size(), questions);
        QCOMPARE(s.messages.shown.last(),
                 t("Такое наименование теплоизоляции уже есть в базе данных."));
    }

    // prepare sets the prompt, the proposed text and the length limit. The dialog then opens with
    // the proposed text selected and cuts typing at the limit: 23 letters become 20. Escape hides
    // it with an empty answer. OK with an empty or blank text answers "Безымянный".
    void theFindDialogProposesLimitsAndAnswers() {
        refdb::QueryDialog d;
        QCOMPARE(d.objectName(), t("frmQuery"));
        QCOMPARE(d.windowTitle(), t("Найти запись"));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        d.prepare(t("Введите наименование теплоизоляции:"), t("вата"), 20);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        QVERIFY(d.txtQuery->hasFocus());
        QCOMPARE(d.txtQuery->selectedText(), t("вата"));
        typeText(d.txtQuery, t("абвгдеёжзийклмнопрстуфх"));
        QCOMPARE(d.txtQuery->text(), t("абвгдеёжзийклмнопрст")); // 20 characters
        QTest::keyClick(d.txtQuery, Qt::Key_Escape);
        QVERIFY(d.isHidden());
        QCOMPARE(d.answer(), QString());

        const struct {
            const char* typed;
            const char* answer;
        } oks[] = {{"вата", "вата"}, {"   ", "Безымянный"}, {"", "Безымянный"}};
        for (const auto& c : oks) {
            d.show();
            QApplication::setActiveWindow(&d);
            QApplication::processEvents();
            d.txtQuery->setText(t(c.typed));
            // Return presses the default button, OK.
            QTest::keyClick(d.txtQuery, Qt::Key_Return); // OK is the default button
            QVERIFY(d.isHidden());
            QCOMPARE(d.answer(), t(c.answer));
        }

        // The real modal dialog, answered as a user would.
        refdb::QueryDialogInput input;
        // The zero-delay timer fires once askFindText's modal loop is running. It finds the dialog
        // as the active modal widget, types into it and presses OK, so the call returns the typed
        // text.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<refdb::QueryDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            typeText(dialog->txtQuery, t("поли"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        QCOMPARE(input.askFindText(nullptr, t("Введите:"), t("вата"), 25), t("поли"));
    }

    // With the isol table dropped, the views report one failed load when the program starts. The
    // Isol editor then opens disconnected, with every action disabled and an empty name, and
    // closes without asking. Other tables still open normally.
    void anUnavailableTableOpensDisabledAndClosesWithoutAsking() {
        Editing s(0, "DROP TABLE isol");
        QCOMPARE(s.messages.shown.size(), 1); // the views' failed load
        auto e = s.open(TableKind::Isol);
        QVERIFY(!e->isConnected());
        QVERIFY(!e->cmdFind->isEnabled() && !e->cmdAddNew->isEnabled() &&
                !e->cmdDelete->isEnabled());
        QCOMPARE(e->txtName->text(), QString());
        e->reject();
        QVERIFY(e->isHidden());
        QCOMPARE(s.messages.shown.size(), 1);
        auto fen = s.open(TableKind::Fen);
        QVERIFY(fen->isConnected() && fen->cmdAddNew->isEnabled());

        // The menu's way in: modal, until the user closes it.
        QString shown;
        // openEditor does not return until its modal editor is closed. The timer runs inside that
        // loop, records which editor is shown and presses its Close button.
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            shown = modal->objectName();
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("cmdClose")),
                              Qt::LeftButton);
        });
        refdb::openEditor(s.host, TableKind::City, s.program.window.get());
        QCOMPARE(shown, t("frmCity"));
    }

    // The file is made read-only for everyone, and only the owner may write in its directory.
    // Opening then gives a read-only editor and exactly one message. Add and delete are disabled
    // and the name cannot be edited, but moving and searching still work, and closing asks nothing
    // and leaves the file unchanged.
    void aFileThatCannotBeWrittenOpensReadOnlyAndSaysSoOnce() {
        Editing s;
        const QByteArray before = bytesOf(s.db);
        QFile::setPermissions(QString::fromStdString(s.db), QFileDevice::ReadOwner |
                                                                QFileDevice::ReadGroup |
                                                                QFileDevice::ReadOther);
        QFile::setPermissions(s.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        // The superuser may write anything: look at the file as another user.
        std::unique_ptr<AsUser> other;
        // Under an effective id of 0, permissions would not stop writing, so the test switches to
        // "nobody" and skips if that user is missing or the switch fails.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                QSKIP("no unprivileged user to look at the file as");
            other = std::make_unique<AsUser>(nobody->pw_uid);
            if (!other->ok())
                QSKIP("cannot take another user's identity");
        }
        auto e = s.open(TableKind::Isol);
        QVERIFY(e->isConnected() && e->isReadOnly());
        QCOMPARE(s.messages.shown.size(), 1);
        QVERIFY(s.messages.shown.front().contains(t("недоступен для записи")));
        QVERIFY(!e->cmdAddNew->isEnabled() && !e->cmdDelete->isEnabled());
        QVERIFY(e->cmdFind->isEnabled() && e->txtName->isReadOnly());
        clickBar(*e, NavigationBar::Move::Last);
        QCOMPARE(e->txtName->text(), t("Пенополистирол"));
        s.find.answers = {t("вата")};
        e->findRecord();
        QCOMPARE(e->txtName->text(), t("Минвата 50"));
        e->reject();
        QVERIFY(e->isHidden());
        QCOMPARE(s.messages.shown.size(), 1);
        // Restores the saved effective id before the file is read for the final comparison.
        other.reset();
        QCOMPARE(bytesOf(s.db), before);
    }
};

QTEST_MAIN(EditorsTest)
#include "editors_test.moc"
