/*
 * A window that lists every calculation row with its shown value, and shows the chosen row's trail
 * as HTML from `report::traceHtml`. The constructor creates one list item per row, so list
 * position k always stands for row k. `refresh` rewrites the texts and colours from the referenced
 * trace, which must outlive the window. Choosing a row by hand or through `showRow` ends in
 * `showTrail`.
 */
#include "views/trace_window.h"

#include "report/trace_html.h"
#include "views/view_context.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace brumalo::views {

TraceWindow::TraceWindow(const calc::Trace& trace, QWidget* parent)
    : QWidget(parent, Qt::Window), m_trace(trace) {
    setObjectName(QStringLiteral("frmTrace"));
    setWindowTitle(QStringLiteral("Подробный расчёт"));
    lstRows = new QListWidget;
    lstRows->setObjectName(QStringLiteral("lstRows"));
    txtTrace = new QTextBrowser;
    txtTrace->setObjectName(QStringLiteral("txtTrace"));
    // Clicking a link in the trail does not navigate away from it.
    txtTrace->setOpenLinks(false);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(lstRows);
    split->addWidget(txtTrace);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({280, 700});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // Items exist before `refresh`, which addresses each one with `item(k)`.
    for (int k = 0; k < calc::kRowCount; ++k)
        lstRows->addItem(QString());
    refresh();
    // The current row is set before the signal is connected; the trail for row 0 is already shown
    // by `refresh`.
    lstRows->setCurrentRow(0);
    connect(lstRows, &QListWidget::currentRowChanged, this, [this] { showTrail(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    resize(980, 640);
}

TraceWindow::~TraceWindow() {
    // The list may still report a change while it is taken apart.
    disconnect(lstRows, nullptr, this, nullptr);
}

void TraceWindow::showRow(calc::Row row) {
    lstRows->setCurrentRow(static_cast<int>(row));
    // Called explicitly because `currentRowChanged` does not fire when the row is already current.
    showTrail();
}

calc::Row TraceWindow::row() const {
    const int k = lstRows->currentRow();
    // No current row (-1) is read as row 0.
    return static_cast<calc::Row>(k < 0 ? 0 : k);
}

void TraceWindow::refresh() {
    for (int k = 0; k < calc::kRowCount; ++k) {
        const auto row = static_cast<calc::Row>(k);
        const std::string& value = m_trace.of(row).shown;
        QListWidgetItem* item = lstRows->item(k);
        // An unused row shows only its caption; a used one shows "caption: value".
        item->setText(value.empty()
                          ? qs(calc::rowCaption(row))
                          : QStringLiteral("%1: %2").arg(qs(calc::rowCaption(row)), qs(value)));
        // The rows the project does not use, greyed.
        item->setForeground(value.empty() ? palette().color(QPalette::Disabled, QPalette::Text)
                                          : palette().color(QPalette::Active, QPalette::Text));
    }
    showTrail();
}

void TraceWindow::showTrail() {
    txtTrace->setHtml(report::traceHtml(m_trace, row()));
}

} // namespace brumalo::views
