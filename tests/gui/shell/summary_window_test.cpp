// The summary window in the main window: gathering rooms, its own file and
// save question, the factor, the rooms kept current (files changed on disk,
// rooms saved from the main window, the unit system), opening a room, the
// warnings, the exports, and rooms that cannot be read.
#include "gui_fixture.h"
#include "model/number_text.h"
#include "model/project_file.h"
#include "shell/file_commands.h"
#include "shell/report_printer.h"
#include "shell/summary_window.h"
#include "summary/summary_export.h"
#include "summary_fixture.h"
#include "views/results_view.h"
#include "views/summary_model.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <cstdio>

using namespace brumalo;
using services::MessageAnswer;
using summary::Column;

namespace {

using summary_fixture::kDb;
const QString kExamples = QStringLiteral(BRUMALO_SOURCE_DIR "/docs/examples");

int col(Column c) {
    return static_cast<int>(c);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A building folder with the two example rooms as "a.rcf" (the office) and
// "b.rcf" (the office with warnings) and a floor folder "этаж 2".
struct Building {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    Building() {
        QDir(dir.path()).mkpath(QStringLiteral("этаж 2"));
        QFile::copy(kExamples + QStringLiteral("/office.rcf"), path(QStringLiteral("a.rcf")));
        QFile::copy(kExamples + QStringLiteral("/office-warnings.rcf"),
                    path(QStringLiteral("b.rcf")));
    }
    // Puts the bytes of `from` in place of `name` as another program's atomic
    // save does: a new file, written now, renamed over it.
    void replace(const QString& name, const QString& from) const {
        const QString temp = path(QStringLiteral("~replace.tmp"));
        QFile out(temp);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytesOf(from));
        out.close();
        QVERIFY(std::rename(QFile::encodeName(temp).constData(),
                            QFile::encodeName(path(name)).constData()) == 0 ||
                (QFile::remove(path(name)) && QFile::rename(temp, path(name))));
    }
};

QString cell(shell::SummaryWindow& s, int row, Column c) {
    return s.model().index(row, col(c)).data().toString();
}

} // namespace

class SummaryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void roomsAreGatheredSavedRelativeAndReopenedWhereTheyAre() {
        Building b;
        GuiProgram p(kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        QVERIFY(p.window->actions().summaryNew && p.window->actions().summaryOpen);
        QCOMPARE(s->title(), QStringLiteral("Сводка по помещениям — Без имени"));
        s->addFiles({b.path(QStringLiteral("a.rcf")), b.path(QStringLiteral("b.rcf"))});
        QCOMPARE(s->model().rowCount(), 3);
        QCOMPARE(cell(*s, 0, Column::Label), QStringLiteral("a"));
        QCOMPARE(cell(*s, 2, Column::Label), QStringLiteral("Итого"));
        QVERIFY(s->isDirty());
        QVERIFY(s->title().endsWith(QLatin1Char('*')));
        // The same rows as the core's table of the same rooms.
        refdb::RefTables tables;
        QVERIFY(tables.loadAll(kDb).empty());
        summary::SummaryTable expected(tables, 0);
        expected.fill({{"a", views::str(b.path(QStringLiteral("a.rcf")))},
                       {"b", views::str(b.path(QStringLiteral("b.rcf")))}},
                      1.0);
        for (int r = 0; r < 2; ++r)
            for (const summary::ColumnDef& def : summary::columns())
                QCOMPARE(cell(*s, r, def.column),
                         views::qs(expected.rows()[static_cast<std::size_t>(r)].text(def.column)));
        QCOMPARE(cell(*s, 2, Column::CoolingLoad),
                 views::qs(expected.totals().text(Column::CoolingLoad)));

        // A file already listed is not added twice; a folder adds its
        // project files in name order.
        s->addFiles({b.path(QStringLiteral("a.rcf"))});
        QCOMPARE(s->document().rooms.size(), std::size_t{2});
        QFile::copy(kExamples + QStringLiteral("/office.rcf"),
                    b.path(QStringLiteral("этаж 2/z.rcf")));
        QFile::copy(kExamples + QStringLiteral("/office.rcf"),
                    b.path(QStringLiteral("этаж 2/k.rcf")));
        s->addFolder(b.path(QStringLiteral("этаж 2")));
        QCOMPARE(s->document().rooms.size(), std::size_t{4});
        QCOMPARE(s->document().rooms[2].label, std::string("k"));

        // Saved: the paths relative to the summary's folder, the change gone,
        // the summary among the recent files.
        p.dialogs.saveAs = b.path(QStringLiteral("здание.rcs"));
        QVERIFY(s->save());
        QVERIFY(!s->isDirty());
        QCOMPARE(s->title(), QStringLiteral("Сводка по помещениям — здание.rcs"));
        const QByteArray saved = bytesOf(b.path(QStringLiteral("здание.rcs")));
        QVERIFY(saved.contains("room\ta\ta.rcf\n"));
        QVERIFY(saved.contains(QStringLiteral("room\tk\tэтаж 2/k.rcf\n").toUtf8()));
        QVERIFY(p.settings.readIn(QStringLiteral("Recent"), QStringLiteral("File1"))
                    .endsWith(QStringLiteral("здание.rcs")));

        // Moved with its folder, it still finds its rooms; opening it again
        // brings the open window to the front.
        QTemporaryDir moved;
        const QString to = moved.filePath(QStringLiteral("здание"));
        QVERIFY(QDir().rename(b.dir.path(), to));
        shell::SummaryWindow* again = p.window->openSummary(to + QStringLiteral("/здание.rcs"));
        QVERIFY(again != nullptr && again != s);
        QCOMPARE(again->table().totals().missing, 0);
        QCOMPARE(cell(*again, 0, Column::CoolingLoad), cell(*s, 0, Column::CoolingLoad));
        QCOMPARE(p.window->openSummary(to + QStringLiteral("/здание.rcs")), again);
        QCOMPARE(p.window->summaries().size(), std::size_t{2});
        QDir().rename(to, b.dir.path()); // the temporary folder removes its own
    }

