// The views in windows of the usual small screens: every control can be
// reached by scrolling downwards only and shows its text whole; a list
// whose chosen entry is cut names it in its tooltip; the results view puts
// its chart and the air-conditioner size where they fit.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "views/fenestration_view.h"
#include "views/load_chart_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>

using namespace brumalo;

namespace {

// Names as long as the project record holds them (20, 25 and 30 characters).
std::string makeLongNamesDatabase(const QTemporaryDir& dir) {
    using refdb::createTableSql;
    using refdb::schemaOf;
    using refdb::TableKind;
    return test::buildDatabase(
        (dir.path() + QStringLiteral("/long.mdb")).toStdString(),
        {createTableSql(schemaOf(TableKind::Isol)),
         "INSERT INTO isol VALUES ('Пенополиуретан ППУ-6', 50, 0.03), ('Минвата', 50, 0.04)",
         createTableSql(schemaOf(TableKind::Fen)),
         "INSERT INTO fen VALUES ('Дерево двойное раздельное', 2.3, 0.62), ('Окно', 2.8, 0.6)",
         createTableSql(schemaOf(TableKind::City)),
         "INSERT INTO city VALUES ('Александровск-Сахалинский (о)', 51, 21, 76)"});
}

// Every list of the view shows its longest entry (the longest, not the
// last: a list with the entry "(нет)" chosen would hide its panel).
void chooseLongestEntries(QWidget* view) {
    for (QComboBox* list : view->findChildren<QComboBox*>()) {
        int longest = 0;
        for (int k = 1; k < list->count(); ++k)
            if (list->itemText(k).size() > list->itemText(longest).size())
                longest = k;
        list->setCurrentIndex(longest);
    }
}

QScrollArea* scrollAreaOf(QWidget* view) {
    return qobject_cast<QScrollArea*>(view->parentWidget()->parentWidget());
}

QRect rectIn(QWidget* w, QWidget* view) {
    return {w->mapTo(view, QPoint(0, 0)), w->size()};
}

// The widgets of `view` that the user cannot reach or read, each with why.
QStringList faults(QWidget* view) {
    QStringList out;
    QScrollArea* scroll = scrollAreaOf(view);
    if (scroll->horizontalScrollBar()->maximum() > 0)
        out << QStringLiteral("horizontal scrolling");
    const int reachable = scroll->viewport()->height() + scroll->verticalScrollBar()->maximum();
    if (view->height() > reachable)
        out << QStringLiteral("view %1 high, %2 reachable").arg(view->height()).arg(reachable);
    const QRect area(0, 0, scroll->viewport()->width(), view->height());
    for (QWidget* w : view->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(view) || w->isWindow())
            continue;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        const QRect r = rectIn(w, view);
        if (!area.contains(r))
            out << QStringLiteral("%1 at (%2, %3) %4×%5 outside %6×%7")
                       .arg(name)
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(area.width())
                       .arg(area.height());
        // Squeezed below the size it needs, a text is cut.
        const QSize need = w->minimumSizeHint();
        if (need.isValid() && (w->width() < need.width() || w->height() < need.height()))
            out << QStringLiteral("%1 squeezed to %2×%3, needs %4×%5")
                       .arg(name)
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
    }
    return out;
}

// Whether the list's chosen entry fits its text area uncut.
bool showsWhole(const QComboBox* list) {
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    opt.currentText = list->currentText();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                      QStyle::SC_ComboBoxEditField, list);
    return list->fontMetrics().horizontalAdvance(list->currentText()) <= field.width();
}

} // namespace

class ViewFitTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

