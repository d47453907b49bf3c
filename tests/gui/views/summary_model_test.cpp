// The room summary's table model: the core table's texts cell for cell, the
// totals row always last, sorting that keeps it so, the label edited in
// place, and a room without figures told by its reason.
#include "model/errors.h"
#include "refdb/ref_table.h"
#include "summary/summary_table.h"
#include "summary_fixture.h"
#include "views/summary_model.h"
#include "views/view_context.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <QTest>

using namespace brumalo;
using namespace summary_fixture;
using summary::Column;

namespace {

// Converts a Column to the model's column index.
int col(Column c) {
    return static_cast<int>(c);
}

} // namespace

class SummaryModelTest : public QObject {
    Q_OBJECT

    refdb::RefTables m_tables;

    // Each slot takes a fresh table from the fixture, so edits and sorts in one slot never reach
    // another.
    summary::SummaryTable filled() { return summary_fixture::filledSummary(m_tables); }

    // The labels down the view, the totals' caption last.
    static QStringList labels(const views::SummaryModel& model) {
        // The labels are read in view order, so after a sort they show the sorted rooms.
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, col(Column::Label)).data().toString();
        return out;
    }

private slots:
    // loadAll returns its errors, and an empty result means every reference table loaded from kDb.
    void initTestCase() { QVERIFY(m_tables.loadAll(kDb).empty()); }

    void everyCellIsTheCoreTablesTextAndTheTotalsComeLast() {
        // Headings in short lines: after a slash between words, else packed by words.
        QCOMPARE(views::SummaryModel::headerLines(QStringLiteral("Вентиляция/инфильтрация (Вт)")),
                 QStringLiteral("Вентиляция/\nинфильтрация\n(Вт)"));
        QCOMPARE(views::SummaryModel::headerLines(QStringLiteral("Нагрузка на площадь (Вт/м²)")),
                 QStringLiteral("Нагрузка на\nплощадь\n(Вт/м²)"));
        QCOMPARE(views::SummaryModel::headerLines(QStringLiteral("Ограждения (разн. темп.) (Вт)")),
                 QStringLiteral("Ограждения\n(разн. темп.)\n(Вт)"));
        QCOMPARE(views::SummaryModel::headerLines(QStringLiteral("Предупреждения")),
                 QStringLiteral("Предупреждения"));
        summary::SummaryTable table = filled();
        // The filled table has three rooms, so the model shows four rows with the totals fourth.
        views::SummaryModel model(table);
        // The tester watches the model for the whole slot and fails the test on any broken model
        // rule.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), summary::kColumnCount);
        for (int c = 0; c < model.columnCount(); ++c) {
            const Column column = summary::columns()[static_cast<std::size_t>(c)].column;
            QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     views::SummaryModel::headerLines(views::qs(summary::headingOf(column, 0))));
            // Every room cell must be the core table's own text, with no reformatting in the
            // model.
            for (int r = 0; r < 3; ++r)
                QCOMPARE(model.index(r, c).data().toString(),
                         views::qs(table.rows()[static_cast<std::size_t>(r)].text(column)));
            QCOMPARE(model.index(3, c).data().toString(), views::qs(table.totals().text(column)));
        }
        // The totals row is bold and has a caption in its first column.
        QVERIFY(model.index(3, 0).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!model.index(3, 0).data().toString().isEmpty());
        QCOMPARE(model.index(0, col(Column::CoolingLoad)).data().toString(),
                 QStringLiteral("7526.1"));
        // The numbers are right-aligned.
        QVERIFY(model.index(0, col(Column::CoolingLoad)).data(Qt::TextAlignmentRole).toInt() &
                Qt::AlignRight);

        // The missing room: its reason on every cell, and the totals say they
        // leave it out.
        const QString reason = views::qs(table.rows()[2].failure->reason);
        // The room whose file is missing gives its reason as the tooltip. The totals tooltip then
        // counts the rooms it leaves out: 1 of 3.
        QVERIFY(reason.contains(QStringLiteral("нет такого.rcf")));
        QCOMPARE(model.index(2, col(Column::City)).data(Qt::ToolTipRole).toString(), reason);
        QVERIFY(model.index(3, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("нет 1 из 3")));
    }

    void sortingOrdersTheRoomsAndKeepsTheTotalsLast() {
        summary::SummaryTable table = filled();
        views::SummaryModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString totals = model.index(3, 0).data().toString();
        // Sorting by cooling load, descending, puts "Офис с замечаниями" first, which is table row
        // 1. The room without figures sorts after both, and the totals row stays last.
        model.sort(col(Column::CoolingLoad), Qt::DescendingOrder);
        QCOMPARE(labels(model),
                 (QStringList{QStringLiteral("Офис с замечаниями"), QStringLiteral("Офис"),
                              QStringLiteral("Нет"), totals}));
        QCOMPARE(model.tableRow(0), std::optional<std::size_t>(1));
        // The totals row has no table row, so tableRow gives nullopt.
        QCOMPARE(model.tableRow(3), std::nullopt);
        model.sort(col(Column::CoolingLoad), Qt::AscendingOrder);
        QCOMPARE(labels(model),
                 (QStringList{QStringLiteral("Офис"), QStringLiteral("Офис с замечаниями"),
                              QStringLiteral("Нет"), totals}));
        // The summary's own order is not changed by a sort.
        QCOMPARE(views::qs(table.rows()[0].label), QStringLiteral("Офис"));
        // After a refresh, view row 1 still maps to table row 1.
        model.refresh();
        QCOMPARE(model.tableRow(1), std::optional<std::size_t>(1));
    }

    void onlyARoomsLabelIsEditedAndTheEditReachesItsRoom() {
        summary::SummaryTable table = filled();
        views::SummaryModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // After the descending sort, view row 0 is table row 1. The edit must reach
        // table.rows()[1], and the signal must carry that table index, not the view row.
        model.sort(col(Column::CoolingLoad), Qt::DescendingOrder);
        QSignalSpy edited(&model, &views::SummaryModel::labelEdited);
        const QModelIndex label = model.index(0, col(Column::Label));
        QVERIFY(model.flags(label) & Qt::ItemIsEditable);
        QVERIFY(model.setData(label, QStringLiteral("Переговорная 2.14"), Qt::EditRole));
        QCOMPARE(views::qs(table.rows()[1].label), QStringLiteral("Переговорная 2.14"));
        QCOMPARE(edited.size(), 1);
        // The totals row cannot be selected.
        QVERIFY(!(model.flags(model.index(3, col(Column::Label))) & Qt::ItemIsSelectable));
        QCOMPARE(edited[0][0].value<std::size_t>(), std::size_t{1});
        // The same text again returns false and sends no second signal.
        QVERIFY(!model.setData(label, QStringLiteral("Переговорная 2.14"), Qt::EditRole));
        QCOMPARE(edited.size(), 1); // the same text changes nothing

        // Value cells and the totals label are neither editable nor changed by setData.
        for (const QModelIndex& fixed :
             {model.index(0, col(Column::CoolingLoad)), model.index(3, col(Column::Label))}) {
            QVERIFY(!(model.flags(fixed) & Qt::ItemIsEditable));
            QVERIFY(!model.setData(fixed, QStringLiteral("1"), Qt::EditRole));
        }
        QCOMPARE(edited.size(), 1);
    }

    void aChangedTableIsShownAnew() {
        summary::SummaryTable table = filled();
        views::SummaryModel model(table);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The room without figures is removed and the model refreshed. The totals move to row 2,
        // and their tooltip is gone because every room has figures.
        table.removeRow(2);
        model.refresh();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2, 0).data().toString(), views::qs(table.totals().caption()));
        QVERIFY(model.index(2, 0).data(Qt::ToolTipRole).isNull()); // complete again
    }
};

QTEST_MAIN(SummaryModelTest)
#include "summary_model_test.moc"