    void theListIsEditedAndTheFactorGivesTheSystemLoad() {
        Building b;
        GuiProgram p(kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({b.path(QStringLiteral("a.rcf")), b.path(QStringLiteral("b.rcf"))});
        s->tblRooms->selectRow(1);
        QVERIFY(s->cmdUp->isEnabled() && !s->cmdDown->isEnabled());
        s->moveSelected(-1);
        QCOMPARE(s->document().rooms[0].label, std::string("b"));
        QCOMPARE(cell(*s, 0, Column::Label), QStringLiteral("b"));
        // A label edited in place is the summary's.
        QVERIFY(s->model().setData(s->model().index(0, col(Column::Label)),
                                   QStringLiteral("Переговорная"), Qt::EditRole));
        QCOMPARE(s->document().rooms[0].label, std::string("Переговорная"));

        // The factor with a decimal comma; a value out of range is refused in
        // words and the old one stays.
        QVERIFY(s->setFactorText(QStringLiteral("0,85")));
        QCOMPARE(s->document().factorText, std::string("0.85"));
        QVERIFY(s->lblSystemLoad->text().contains(QStringLiteral("коэффициент 0.85")));
        QCOMPARE(s->lblSystemLoad->text(),
                 views::qs(summary::systemLoadHeading(s->table())) + QStringLiteral(": ") +
                     views::qs(model::formatFixed(*s->table().totals().systemLoad, 1)));
        QVERIFY(!s->setFactorText(QStringLiteral("1.5")));
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("1.5")));
        QCOMPARE(s->txtFactor->text(), QStringLiteral("0.85"));

