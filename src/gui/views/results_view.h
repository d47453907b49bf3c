#pragma once
// The results view "Расчёт": the loads by source and by kind, each with its
// values and shares, and the customer and project notes.
//
// Data flow: each time the view becomes the active window the calculation
// runs and the cells show the result table; while the trail window is open,
// every edit of the project runs it too. Before every print, preview and PDF
// the view gives the report's value (the result table, the notes, the
// warnings, …), from which the current record of "totals" in the print
// database is written; at the start the cells show that record. A click on a
// source caption takes the user to the input that drives the row; holding a
// mouse button on a category caption sets its source captions bold.
//
// The load chart and the equipment size show the category cells as
// displayed, redrawn whenever the cells change. They stand beside the tables
// when the window is wide enough for both, and under them otherwise, so that
// a narrow window scrolls only downwards.

#include "calc/trace.h"
#include "calc/warnings.h"
#include "project/print_record.h"
#include "project/report_data.h"
#include "views/refresh.h"
#include "views/trace_window.h"
#include "views/view_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QGridLayout;
class QTimer;

namespace brumalo::views {

class LoadChartView;

// A caption that reports clicks and presses.
class CaptionLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A note of at most 255 characters; gaining the focus selects all.
class NoteEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;
    explicit NoteEdit(QWidget* parent = nullptr);
    // Runs when the focus leaves the note: its typing is one edit.
    std::function<void()> left;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void limit();
};

class ResultsView final : public QWidget {
    Q_OBJECT
public:
    ResultsView(ViewContext& ctx, Views& views, QWidget* parent = nullptr);
    ~ResultsView() override;

    // The print record of `path` opened and read. On failure one warning
    // box and no record: the view then works without one.
    struct OpenedPrintRecord {
        std::unique_ptr<project::PrintRecord> record;
        project::TotalsTexts texts;
    };
    [[nodiscard]] static OpenedPrintRecord openPrintRecord(ViewContext& ctx,
                                                           const std::string& path);
    // Takes the print record opened and shows its texts.
    void usePrintRecord(OpenedPrintRecord opened);
    [[nodiscard]] bool printRecordConnected() const { return m_print != nullptr; }
    // What the report shows of the results calculated last: the result
    // table, the notes, the file name, the warnings, the equipment size and
    // the trail when "Подробный расчёт в отчёте" is ticked.
    [[nodiscard]] project::ReportData reportData() const;
    // Writes the print record's texts of `report` into the print record;
    // throws on failure.
    void writePrintRecord(const project::ReportData& report);

    // The results view's part of the refresh: the notes (headings come with the table).
    void refreshNotes();
    // Shows the result table.
    void showResults();

    // Brings an input view to the front and gives `target` the focus.
    std::function<void(QWidget* view, QWidget* target)> goTo;

    // The caption, value and share cells of a row.
    [[nodiscard]] CaptionLabel* caption(calc::Row row) const {
        return m_caption[static_cast<std::size_t>(row)];
    }
    [[nodiscard]] QLabel* valueCell(calc::Row row) const {
        return m_value[static_cast<std::size_t>(row)];
    }
    [[nodiscard]] QLabel* shareCell(calc::Row row) const {
        return m_share[static_cast<std::size_t>(row)];
    }

    QLabel* lblGain;
    QLabel* lblRL;
    NoteEdit* txtCustomerInfo;
    NoteEdit* txtProjectInfo;
    // The load chart and the equipment size (results_view_summary.cpp).
    LoadChartView* picLoadChart = nullptr;
    QLabel* lblEquipmentLoad = nullptr;
    QLabel* lblEquipmentChoice = nullptr;

    // The audit of the results: the trail of every row ("Подробный расчёт",
    // also on a double click on a row's value or share) and the warnings on
    // suspicious input, each leading to its input.
    QPushButton* cmdTrace;
    QCheckBox* chkTraceReport; // the trail as an appendix of the report
    QListWidget* lstWarnings;
    [[nodiscard]] const calc::Trace& trace() const { return m_trace; }
    [[nodiscard]] const std::vector<calc::InputWarning>& warnings() const {
        return m_ctx.run.warnings;
    }
    // Opens the trail window on a row (the window stays open beside the views).
    void openTrail(calc::Row row);
    [[nodiscard]] TraceWindow* trailWindow() const { return m_trailWindow; }
    // Takes the user to the input a warning is about.
    void goToInput(const calc::WarningTarget& target);

    // Whether the chart and the size stand beside the tables (else under them).
    [[nodiscard]] bool summaryBeside() const { return m_beside; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSummary();
    // The width from which the chart and the size fit beside the tables.
    [[nodiscard]] int besideWidth() const;
    void arrange(bool beside);
    // The chart of the cells shown and the equipment size.
    void showSummary(const calc::ResultTable& shown,
                     const std::optional<calc::EquipmentSize>& size);
    void buildAuditPanel();
    void showAudit();
    void buildLayout();
    void connectDrillDown();
    void connectHighlights();
    void drillTo(calc::Row row);
    void showTexts(const project::TotalsTexts& texts);

    ViewContext& m_ctx;
    Views& m_views;
    QWidget* m_tables = nullptr;  // the two tables and the notes
    QWidget* m_summary = nullptr; // the chart and the size
    QWidget* m_audit = nullptr;   // the trail button and the warnings
    bool m_beside = true;
    bool m_arranged = false;
    std::array<CaptionLabel*, calc::kRowCount> m_caption{};
    std::array<QLabel*, calc::kRowCount> m_value{};
    std::array<QLabel*, calc::kRowCount> m_share{};
    std::unique_ptr<project::PrintRecord> m_print;
    calc::Trace m_trace;
    QPointer<TraceWindow> m_trailWindow;
    // Recalculates the open trail after an edit (zero time: once per edit).
    QTimer* m_followEdits = nullptr;
};

} // namespace brumalo::views
