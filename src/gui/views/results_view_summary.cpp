// The load chart and the equipment size of the results view, beside or
// under its tables: both read the category cells as shown, so they follow every
// calculation, a unit switch and the texts of the print record alike.
#include "calc/load_summary.h"
#include "views/load_chart_view.h"
#include "views/results_view.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace brumalo::views {

void ResultsView::buildSummary() {
    auto* panel = new QWidget(this);
    m_summary = panel;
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
}

void ResultsView::showSummary(const calc::ResultTable& shown,
                              const std::optional<calc::EquipmentSize>& size) {
    picLoadChart->setChart(calc::categoryChart(shown));
    lblEquipmentLoad->setText(size ? qs(size->loadText()) : QString());
    lblEquipmentChoice->setText(size ? qs(size->choiceText()) : QString());
}

} // namespace brumalo::views