        // Removing the selected rooms; the totals follow.
        s->tblRooms->selectRow(0);
        s->removeSelected();
        QCOMPARE(s->document().rooms.size(), std::size_t{1});
        QCOMPARE(s->table().totals().rooms, 1);
        QCOMPARE(cell(*s, 1, Column::CoolingLoad), cell(*s, 0, Column::CoolingLoad));
    }

    void theSummaryAsksToSaveItsChangesWhenClosedAndAFailedSaveKeepsThem() {
        Building b;
        GuiProgram p(kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({b.path(QStringLiteral("a.rcf"))});
        auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
        // Cancel: the window stays; the program does not close either.
        p.messages.answers = {MessageAnswer::Cancel};
        QVERIFY(!sub->close());
        p.messages.answers = {MessageAnswer::Cancel};
        QVERIFY(!p.window->close());
        QCOMPARE(p.window->summaries().size(), std::size_t{1});
        // Yes, into a folder that does not exist: one warning, nothing lost.
        p.messages.answers = {MessageAnswer::Yes};
        p.dialogs.saveAs = b.path(QStringLiteral("нет папки/здание.rcs"));
        QVERIFY(!sub->close());
        QVERIFY(s->isDirty());
        QVERIFY(s->path().isEmpty());
        QCOMPARE(p.messages.shown.size(), 4);
        QVERIFY(p.messages.shown[3].contains(QStringLiteral("здание.rcs")));
        // No: the window closes without a file.
        p.messages.answers = {MessageAnswer::No};
        QVERIFY(sub->close());
        QTRY_COMPARE(p.window->summaries().size(), std::size_t{0});
        QVERIFY(!QFile::exists(b.path(QStringLiteral("нет папки/здание.rcs"))));
    }

    void roomsStayCurrentWithTheirFilesAndTheUnitSystem() {
        Building b;
        GuiProgram p(kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({b.path(QStringLiteral("a.rcf")), b.path(QStringLiteral("нет.rcf"))});
        const QString office = cell(*s, 0, Column::CoolingLoad);
        const QString withWarnings = [&] {
            shell::SummaryWindow* other = p.window->newSummary();
            other->addFiles({b.path(QStringLiteral("b.rcf"))});
            return cell(*other, 0, Column::CoolingLoad);
        }();
        QVERIFY(office != withWarnings);
        QVERIFY(cell(*s, 2, Column::Label).contains(QStringLiteral("неполные")));

        // Replaced on disk by another program (an atomic save): the row follows.
        b.replace(QStringLiteral("a.rcf"), b.path(QStringLiteral("b.rcf")));
        QTRY_COMPARE(cell(*s, 0, Column::CoolingLoad), withWarnings);
        // A missing room that appears is read.
        QFile::copy(kExamples + QStringLiteral("/office.rcf"), b.path(QStringLiteral("нет.rcf")));
        QTRY_COMPARE(cell(*s, 1, Column::CoolingLoad), office);
        QCOMPARE(cell(*s, 2, Column::Label), QStringLiteral("Итого"));

        // The unit system of the program.
        p.window->setUnits(1);
        QCOMPARE(s->table().unitSystem(), 1);
        QVERIFY(s->model()
                    .headerData(col(Column::CoolingLoad), Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .contains(QStringLiteral("BTU")));
        p.window->setUnits(0);

        // After a reference editor every room runs again (here the "editor"
        // takes a room's file away, and the next time brings it back, which
        // the summary tells at once).
        const QString room = b.path(QStringLiteral("нет.rcf"));
        const QString away = b.path(QStringLiteral("x"));
        p.window->setEditorCommand(shell::Editor::City, [&] {
            QVERIFY(QFile::exists(room) ? QFile::rename(room, away) : QFile::rename(away, room));
        });
        p.window->actions().edit[2]->trigger();
        QVERIFY(cell(*s, 2, Column::Label).contains(QStringLiteral("неполные")));
        p.window->actions().edit[2]->trigger();
        QCOMPARE(cell(*s, 1, Column::CoolingLoad), office);

        // A room opened from the summary (a double click), changed and saved
        // in the main window: its row is run at once.
        s->openRoomAt(1);
        QCOMPARE(p.state.CurrentFileName,
                 views::str(QDir::toNativeSeparators(b.path(QStringLiteral("нет.rcf")))));
        QVERIFY(isActive(p, p.views().results));
        p.state.Record.People += 10;
        p.state.IsDirty = true;
        p.window->files().fileSave();
        QVERIFY(cell(*s, 1, Column::CoolingLoad) != office);
    }

    void unreadableRoomsStayWithTheirReasonAndTheFileIsNotTouched() {
        Building b;
        QFile bad(b.path(QStringLiteral("битый.rcf")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a project");
        bad.close();
        const QString file = b.path(QStringLiteral("здание.rcs"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Brumalo summary 1\nfactor\t0.9\nroom\tОфис\ta.rcf\n"
                               "room\tБитый\tбитый.rcf\nroom\tНет\tнет.rcf\nчто-то ещё\n")
                    .toUtf8());
        f.close();
        const QByteArray before = bytesOf(file);
        GuiProgram p(kDb);
        shell::SummaryWindow* s = p.window->openSummary(file);
        QVERIFY(s != nullptr);
        // The line not understood is told with its number, once.
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("строка 6")));
        QCOMPARE(s->model().rowCount(), 4);
        QVERIFY(!cell(*s, 1, Column::Note).isEmpty());
        QVERIFY(cell(*s, 2, Column::Note).contains(QStringLiteral("нет.rcf")));
        QCOMPARE(cell(*s, 3, Column::Label),
                 QStringLiteral("Итого (неполные: нет 2 из 3 помещений)"));
        QVERIFY(s->lblSystemLoad->text().contains(QStringLiteral("нет 2 из 3 помещений")));
        // A room that cannot be found says so instead of opening.
        s->openRoomAt(2);
        QCOMPARE(p.messages.shown.size(), 2);
        QCOMPARE(p.state.CurrentFileName, std::string(model::UntitledName));
        QVERIFY(!s->isDirty());
        QCOMPARE(bytesOf(file), before);
        // Saved, the line not understood is kept.
        s->setFactorText(QStringLiteral("0.8"));
        QVERIFY(s->save());
        QVERIFY(bytesOf(file).contains(QStringLiteral("что-то ещё\n").toUtf8()));
        QVERIFY(bytesOf(file).contains("factor\t0.8\n"));

        // A file that is not a summary: a warning, no window.
        QVERIFY(p.window->openSummary(b.path(QStringLiteral("битый.rcf"))) == nullptr);
        QCOMPARE(p.messages.shown.size(), 3);
        QTRY_COMPARE(p.window->summaries().size(), std::size_t{1});
    }

    void theWarningsAreShownAndTheTableIsExported() {
        Building b;
        GuiProgram p(kDb);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({b.path(QStringLiteral("a.rcf")), b.path(QStringLiteral("b.rcf"))});
        s->showWarningsAt(0); // none
        QCOMPARE(p.messages.shown.size(), 0);
        s->showWarningsAt(1);
        QCOMPARE(p.messages.shown.size(), 1);
        QCOMPARE(p.messages.shown[0].count(QStringLiteral("\n• ")),
                 cell(*s, 1, Column::Warnings).toInt());
        QVERIFY(
            p.messages.shown[0].contains(QString::fromStdString(s->table().rows()[1].warnings[0])));

        // The exports in the order shown (sorted by the cooling load, descending).
        s->tblRooms->sortByColumn(col(Column::CoolingLoad), Qt::DescendingOrder);
        p.dialogs.saveAs = b.path(QStringLiteral("сводка.csv"));
        s->exportCsv();
        QCOMPARE(p.dialogs.suffixes.back(), QStringLiteral("csv"));
        const QByteArray csv = bytesOf(b.path(QStringLiteral("сводка.csv")));
        QCOMPARE(csv,
                 QByteArray::fromStdString(summary::summaryCsv(s->table(), s->model().order())));
        QVERIFY(csv.indexOf("\r\nb;") < csv.indexOf("\r\na;"));
        p.dialogs.saveAs = b.path(QStringLiteral("сводка.xlsx"));
        s->exportXlsx();
        QVERIFY(bytesOf(b.path(QStringLiteral("сводка.xlsx"))).startsWith("PK"));
        // Cancelled: nothing written; a folder that does not exist: a warning.
        p.dialogs.saveAs.reset();
        s->exportXlsx();
        QVERIFY(!s->exportTo(b.path(QStringLiteral("нет папки/с.xlsx")), true));
        QCOMPARE(p.messages.shown.size(), 2);
    }

    void aSummaryOpensFromTheRecentFilesOrDroppedBesideTheProject() {
        Building b;
        const QString file = b.path(QStringLiteral("здание.rcs"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Brumalo summary 1\nroom\ta\ta.rcf\n");
        f.close();
        GuiProgram p(kDb);
        p.state.IsDirty = true; // the project open in the main window stays as it is
        p.window->openRecent(QDir::toNativeSeparators(file));
        QCOMPARE(p.window->summaries().size(), std::size_t{1});
        p.window->openDropped(QDir::toNativeSeparators(file));
        QCOMPARE(p.window->summaries().size(), std::size_t{1});
        QVERIFY(p.messages.shown.isEmpty());
        QVERIFY(p.state.IsDirty);
        QCOMPARE(p.window->summaries()[0]->table().totals().missing, 0);
        // F1 in the summary: its own help page.
        p.window->actions().contextHelp->trigger();
        QVERIFY(p.help.pages.back().endsWith(QStringLiteral("summary.html")));
    }

    // In a main window 1024 px wide every command button keeps the width its
    // text needs (they take more rows where one does not hold them), and
    // 1280 px wide no heading of the table is narrower than its longest word
    // (in the bold of the headings over a selected row).
    void theButtonsAndTheHeadingsFitTheWindow() {
        Building b;
        GuiProgram p(kDb);
        p.window->showNormal(); // it opens maximised
        p.window->resize(1024, 768);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({b.path(QStringLiteral("a.rcf")), b.path(QStringLiteral("b.rcf"))});
        QWidget* area = p.window->mdiArea()->viewport();
        // The buttons cut: narrower than their text, or not all in sight.
        const auto buttonsFit = [s, area] {
            QStringList cut;
            for (QAbstractButton* button : s->findChildren<QAbstractButton*>())
                if (button->objectName().startsWith(QStringLiteral("cmd")) &&
                    (button->width() < button->sizeHint().width() ||
                     !area->rect().contains(QRect(button->mapTo(area, QPoint()), button->size()))))
                    cut << button->objectName();
            return cut;
        };
        for (const int width : {1024, 800, 1280}) {
            p.window->resize(width, 768);
            QTRY_COMPARE(s->parentWidget()->width(), area->width());
            QTRY_VERIFY2(buttonsFit().isEmpty(), qPrintable(buttonsFit().join(QLatin1Char(' '))));
        }
        // At 1280 px the rooms' commands follow the list's on its row, the
        // document's below; at 1440 px all are one row.
        QTRY_COMPARE(s->cmdChange->y(), s->cmdAddFiles->y());
        QVERIFY(s->cmdClose->y() > s->cmdAddFiles->y());
        p.window->resize(1440, 768);
        QTRY_COMPARE(s->cmdClose->y(), s->cmdAddFiles->y());
        p.window->resize(1280, 768);
        QTRY_COMPARE(s->parentWidget()->width(), area->width());

        s->tblRooms->selectRow(0);
        QHeaderView* header = s->tblRooms->horizontalHeader();
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int margin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < header->count(); ++c) {
            const QString heading =
                s->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            int longest = 0;
            for (const QString& word :
                 heading.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                longest = std::max(longest, metrics.horizontalAdvance(word));
            QVERIFY2(
                header->sectionSize(c) >= longest + margin,
                qPrintable(
                    heading +
                    QStringLiteral(": %1 < %2").arg(header->sectionSize(c)).arg(longest + margin)));
        }
    }

    void thePrintCommandsPrintTheRoomsInTheOrderShown() {
        Building b;
        GuiProgram p(kDb, 0, makeProgramFolder(freshProgramFolder()), true);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({b.path(QStringLiteral("a.rcf")), b.path(QStringLiteral("b.rcf"))});
        s->tblRooms->sortByColumn(col(Column::CoolingLoad), Qt::DescendingOrder);
        QVERIFY(s->cmdPrint->isEnabled() && s->cmdPreview->isEnabled());
        s->cmdPrint->click();
        QCOMPARE(p.recording.runs, 1);
        QCOMPARE(p.recording.destination, services::ReportDestination::Printer);
        QVERIFY(p.recording.reportFile.endsWith(QStringLiteral("brumalosum.rpt")));
        QVERIFY(p.recording.summary.has_value());
        QCOMPARE(p.recording.summary->rows.size(), std::size_t{2});
        QCOMPARE(p.recording.summary->rows[0].label, std::string("b"));
        // The PDF of a summary not saved yet is proposed as "Без имени.pdf".
        p.dialogs.saveAs = b.path(QStringLiteral("сводка.pdf"));
        s->findChild<QAction*>(QStringLiteral("mnuExportPdf"))->trigger();
        QCOMPARE(p.recording.runs, 2);
        QCOMPARE(p.recording.destination, services::ReportDestination::Pdf);
        QVERIFY(p.dialogs.initials.back().endsWith(QStringLiteral("Без имени.pdf")));
        // The room's report still prints with its own template.
        p.window->reports().PrintReport();
        QVERIFY(p.recording.reportFile.endsWith(QStringLiteral("brumaloprnr.rpt")));
    }
};

QTEST_MAIN(SummaryWindowTest)
#include "summary_window_test.moc"
