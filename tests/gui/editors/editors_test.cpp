// The reference editors' rows: reading a typed number, showing and clamping
// numbers in both unit systems, names, writing the row the bar leaves, adding
// rows, duplicate names and deleting.
#include "editor_fixture.h"
#include "editors/parse_number.h"
#include "model/errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace brumalo;
using editors::NavigationBar;
using editors::RecordEditor;
using refdb::TableKind;
using services::MessageAnswer;
using services::MessageIcon;

class EditorsTest : public QObject {
    Q_OBJECT

private slots:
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
            QCOMPARE(editors::ParseNumber(t(k.text), k.locale), k.value);
        QVERIFY_THROWS_EXCEPTION(OverflowError, (void)editors::ParseNumber(t("1e400 мм"), ru));
    }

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
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 2"));
        QVERIFY(e->cmdFind->isEnabled() && e->cmdAddNew->isEnabled() && e->cmdDelete->isEnabled());
        QVERIFY(!e->tableChanged());
        QVERIFY(s.messages.shown.isEmpty());

        auto city = s.open(TableKind::City);
        QCOMPARE(city->lblNumber[1]->text(), t("Летняя расчётная температура воздуха, °F"));
        QCOMPARE(city->lblNumber[2]->text(), t("Летняя расчётная отн. влажность воздуха, %"));
        QCOMPARE(city->txtNumber[1]->text(), t("86")); // 30 °C
        QCOMPARE(city->txtName->maxLength(), 30);
        Editing si(0);
        auto fen = si.open(TableKind::Fen);
        QCOMPARE(fen->lblNumber[0]->text(), t("Полный коэффициент теплопередачи, Вт/(кв.м ·°C)"));
        QCOMPARE(fen->txtNumber[0]->text(), t("2.8")); // as stored
        QCOMPARE(fen->txtName->maxLength(), 25);
    }

    // The name box keeps the table's width and says so when it cuts a typed
    // or pasted name; showing another row takes the hint away.
    void aNameCutToTheTablesWidthIsTold() {
        Editing s(0);
        auto e = s.open(TableKind::Isol);
        e->show();
        focusField(e->txtName);
        e->txtName->selectAll();
        QTest::keyClicks(e->txtName, QStringLiteral("Mineral wool 12345"));
        QVERIFY(e->lblNameHint->isHidden()); // 18 characters fit
        QTest::keyClicks(e->txtName, QStringLiteral("678"));
        QCOMPARE(e->txtName->text(), QStringLiteral("Mineral wool 1234567"));
        QVERIFY(!e->lblNameHint->isHidden());
        QCOMPARE(e->lblNameHint->text(), t("Наименование длиннее 20 символов: лишнее отброшено."));
        e->moveTo(NavigationBar::Move::Next);
        QVERIFY(e->lblNameHint->isHidden());
        // A paste that the box cuts.
        focusField(e->txtName);
        e->txtName->selectAll();
        QGuiApplication::clipboard()->setText(QString(25, QLatin1Char('y')));
        QTest::keySequence(e->txtName, QKeySequence::Paste);
        QCOMPARE(e->txtName->text(), QString(20, QLatin1Char('y')));
        QVERIFY(!e->lblNameHint->isHidden());
    }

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
            QLineEdit* box = e->txtNumber[static_cast<std::size_t>(c.box)];
            typeInto(box, t(c.typed), e->txtName);
            QCOMPARE(box->text(), t(c.shown));
            QVERIFY(e->tableChanged());
        }
        // A number too large for a whole column empties its box while typing.
        Editing s;
        auto e = s.open(TableKind::City);
        focusField(e->txtNumber[2]);
        e->txtNumber[2]->insert(t("99999999999"));
        QCOMPARE(e->txtNumber[2]->text(), QString());
        QVERIFY(s.messages.shown.isEmpty());
        // A box merely passed through is not changed, nor clamped.
        auto isol = s.open(TableKind::Isol);
        focusField(isol->txtNumber[1]);
        focusField(isol->txtName);
        QCOMPARE(isol->txtNumber[1]->text(), t("0.04"));
        QVERIFY(!isol->tableChanged());
    }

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
        s.messages.answers = {MessageAnswer::Yes};
        e->reject();
        QVERIFY(e->isHidden());
        SQLite::Database db(s.db, SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("SELECT thickness FROM isol WHERE rowid = 1").getInt(), 991);
        QCOMPARE(db.execAndGet("SELECT typeof(thickness) FROM isol WHERE rowid = 1").getString(),
                 std::string("integer"));
    }

    void addedRowsTakeNewRowValuesAndASecondUnnamedOneIsADuplicate() {
        Editing s;
        auto e = s.open(TableKind::Isol);
        e->addRecord();
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 3"));
        QCOMPARE(e->txtName->text(), t(" "));
        QCOMPARE(e->txtNumber[0]->text(), t("25"));
        QCOMPARE(e->txtNumber[1]->text(), t("0.001"));
        // A new row gives its name the focus some events later; on a busy
        // machine (CI, with Wine) that can take seconds — 27 s once, with
        // builds running beside it. The wait ends as soon as the focus is there.
        QTRY_VERIFY_WITH_TIMEOUT(e->txtName->hasFocus(), 60000);
        QCOMPARE(e->txtName->selectedText(), t(" "));
        focusField(e->txtNumber[0]); // left blank
        QCOMPARE(e->txtName->text(), t("Безымянный"));

        e->addRecord();
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 4"));
        focusField(e->txtNumber[0]);
        QCOMPARE(e->txtName->text(), t("Безымянный"));
        QVERIFY(s.messages.shown.isEmpty());

        clickBar(*e, NavigationBar::Move::First); // writing the second one fails
        QCOMPARE(s.messages.shown.last(),
                 t("Такое наименование теплоизоляции уже есть в базе данных."));
        QCOMPARE(s.messages.icons.back(), MessageIcon::Critical);
        QVERIFY(e->checkFailed());
        QCOMPARE(e->txtName->text(), t("Безымянный"));
        QTRY_VERIFY(e->txtName->hasFocus());
        e->addRecord(); // stops at the failed check
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 4"));
        QCOMPARE(s.messages.shown.size(), 2);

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
        clickBar(*b, NavigationBar::Move::First);
        QCOMPARE(b->dtaTable->caption(), t("Всего записей: 4"));
        b->addRecord();
        QCOMPARE(blank.messages.shown.size(), 2);
        blank.messages.answers = {MessageAnswer::Yes};
        b->deleteRecord();
        QCOMPARE(b->txtName->text(), t("Вата"));
        QCOMPARE(b->dtaTable->caption(), t("Всего записей: 4"));

        // In American units the new row's values are shown converted.
        Editing us(1);
        auto city = us.open(TableKind::City);
        city->addRecord();
        QCOMPARE(city->txtNumber[0]->text(), t("45"));
        QCOMPARE(city->txtNumber[1]->text(), t("95")); // 35 °C
        QCOMPARE(city->txtNumber[2]->text(), t("50"));
    }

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
};

QTEST_MAIN(EditorsTest)
#include "editors_test.moc"
