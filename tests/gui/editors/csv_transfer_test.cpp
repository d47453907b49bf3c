// The reference editors' table in and out as CSV: what an export writes, what
// an import shows and does, and that the editor's No undoes an import.
#include "editors/editor_host.h"
#include "editors/import_preview_dialog.h"
#include "editors/record_editor.h"
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace brumalo;
using editors::RecordEditor;
using refdb::TableKind;
using services::MessageAnswer;
using services::MessageIcon;

namespace {

// Answers every find question with an empty text, so a search would find nothing; the editor host
// needs some FindTextInput to hold by reference, and the CSV cases never search.
class NoFind final : public editors::FindTextInput {
public:
    QString askFindText(QWidget*, const QString&, const QString&, int) override { return {}; }
};

// A running program on its own copy of the small reference database, with
// the editors' host on the scripted dialogs.
struct Editing {
    // dir and db are declared ahead of program, so the database copy exists in the temporary
    // folder before the program opens it. The host's file dialogs and dialog runner are then
    // pointed at the program's scripted ones, so exports and imports read their answers from the
    // script instead of showing a real dialog.
    explicit Editing(std::int16_t units = 0) : db(makeReferenceDatabase(dir)), program(db, units) {
        host.files = &program.dialogs;
        host.runner = &program.runner;
    }
    // Shows the editor and processes pending events so it has loaded and shown its first row
    // before the case acts on it.
    std::unique_ptr<RecordEditor> open(TableKind kind) {
        auto e = std::make_unique<RecordEditor>(host, kind, program.window.get());
        e->show();
        QApplication::processEvents();
        return e;
    }
    // A file in the same temporary folder as the database copy, so it is removed along with it.
    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + t(name); }
    // The database file's bytes, taken before and after a case to show that nothing was written to
    // it.
    QByteArray database() const { return bytesOf(QString::fromStdString(db)); }

    QTemporaryDir dir;
    std::string db;
    GuiProgram program;
    NoFind find;
    // Declared after program and find, so both references the host takes are already built when it
    // is initialised.
    editors::EditorHost host{program.ctx, program.views(), find};
    ScriptedMessages& messages = program.messages;
    ScriptedDialogs& dialogs = program.dialogs;
};

constexpr const char* kGoodFile = "# our catalogue\n"
                                  "name;thickness;htk\n"
                                  "Минвата 50;50;0.040\n"
                                  "Пенополистирол;100;0,038\n"
                                  "Пеностекло;254;0.060\n"
                                  "Эковата;150;0.041\n";

} // namespace

class CsvTransferTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once in each unit system. The file must always hold stored units. By the inline factor,
    // 0.026 typed in units 1 becomes about 0.026 × 1.73 = 0.045, so both passes expect the same
    // bytes.
    void exportWritesTheRowsAsTheEditorHasThemInStoredUnits() {
        for (std::int16_t units : {0, 1}) {
            Editing s(units);
            auto e = s.open(TableKind::Isol);
            QVERIFY(e->cmdImport->isEnabled() && e->cmdExport->isEnabled());
            // A number typed and not yet written belongs to what is exported.
            focusField(e->txtNumber[1]);
            typeText(e->txtNumber[1], units == 1 ? t("0.026") : t("0.045")); // ×1.73 = 0.045
            s.dialogs.saveAs = s.file("out.csv");
            QTest::mouseClick(e->cmdExport, Qt::LeftButton);
            QCOMPARE(s.dialogs.titles.back(), t("Экспорт в CSV"));
            QCOMPARE(s.dialogs.filters.back(), t("Файлы CSV (*.csv);;Все файлы (*)"));
            QCOMPARE(s.dialogs.initials.back(), t("isol.csv"));
            QCOMPARE(QString::fromUtf8(bytesOf(s.file("out.csv"))),
                     t("name;thickness;htk\nМинвата 50;50;0.045\nПенополистирол;100;0.035\n"));
            QCOMPARE(s.messages.shown,
                     QStringList{t("В файл «%1» записано записей: 2.").arg(s.file("out.csv"))});
            // Taking the file back finds nothing to do.
            s.dialogs.open = s.file("out.csv");
            // Each row of the exported file matches a table row, so the import reports that there
            // is nothing to do and never opens the preview dialog.
            e->importCsv();
            QCOMPARE(s.messages.shown.back(),
                     t("В файле «%1» нет новых или изменённых записей.").arg(s.file("out.csv")));
            QVERIFY(s.program.runner.shown.isEmpty());
            // No is scripted for whatever question closing asks, so the typed value is not saved
            // and the next pass starts on a fresh copy anyway.
            s.messages.answers = {MessageAnswer::No};
            e->reject();
        }
    }

    void anExportThatCannotBeWrittenSaysSo() {
        Editing s;
        auto e = s.open(TableKind::City);
        // The folder does not exist, so writing fails. Only the start of the message is compared,
        // since the rest follows the file name.
        s.dialogs.saveAs = s.file("no-such-folder/city.csv");
        e->exportCsv();
        QCOMPARE(s.messages.shown.size(), 1);
        QVERIFY(s.messages.shown[0].startsWith(
            t("Не удалось записать файл «%1»").arg(s.file("no-such-folder/city.csv"))));
    }

    void anImportWithABadRowChangesNothing() {
        Editing s;
        const QByteArray before = s.database();
        writeFile(s.file("bad.csv"), "name;thickness;htk\n"
                                     "Пеностекло;254;0.060\n"
                                     "# the next one is too thin\n"
                                     "Плёнка;2;0.040\n");
        auto e = s.open(TableKind::Isol);
        s.dialogs.open = s.file("bad.csv");
        QTest::mouseClick(e->cmdImport, Qt::LeftButton);
        QCOMPARE(s.dialogs.titles.back(), t("Импорт из CSV"));
        QCOMPARE(s.messages.shown,
                 QStringList{t("Файл «%1» не импортирован: строка 4: «thickness» вне пределов "
                               "25..1000: «2».\nТаблица не изменена.")
                                 .arg(s.file("bad.csv"))});
        QCOMPARE(s.messages.icons.back(), MessageIcon::Warning);
        QVERIFY(s.program.runner.shown.isEmpty());
        QVERIFY(!e->tableChanged());
        QCOMPARE(e->dtaTable->caption(), t("Всего записей: 2"));
        // The table was never changed, so closing shows no question and the single import message
        // stays the only one.
        e->reject(); // nothing changed: nothing is asked
        QVERIFY(e->isHidden());
        QCOMPARE(s.messages.shown.size(), 1);
        QCOMPARE(s.database(), before);
    }

    void anImportShowsWhatItDoesAndNoUndoesIt() {
        for (std::int16_t units : {0, 1}) {
            Editing s(units);
            const QByteArray before = s.database();
            writeFile(s.file("good.csv"), kGoodFile);
            auto e = s.open(TableKind::Isol);
            s.dialogs.open = s.file("good.csv");
            QString summary;
            int listed = 0;
            QString changedCell;
            // runner.act is called with the preview dialog the import shows. It reads the summary,
            // the row count and the cell in row 0, column 3 before the dialog closes, then
            // confirms with the dialog's import button.
            s.program.runner.act = [&](QDialog& d) {
                auto* preview = qobject_cast<editors::ImportPreviewDialog*>(&d);
                QVERIFY(preview);
                summary = preview->lblSummary->text();
                listed = preview->tblRows->rowCount();
                changedCell = preview->tblRows->item(0, 3)->text();
                QTest::mouseClick(preview->cmdImport, Qt::LeftButton);
            };
            e->importCsv();
            QCOMPARE(s.program.runner.shown, QStringList{QStringLiteral("frmImport")});
            QVERIFY2(summary.startsWith(t("Файл «good.csv»: будет добавлено записей — 2, изменено "
                                          "— 1, без изменений — 1.")),
                     qPrintable(summary));
            // Three listed rows: the 2 added and the 1 changed; the unchanged row is left out.
            QCOMPARE(listed, 3);
            QCOMPARE(changedCell, t("0.035 → 0.038"));
            QVERIFY(e->tableChanged());
            // The first row added is shown, in the editor's units.
            QCOMPARE(e->txtName->text(), t("Пеностекло"));
            // Thickness is stored in millimetres: 254 mm shows as 254 in units 0 and as 254 / 25.4
            // = 10 in units 1.
            QCOMPARE(e->txtNumber[0]->text(), units == 1 ? t("10") : t("254"));
            QCOMPARE(e->dtaTable->caption(), t("Всего записей: 4"));

            // The import only changed the editor's table. No on closing discards it, so the file
            // keeps its bytes and the structure view's picklist keeps the 3 entries it had at
            // opening.
            s.messages.answers = {MessageAnswer::No};
            e->reject();
            QCOMPARE(s.messages.shown, QStringList{t("Сохранить изменения в базе данных?")});
            QVERIFY(e->isHidden());
            QCOMPARE(s.database(), before);
            QCOMPARE(s.program.views().structure->cboIsolName[0]->count(), 3);
        }
    }

    // Rejecting the preview leaves the table and the current row (Минвата 50) untouched. Accepting
    // and then answering Yes on closing writes the two new products. The picklist grows from 3 to
    // 5 entries, and both new names appear above index 0. The save question is the only message
    // shown.
    void aConfirmedImportReachesThePicklistsCancelLeavesTheTable() {
        Editing s;
        writeFile(s.file("good.csv"), kGoodFile);
        auto e = s.open(TableKind::Isol);
        s.dialogs.open = s.file("good.csv");
        s.program.runner.act = [](QDialog& d) { d.reject(); }; // "Отмена"
        e->importCsv();
        QVERIFY(!e->tableChanged());
        QCOMPARE(e->txtName->text(), t("Минвата 50"));
        s.program.runner.act = [](QDialog& d) { d.accept(); };
        e->importCsv();
        s.messages.answers = {MessageAnswer::Yes};
        e->reject();
        auto* list = s.program.views().structure->cboIsolName[0];
        QCOMPARE(list->count(), 5);
        QVERIFY(list->findText(t("Эковата")) > 0 && list->findText(t("Пеностекло")) > 0);
        QVERIFY(s.messages.shown.size() == 1);
    }
};

QTEST_MAIN(CsvTransferTest)
#include "csv_transfer_test.moc"
