// The results view's audit: the trail window, the warnings panel and the
// way from a warning to its input.
#include "services/drawn_icon.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"
#include "views/trace_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace brumalo::views {

void ResultsView::buildAuditPanel() {
    cmdTrace = new QPushButton(QStringLiteral("Подробный расчёт…"), this);
    cmdTrace->setObjectName(QStringLiteral("cmdTrace"));
    cmdTrace->setToolTip(QStringLiteral("Как получена каждая цифра таблиц: исходные данные, "
                                        "промежуточные величины и формулы"));
    chkTraceReport = new QCheckBox(QStringLiteral("Подробный расчёт в отчёте"), this);
    chkTraceReport->setObjectName(QStringLiteral("chkTraceReport"));
    auto* lblWarnings = new QLabel(QStringLiteral("Предупреждения об исходных данных:"), this);
    lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
    QFont bold = lblWarnings->font();
    bold.setBold(true);
    lblWarnings->setFont(bold);
    lstWarnings = new QListWidget(this);
    lstWarnings->setObjectName(QStringLiteral("lstWarnings"));
    lstWarnings->setWordWrap(true);
    lstWarnings->setMinimumHeight(lstWarnings->fontMetrics().lineSpacing() * 6);
    lstWarnings->setToolTip(QStringLiteral("Щелчок по предупреждению ведёт к исходным данным"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTrace);
    buttons->addWidget(chkTraceReport);
    buttons->addStretch(1);
    // Under the tables and the chart (arrange() places it); the list takes
    // the height the window has to spare.
    m_audit = new QWidget(this);
    m_audit->setObjectName(QStringLiteral("picAudit"));
    auto* panel = new QVBoxLayout(m_audit);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(buttons);
    panel->addWidget(lblWarnings);
    panel->addWidget(lstWarnings);
    arrange(true);

    connect(cmdTrace, &QPushButton::clicked, this,
            [this] { openTrail(m_trailWindow ? m_trailWindow->row() : calc::Row::Wall1); });
    auto leadTo = [this](QListWidgetItem* item) {
        const int k = lstWarnings->row(item);
        if (k >= 0 && static_cast<std::size_t>(k) < warnings().size())
            m_ctx.handle([&] { goToInput(warnings()[static_cast<std::size_t>(k)].target); });
    };
    connect(lstWarnings, &QListWidget::itemClicked, this, leadTo);
    connect(lstWarnings, &QListWidget::itemActivated, this, leadTo);

    // A double click on a row's value or share opens its trail.
    for (int r = 0; r < calc::kRowCount; ++r) {
        for (QLabel* cell :
             {m_value[static_cast<std::size_t>(r)], m_share[static_cast<std::size_t>(r)]}) {
            cell->installEventFilter(this);
            cell->setToolTip(QStringLiteral("Двойной щелчок — подробный расчёт строки"));
        }
    }
    showAudit();

    // While the trail window is open every edit of the project recalculates
    // it, once per edit however many fields the edit writes (a length and
    // its copy): the trail never shows figures of an earlier state.
    m_followEdits = new QTimer(this);
    m_followEdits->setSingleShot(true);
    m_followEdits->setInterval(0);
    connect(m_followEdits, &QTimer::timeout, this, [this] {
        if (m_trailWindow && m_trailWindow->isVisible())
            (void)calculate(m_ctx, m_views); // a failure shows in the trail: its rows stay empty
    });
    m_ctx.projectChanged = [this] {
        if (m_trailWindow && m_trailWindow->isVisible())
            m_followEdits->start();
    };
}

ResultsView::~ResultsView() {
    m_ctx.projectChanged = nullptr;
    // The trail window reads the trace, and the warnings' handler the
    // warnings: both go before the members they use.
    disconnect(lstWarnings, nullptr, this, nullptr);
    delete m_trailWindow;
    if (m_views.trace == &m_trace)
        m_views.trace = nullptr;
}

bool ResultsView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int r = 0; r < calc::kRowCount; ++r) {
            const auto k = static_cast<std::size_t>(r);
            if (watched == m_value[k] || watched == m_share[k]) {
                openTrail(static_cast<calc::Row>(r));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ResultsView::openTrail(calc::Row row) {
    if (!m_trailWindow)
        m_trailWindow = new TraceWindow(m_trace, this);
    m_trailWindow->showRow(row);
    m_trailWindow->show();
    m_trailWindow->raise();
    m_trailWindow->activateWindow();
}

void ResultsView::showAudit() {
    // The warnings of the input the table was calculated from.
    lstWarnings->clear();
    const QIcon warning = services::warningIcon();
    for (const calc::InputWarning& w : warnings()) {
        auto* item = new QListWidgetItem(qs(w.text), lstWarnings);
        item->setIcon(warning);
    }
    if (warnings().empty()) {
        auto* item = new QListWidgetItem(QStringLiteral("Замечаний нет."), lstWarnings);
        item->setFlags(Qt::NoItemFlags);
    }
    if (m_trailWindow)
        m_trailWindow->refresh();
}

void ResultsView::goToInput(const calc::WarningTarget& target) {
    if (!goTo)
        return;
    if (!target.control.empty()) {
        const QString name = controlName(std::string(target.control).c_str(), target.index);
        for (QWidget* view :
             {static_cast<QWidget*>(m_views.structure), static_cast<QWidget*>(m_views.fenestration),
              static_cast<QWidget*>(m_views.regime)}) {
            QWidget* control = view->findChild<QWidget*>(name);
            if (!control)
                continue;
            if (control->isVisibleTo(view)) {
                goTo(view, control);
                return;
            }
            break; // hidden now: the row's drill-down knows where to go instead
        }
    }
    if (target.row)
        drillTo(*target.row);
}

} // namespace brumalo::views