private slots:
    void initTestCase() { m_db = makeLongNamesDatabase(m_dir); }

    void everyControlIsReachableAndWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024×768") << QSize(1024, 768);
        QTest::newRow("1280×800") << QSize(1280, 800);
    }
    void everyControlIsReachableAndWhole() {
        QFETCH(QSize, size);
        GuiProgram p(m_db);
        auto& v = p.views();
        for (QWidget* view :
             {static_cast<QWidget*>(v.structure), static_cast<QWidget*>(v.fenestration),
              static_cast<QWidget*>(v.regime)})
            chooseLongestEntries(view);
        v.structure->cboRoomLayout->setCurrentIndex(1); // the L: walls 5 and 6 shown
        v.regime->cboCityName->setCurrentIndex(0);      // the default: the hemisphere shown
        p.window->showNormal();                         // it opens maximised
        p.window->resize(size);
        for (QWidget* view :
             {static_cast<QWidget*>(v.structure), static_cast<QWidget*>(v.fenestration),
              static_cast<QWidget*>(v.regime), static_cast<QWidget*>(v.results)}) {
            p.window->activate(view);
            QTRY_VERIFY2(faults(view).isEmpty(),
                         qPrintable(view->objectName() + QStringLiteral(": ") +
                                    faults(view).join(QStringLiteral("; "))));
            for (QComboBox* list : view->findChildren<QComboBox*>()) {
                if (!list->isVisibleTo(view))
                    continue;
                QVERIFY2(!list->currentText().isEmpty(), qPrintable(list->objectName()));
                QTRY_VERIFY2(
                    showsWhole(list) || list->toolTip() == list->currentText(),
                    qPrintable(list->objectName() + QStringLiteral(": ") + list->currentText()));
            }
        }
        // The results view's chart and size are shown, whichever way they stand.
        auto* r = v.results;
        QVERIFY(r->picLoadChart->isVisibleTo(r) && r->lblEquipmentLoad->isVisibleTo(r));
        QVERIFY(!r->lblEquipmentLoad->text().isEmpty());
        const auto chartClearOfTables = [r] {
            const QRect chart = rectIn(r->picLoadChart, r);
            const QRect table = rectIn(r->shareCell(calc::Row::CoolingLoad), r);
            return r->summaryBeside() ? chart.left() > table.right() : chart.top() > table.bottom();
        };
        QTRY_VERIFY(chartClearOfTables());
    }

    void theChartMovesUnderTheTablesInANarrowWindow() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        p.window->activate(r);
        p.window->showNormal(); // it opens maximised
        p.window->resize(p.window->naturalSize());
        QTRY_VERIFY(r->summaryBeside());
        QTRY_VERIFY(rectIn(r->picLoadChart, r).left() >
                    rectIn(r->shareCell(calc::Row::CoolingLoad), r).right());
        p.window->resize(800, 600);
        QTRY_VERIFY(!r->summaryBeside());
        QTRY_VERIFY(rectIn(r->picLoadChart, r).top() >
                    rectIn(r->shareCell(calc::Row::CoolingLoad), r).bottom());
        QTRY_COMPARE(scrollAreaOf(r)->horizontalScrollBar()->maximum(), 0);
        p.window->resize(p.window->naturalSize()); // and back beside them
        QTRY_VERIFY(r->summaryBeside());
    }

    void aCutListNamesItsEntryInItsTooltipAndOpensWide() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        p.window->activate(s);
        QComboBox* list = s->cboIsolName[1];
        list->setCurrentIndex(list->findText(t("Пенополиуретан ППУ-6")));
        list->resize(list->minimumSizeHint()); // as narrow as it goes
        QVERIFY(!showsWhole(list));
        QCOMPARE(list->toolTip(), t("Пенополиуретан ППУ-6"));
        list->resize(list->sizeHint()); // the room it asks for
        QVERIFY(showsWhole(list));
        QVERIFY(list->toolTip().isEmpty());
        // Narrow, the opened list still shows every entry whole.
        list->resize(list->minimumSizeHint());
        list->showPopup();
        QTRY_VERIFY(list->view()->width() >= list->view()->sizeHintForColumn(0));
        list->hidePopup();
    }

    void thePreviewTakesMostOfTheScreen() {
        GuiProgram p(m_db);
        QPrintPreviewDialog preview(&p.printer, p.window.get());
        report::fitPreview(preview, p.window.get());
        const QRect area = p.window->screen()->availableGeometry();
        QVERIFY(preview.width() >= area.width() * 8 / 10);
        QVERIFY(preview.height() >= area.height() * 8 / 10);
        QVERIFY(area.contains(preview.geometry()));
    }
};

QTEST_MAIN(ViewFitTest)
#include "view_fit_test.moc"
