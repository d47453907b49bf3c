#pragma once
// The window "Подробный расчёт": the audit trail of the results. The rows of
// both tables are listed on the left with their values; the trail of the
// chosen row, figure by figure, is on the right. The window shows the trace
// of the results view's last calculation and follows it; while the window is
// open every edit of the project recalculates (ResultsView), so it always
// shows the project as it is now.

#include "calc/trace.h"

#include <QWidget>

class QListWidget;
class QPushButton;
class QTextBrowser;

namespace brumalo::views {

class TraceWindow final : public QWidget {
    Q_OBJECT
public:
    TraceWindow(const calc::Trace& trace, QWidget* parent = nullptr);
    ~TraceWindow() override;

    // Chooses a row and shows its trail.
    void showRow(calc::Row row);
    // The trace has changed: the values and the chosen row's trail anew.
    void refresh();
    [[nodiscard]] calc::Row row() const;

    QListWidget* lstRows;
    QTextBrowser* txtTrace;
    QPushButton* cmdClose;

private:
    void showTrail();

    const calc::Trace& m_trace;
};

} // namespace brumalo::views
