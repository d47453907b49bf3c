// The load chart and the equipment size of the results view, beside its
// tables: both read the category cells as shown, so they follow every
// calculation, a unit switch and the texts of the print record alike.
#include "calc/load_summary.h"
#include "views/load_chart_view.h"
#include "views/results_view.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace brumalo::views {

void ResultsView::buildSummary(QGridLayout* grid, int column, int rows) {
    grid->setColumnMinimumWidth(column - 1, 16);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picSummary"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    picLoadChart = new LoadChartView(panel);
    box->addWidget(picLoadChart);

    auto* frame = new QGroupBox(QStringLiteral("Подбор кондиционера"), panel);
    frame->setObjectName(QStringLiteral("fraEquipment"));
    auto* lines = new QVBoxLayout(frame);
    auto line = [&](const char* name) {
        auto* l = new QLabel(frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(l);
        return l;
    };
    lblEquipmentLoad = line("lblEquipmentLoad");
    lblEquipmentChoice = line("lblEquipmentChoice");
    frame->setMinimumWidth(picLoadChart->sizeHint().width());
    box->addWidget(frame);
    box->addStretch(1);
    grid->addWidget(panel, 0, column, rows, 1);
    // Columns share space in proportion to their stretch: this one, well
    // above the tables', takes most of a wider window.
    grid->setColumnStretch(column, 12);
}

void ResultsView::showSummary() {
    // The cells as shown: the results calculated last, or at the start the
    // texts of the print record.
    calc::ResultTable shown;
    for (int r = 0; r < calc::kRowCount; ++r) {
        const auto row = static_cast<calc::Row>(r);
        shown.value(row) = str(valueCell(row)->text());
        shown.share(row) = str(shareCell(row)->text());
    }
    shown.gainsHeading() = str(lblGain->text());
    shown.loadsHeading() = str(lblRL->text());
    picLoadChart->setChart(calc::categoryChart(shown));
    const std::optional<calc::EquipmentSize> size = calc::equipmentOf(shown);
    lblEquipmentLoad->setText(size ? qs(size->loadText()) : QString());
    lblEquipmentChoice->setText(size ? qs(size->choiceText()) : QString());
}

} // namespace brumalo::views
