// Rooms imported from the window (a building model, a room schedule: the
// preview, the ticks, the products, files that exist) and the summary's
// commands on many rooms (an input changed across them and undone, a room
// duplicated).
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "shell/change_rooms_dialog.h"
#include "shell/import_dialog.h"
#include "shell/summary_window.h"
#include "summary_fixture.h"
#include "views/summary_model.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace brumalo;

namespace {

// A building model from the core import tests. The model test copies it into a temporary folder,
// so the import writes its room files beside the copy and never beside this source file.
const QString kModel = QStringLiteral(BRUMALO_SOURCE_DIR "/tests/core/roomimport/gbxml/floor_feet.xml");
// A saved project used as room data for the summary tests. Each test copies it under new names, so
// the changes those tests make never reach this file.
const QString kOffice = QStringLiteral(BRUMALO_SOURCE_DIR "/docs/examples/office.rcf");

// Reads a project back through the model layer after converting the Qt path with services::str.
// The tests use it to check what an import or a summary change actually wrote to disk.
model::ProjectRecord recordOf(const QString& path) {
    return model::readProjectFile(services::str(path));
}

// Text of one cell of a top-level row. The row must be below topLevelItemCount, because
// topLevelItem gives null past the end and the call dereferences its result.
QString cellText(QTreeWidget* list, int row, int column) {
    return list->topLevelItem(row)->text(column);
}

// The column of a heading in the import preview.
int columnOf(QTreeWidget* list, const QString& heading) {
    // Scans the header texts from left to right and returns the first match, so the leftmost of
    // two equal headings wins.
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->headerItem()->text(c) == heading)
            return c;
    // Returns -1 when no heading matches. The caller's check doors > 0 rejects this value and also
    // column 0, the tick column.
    return -1;
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot. Each GuiProgram built from m_db uses the database kept in
    // m_dir for the lifetime of the test object.
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void aModelIsPreviewedAndTheTickedRoomsWrittenAndSummed() {
        // Each test has its own temporary folder, deleted when the test ends, so no file from an
        // earlier import can turn up as an existing file.
        QTemporaryDir dir;
        // The Cyrillic folder and file names send non-ASCII paths through the dialog, the writer
        // and the summary.
        const QString folder = dir.filePath(QStringLiteral("модели"));
        QDir().mkpath(folder);
        const QString model = folder + QStringLiteral("/этаж.xml");
        QVERIFY(QFile::copy(kModel, model));
        GuiProgram p(m_db);
        p.dialogs.open = model;
        bool shown = false;
        // The runner calls act in place of showing the dialog modally. A failed check inside the
        // lambda returns only from the lambda, and shown proves the lambda ran at all.
        p.runner.act = [&](QDialog& d) {
            auto& dialog = dynamic_cast<shell::ImportDialog&>(d);
            shown = true;
            QTreeWidget* rooms = dialog.lstRooms;
            // The model has three spaces: two are ticked by default, and the storage in row 2 is
            // not, which gives the count of 2 out of 3.
            QCOMPARE(rooms->topLevelItemCount(), 3);
            // The unconditioned storage is listed, not ticked.
            QCOMPARE(rooms->topLevelItem(2)->checkState(0), Qt::Unchecked);
            QCOMPARE(dialog.lblCount->text(), QStringLiteral("К импорту: 2 из 3"));
            QCOMPARE(cellText(rooms, 0, 1), QStringLiteral("Open office"));
            // Doors stay out until a door product is chosen: then they are apertures.
            const int doors = columnOf(rooms, QStringLiteral("Допущения"));
            QVERIFY(doors > 0);
            QVERIFY(cellText(rooms, 0, doors).contains(QStringLiteral("двери")));
            // Choosing a door product recomputes the assumptions cell at once, so the note about
            // doors leaves the same row.
            dialog.cboDoorProduct->setCurrentText(QStringLiteral("Дверь глухая"));
            QVERIFY(!cellText(rooms, 0, doors).contains(QStringLiteral("двери")));
            // The windows take the first product of the tables.
            QCOMPARE(dialog.cboWindowProduct->currentText(), QStringLiteral("Дверь глухая"));
            dialog.cboWindowProduct->setCurrentText(QStringLiteral("Стеклопакет"));
            // Where the files go: beside the model, in a folder of its name.
            QCOMPARE(QDir::fromNativeSeparators(dialog.folder()), folder + QStringLiteral("/этаж"));
            QCOMPARE(dialog.txtSummary->text(), QStringLiteral("этаж.rcs"));
            // Unticking row 1 leaves only row 0 ticked, because row 2 never was, so the count
            // drops to 1 out of 3.
            dialog.setTicked(1, false); // only the open office
            QCOMPARE(dialog.lblCount->text(), QStringLiteral("К импорту: 1 из 3"));
            dialog.cmdImport->click();
        };
        // trigger runs the whole import before it returns: the open dialog, the runner's act, then
        // the writes. The checks below therefore see the finished files.
        p.window->actions().importModel->trigger();
        QVERIFY(shown);
        // Each room file is named after its space label plus .rcf.
        const QString office = folder + QStringLiteral("/этаж/Open office.rcf");
        QVERIFY(QFile::exists(office));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/этаж/Meeting.rcf")));
        const model::ProjectRecord record = recordOf(office);
        // Slot 1 of FenName holds the window product chosen in the dialog. The value is compared
        // trimmed, so trailing spaces in the record do not matter.
        QCOMPARE(QString::fromStdString(record.FenName[1]).trimmed(), QStringLiteral("Стеклопакет"));
        QCOMPARE(record.People, 4);
        // The new summary is open with the room under the space's name.
        QCOMPARE(p.window->summaries().size(), std::size_t{1});
        shell::SummaryWindow* s = p.window->summaries().front();
        QCOMPARE(QDir::fromNativeSeparators(s->path()), folder + QStringLiteral("/этаж/этаж.rcs"));
        QCOMPARE(s->document().rooms.size(), std::size_t{1});
        QCOMPARE(s->document().rooms[0].label, std::string("Open office"));
        QVERIFY(p.messages.shown.isEmpty());

        // Imported again: the files that exist are named in one question, and
        // kept when the user says so; the new room is still written.
        model::ProjectRecord mine = record;
        // People = 99 marks the file, so the test can tell whether the second import replaced it.
        mine.People = 99;
        model::writeProjectFile(services::str(office), mine);
        // On the second run the dialog is accepted as it opens, so both rooms ticked by default
        // are imported: Open office and Meeting.
        p.runner.act = [](QDialog& d) { dynamic_cast<shell::ImportDialog&>(d).cmdImport->click(); };
        // choices feeds the index of the button the user picks, and index 1 is the middle of the
        // three buttons checked below.
        p.messages.choices = {1}; // "Не заменять"
        p.window->actions().importModel->trigger();
        // All existing files are named in one question rather than one question per file. The
        // question names both the room file and the summary.
        QCOMPARE(p.messages.offeredChoices.size(), 1);
        QCOMPARE(p.messages.offeredChoices[0],
                 (QStringList{QStringLiteral("Заменить"), QStringLiteral("Не заменять"),
                              QStringLiteral("Отмена")}));
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("Open office.rcf")));
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("этаж.rcs")));
        // The value 99 survives, so the existing room was kept. Meeting did not exist yet, so it
        // is written anyway.
        QCOMPARE(recordOf(office).People, 99);
        QVERIFY(QFile::exists(folder + QStringLiteral("/этаж/Meeting.rcf")));
        QCOMPARE(p.messages.shown.size(), 2); // and what was not written
        QVERIFY(p.messages.shown[1].contains(QStringLiteral("не перезаписан")));
    }

    void aScheduleRowWithProblemsIsLeftOutUntilCorrected() {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("экспликация.csv"));
        // A semicolon-separated schedule with a header row. Row 102 has a non-numeric area.
        writeFile(csv, QStringLiteral("Номер;Наименование;Площадь, м²;Высота, м;Количество людей\n"
                                      "101;Офис;24;3;4\n"
                                      "102;Склад;abc;3;1\n")
                           .toUtf8());
        GuiProgram p(m_db);
        p.dialogs.open = csv;
        p.runner.act = [&](QDialog& d) {
            auto& dialog = dynamic_cast<shell::ImportDialog&>(d);
            QCOMPARE(dialog.lstRooms->topLevelItemCount(), 2);
            QCOMPARE(dialog.lstRooms->topLevelItem(0)->checkState(0), Qt::Checked);
            // The row with the bad area is listed but left unticked, and its last column quotes
            // the bad value.
            QCOMPARE(dialog.lstRooms->topLevelItem(1)->checkState(0), Qt::Unchecked);
            QTreeWidgetItem* bad = dialog.lstRooms->topLevelItem(1);
            QVERIFY(bad->text(dialog.lstRooms->columnCount() - 1).contains(QStringLiteral("abc")));
            QVERIFY(dialog.txtNotes->toPlainText().contains(QStringLiteral("Количество людей")));
            // Corrected in the file and read again: the row can be ticked.
            writeFile(csv,
                      QStringLiteral("Номер;Наименование;Площадь, м²;Высота, м;Количество людей\n"
                                     "101;Офис;24;3;4\n"
                                     "102;Склад;12;3;1\n")
                          .toUtf8());
            // The file was rewritten while the dialog was open. Reread parses it again, and the
            // corrected row becomes ticked without any click.
            dialog.cmdReread->click();
            QCOMPARE(dialog.lstRooms->topLevelItem(1)->checkState(0), Qt::Checked);
            dialog.cmdImport->click();
        };
        p.window->actions().importSchedule->trigger();
        // Room files go into a folder named after the schedule and placed beside it, each named by
        // the room's number and then its name.
        const QString room = dir.filePath(QStringLiteral("экспликация/101 Офис.rcf"));
        QVERIFY(QFile::exists(room));
        const model::ProjectRecord record = recordOf(room);
        QCOMPARE(record.People, 4);
        // The record stores the height in millimetres, so 3 m becomes 3000.
        QCOMPARE(record.WallHeight, 3000);
        // The two wall lengths are in millimetres, so their product times 1e-6 gives square
        // metres; for example 4000 × 6000 × 1e-6 = 24. The tolerance of 0.05 allows for rounding
        // of the sides.
        QVERIFY(std::abs(record.WallLength[1] * 1e-6 * record.WallLength[2] - 24.0) < 0.05);
        QCOMPARE(recordOf(dir.filePath(QStringLiteral("экспликация/102 Склад.rcf"))).People, 1);
    }

    void aFileThatIsNoModelIsSaidAndNothingIsWritten() {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("здание.xml"));
        // HTML inside a file ending in .xml: the preview stays empty, the notes mention gbXML and
        // Import is disabled.
        writeFile(bad, "<html><body>не модель</body></html>");
        GuiProgram p(m_db);
        p.dialogs.open = bad;
        p.runner.act = [](QDialog& d) {
            auto& dialog = dynamic_cast<shell::ImportDialog&>(d);
            QCOMPARE(dialog.lstRooms->topLevelItemCount(), 0);
            QVERIFY(dialog.txtNotes->toPlainText().contains(QStringLiteral("gbXML")));
            QVERIFY(!dialog.cmdImport->isEnabled());
            dialog.reject();
        };
        p.window->actions().importModel->trigger();
        // runner.shown records the object names of the dialogs run. Only the import dialog
        // appeared: no question and no warning.
        QCOMPARE(p.runner.shown, QStringList{QStringLiteral("frmImportRooms")});
        // When nothing is imported, no output folder named after the file is created.
        QVERIFY(!QDir(dir.filePath(QStringLiteral("здание"))).exists());
    }

    void anInputIsChangedAcrossTheSelectedRoomsAsOneStep() {
        QTemporaryDir dir;
        QStringList rooms;
        // Three copies of the same project, so every room starts with the same People count.
        for (const char* name : {"a.rcf", "b.rcf", "c.rcf"}) {
            rooms << dir.filePath(QString::fromLatin1(name));
            QVERIFY(QFile::copy(kOffice, rooms.back()));
        }
        GuiProgram p(summary_fixture::kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles(rooms);
        // The middle room is left unselected, and its count serves as the baseline for all three
        // rooms.
        const std::int32_t people = recordOf(rooms[1]).People;
        s->tblRooms->selectionModel()->clearSelection();
        // Selecting with the Rows flag takes whole rows. Rows 0 and 2 are selected and b is not,
        // so the dialog lists two rooms.
        s->tblRooms->selectionModel()->select(
            s->model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        s->tblRooms->selectionModel()->select(
            s->model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(s->cmdChange->isEnabled());
        p.runner.act = [&](QDialog& d) {
            auto& dialog = dynamic_cast<shell::ChangeRoomsDialog&>(d);
            // A value out of range is refused for every room: nothing to apply.
            QVERIFY(dialog.choose(QStringLiteral("Количество людей"), QStringLiteral("-3")));
            QCOMPARE(dialog.lstRooms->topLevelItemCount(), 2);
            QVERIFY(!dialog.lstRooms->topLevelItem(0)->text(3).isEmpty());
            QVERIFY(!dialog.cmdApply->isEnabled());
            // A list offers its entries.
            QVERIFY(dialog.choose(QStringLiteral("Уровень активности"), QStringLiteral("Высокий")));
            QCOMPARE(dialog.cboValue->count(), 3);
            QVERIFY(dialog.choose(QStringLiteral("Количество людей"), QStringLiteral("12")));
            // Row 1 of the dialog is c, the third room, because b was never selected. Column 2
            // shows the new value.
            QCOMPARE(dialog.lstRooms->topLevelItem(1)->text(0), QStringLiteral("c"));
            QCOMPARE(dialog.lstRooms->topLevelItem(1)->text(2), QStringLiteral("12"));
            QVERIFY(dialog.cmdApply->isEnabled());
            dialog.cmdApply->click();
        };
        s->cmdChange->click();
        // Apply writes the files at once: a and c get 12, and b keeps the baseline.
        QCOMPARE(recordOf(rooms[0]).People, 12);
        QCOMPARE(recordOf(rooms[1]).People, people);
        QCOMPARE(recordOf(rooms[2]).People, 12);
        // The undo label is UTF-8 bytes, converted with an explicit size. It names the input and
        // the number of rooms, because the change is a single undo step.
        QCOMPARE(QString::fromUtf8(s->summary().undoLabel().data(),
                                   static_cast<int>(s->summary().undoLabel().size())),
                 QStringLiteral("Число одновременно присутствующих людей у 2 помещений"));
        // Undone from the Edit menu with the summary in front: both files back.
        p.window->actions().undo->trigger();
        // One undo restores both files together, and redo applies the change to them again.
        QCOMPARE(recordOf(rooms[0]).People, people);
        QCOMPARE(recordOf(rooms[2]).People, people);
        p.window->actions().redo->trigger();
        QCOMPARE(recordOf(rooms[2]).People, 12);
    }

    void aRoomIsDuplicatedBesideItself() {
        QTemporaryDir dir;
        const QString room = dir.filePath(QStringLiteral("Офис.rcf"));
        QVERIFY(QFile::copy(kOffice, room));
        GuiProgram p(summary_fixture::kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({room});
        // Duplicate stays disabled until a row is selected.
        QVERIFY(!s->cmdDuplicate->isEnabled());
        s->tblRooms->selectRow(0);
        QVERIFY(s->cmdDuplicate->isEnabled());
        // The copy is written in the original's folder with a suffix added to its name, and it is
        // appended to the summary as row 1.
        s->cmdDuplicate->click();
        QCOMPARE(s->document().rooms.size(), std::size_t{2});
        QCOMPARE(s->document().rooms[1].label, std::string("Офис (копия)"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Офис (копия).rcf"))));
        // The selection moves to the new copy: one row is selected, and it is row 1.
        QCOMPARE(s->tblRooms->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(s->tblRooms->selectionModel()->selectedRows().front().row(), 1);
    }

private:
    // Holds the reference database for the whole run. m_db receives what makeReferenceDatabase
    // returns and is passed to each GuiProgram.
    QTemporaryDir m_dir;
    std::string m_db;
};

// QTEST_MAIN creates the application and runs the private slots in declaration order. The moc
// include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ImportTest)
#include "import_test.moc"
