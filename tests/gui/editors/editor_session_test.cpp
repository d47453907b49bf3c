// The reference editors' search with the find dialog, what closing does to
// the database file and to the views, and an editor on a table that is
// unavailable or on a file that cannot be written.
#include "editor_fixture.h"
#include "test_system.h"
#include "views/fenestration_view.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

using namespace brumalo;
using editors::NavigationBar;
using editors::RecordEditor;
using refdb::TableKind;
using services::MessageAnswer;
using services::MessageIcon;

class EditorSessionTest : public QObject {
    Q_OBJECT

private slots:
    // For each table kind and each unit system, the case moves, shifts focus and runs a failed
    // search, then closes with Escape. None of this may trigger a question or change the file. The
    // only messages are the "not found" ones, one per failed search.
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
                // Escape closes the editor the way reject does; with nothing changed, it closes
                // without asking.
                QTest::keyClick(e.get(), Qt::Key_Escape);
                QVERIFY(e->isHidden());
            }
            QCOMPARE(s.messages.shown, QStringList(3, t("Запись не найдена.")));
            QCOMPARE(bytesOf(s.db), before);
        }
    }

    // Renaming, adding, deleting and an unwritten edit all remain pending until closing. Cancel
    // keeps the editor open with the unwritten text still in place. No then closes and disconnects
    // the editor, and the file comes back byte for byte as it was at opening.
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
        // Yes answers the question that deleting the current row asks.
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

    // Each pass renames the glazing chosen in slot 1, typed but not yet written, and Yes on Close
    // saves it. The project's dirty flag keeps the value it had before, whether false or true.
    // After the renames, no product carries slot 1's old name, so that slot falls back to "(нет)",
    // its cached U drops from 2.8 to 0 and its list still holds 3 entries.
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
            // The new name has to be in another slot's list above index 0, which shows the views
            // were reloaded after saving.
            QVERIFY(fen->cboFenName[2]->findText(t(renamed)) > 0);
        }
        QCOMPARE(fen->cboFenName[1]->currentText(), t("(нет)"));
        QCOMPARE(s.program.state.caches.fen[1].U, 0.0);
        QCOMPARE(fen->cboFenName[1]->count(), 3);
        QCOMPARE(s.messages.shown, QStringList(2, t("Сохранить изменения в базе данных?")));
    }

    // A search matches any part of the name, ignoring case. Each table kind has its own prompt and
    // length limit: 20 for isol, 25 for fen, 30 for city.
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
        typeInto(e->txtName, t("Пенополистирол"), e->txtNumber[0]);
        e->findRecord();
        QCOMPARE(s.find.asked.size(), questions);
        QCOMPARE(s.messages.shown.last(),
                 t("Такое наименование теплоизоляции уже есть в базе данных."));
    }

    // prepare selects the proposed text and sets the length limit: of the 23 letters typed, only
    // the first 20 are kept. Escape gives an empty answer, while OK with blank or empty text gives
    // "Безымянный".
    void theFindDialogProposesLimitsAndAnswers() {
        editors::QueryDialog d;
        QCOMPARE(d.objectName(), t("frmQuery"));
        QCOMPARE(d.windowTitle(), t("Найти запись"));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        d.prepare(t("Введите наименование теплоизоляции:"), t("вата"), 20);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        QTRY_VERIFY(d.txtQuery->hasFocus());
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
            QTest::keyClick(d.txtQuery, Qt::Key_Return); // OK is the default button
            QVERIFY(d.isHidden());
            QCOMPARE(d.answer(), t(c.answer));
        }

        // The real modal dialog, answered as a user would.
        editors::QueryDialogInput input;
        // askFindText blocks in the modal dialog. The zero-delay timer fires once that dialog's
        // event loop runs, types the answer and presses OK.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<editors::QueryDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            typeText(dialog->txtQuery, t("поли"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        QCOMPARE(input.askFindText(nullptr, t("Введите:"), t("вата"), 25), t("поли"));
    }

    // The isol table is dropped before the program starts, so the views' load shows one message.
    // The isol editor then opens disconnected, with its actions disabled and its fields empty, and
    // closes without a second message. The fen table still works as usual.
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
        // openEditor blocks while its modal editor is open. The timer records which window is
        // shown and closes it with its own Close button.
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            shown = modal->objectName();
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("cmdClose")),
                              Qt::LeftButton);
        });
        editors::openEditor(s.host, TableKind::City, s.program.window.get());
        QCOMPARE(shown, t("frmCity"));
    }

    // The file is made read-only, and only its owner may write to its folder. The case runs as an
    // ordinary user, because the superuser could write anyway, and skips where that is not
    // possible. The editor still connects, says once that the file cannot be written, and allows
    // only navigation and search. user.reset() ends the ordinary-user scope before the file's
    // bytes are compared.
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
        std::optional<test::OrdinaryUser> user;
        user.emplace();
        if (!user->ok())
            QSKIP("cannot look at the file as an ordinary user here");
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
        user.reset();
        QCOMPARE(bytesOf(s.db), before);
    }
};

QTEST_MAIN(EditorSessionTest)
#include "editor_session_test.moc"
