/*
 * Builds and drives the results view: a grid of boxed label cells for the loads table and the
 * category table, the two note editors, and the chart-and-size panel and audit panel placed around
 * them. The constructor builds the cells first, because the drill-down and highlight wiring then
 * reads them back through caption(). Cells are filled either from the last calculation
 * (showResults) or from the texts of the print record (showTexts). Both paths end in showSummary,
 * so the chart always follows what the cells show. On each resize, arrange() puts the summary
 * beside or under the tables, and the print record is opened, adopted and written through three
 * separate calls.
 */
#include "views/results_view.h"

#include "calc/load_summary.h"
#include "model/errors.h"
#include "model/text.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace brumalo::views {

namespace {

using calc::Row;

// The controls of each row: caption, value and share cell names.
struct RowNames {
    const char* caption;
    const char* value;
    const char* share;
};
// Indexed by the integer value of calc::Row, because buildLayout reads kNames[r] for row r, so the
// entries must stay in the enum's order; only the object names of the cells come from here, not
// the captions.
constexpr std::array<RowNames, calc::kRowCount> kNames = {{
    {"lblWall(1)", "lblQ1(1)", "lblQ1p(1)"},
    {"lblWall(2)", "lblQ1(2)", "lblQ1p(2)"},
    {"lblWall(3)", "lblQ1(3)", "lblQ1p(3)"},
    {"lblWall(4)", "lblQ1(4)", "lblQ1p(4)"},
    {"lblWall(0)", "lblQ1(0)", "lblQ1p(0)"},
    {"lblWall(5)", "lblQ1(5)", "lblQ1p(5)"},
    {"lblWall(6)", "lblQ1(6)", "lblQ1p(6)"},
    {"lblAperture(1)", "lblQ2(1)", "lblQ2p(1)"},
    {"lblAperture(2)", "lblQ2(2)", "lblQ2p(2)"},
    {"lblAperture(3)", "lblQ2(3)", "lblQ2p(3)"},
    {"lblAperture(4)", "lblQ2(4)", "lblQ2p(4)"},
    {"lblAperture(5)", "lblQ2(5)", "lblQ2p(5)"},
    {"lblAperture(6)", "lblQ2(6)", "lblQ2p(6)"},
    {"lblAperture(7)", "lblQ2(7)", "lblQ2p(7)"},
    {"lblAperture(8)", "lblQ2(8)", "lblQ2p(8)"},
    {"lblVentilation", "lblQ3", "lblQ3p"},
    {"lblSupplementary(0)", "lblQ4(0)", "lblQ4p(0)"},
    {"lblSupplementary(1)", "lblQ4(1)", "lblQ4p(1)"},
    {"lblSupplementary(2)", "lblQ4(2)", "lblQ4p(2)"},
    {"lblSupplementary(3)", "lblQ4(3)", "lblQ4p(3)"},
    {"lblSupplementary(4)", "lblQ4(4)", "lblQ4p(4)"},
    {"lblTotal", "lblQtotal", "lblQtotalp"},
    {"lblStructure(0)", "lblStrTempLoad", "lblStrTempRatio"},
    {"lblStructure(1)", "lblStrSolLoad", "lblStrSolRatio"},
    {"lblFenestration(0)", "lblFenTempLoad", "lblFenTempRatio"},
    {"lblFenestration(1)", "lblFenSolLoad", "lblFenSolRatio"},
    {"lblAmbient", "lblAmbLoad", "lblAmbRatio"},
    {"lblInternal", "lblIntLoad", "lblIntRatio"},
    {"lblSafe", "lblSafeLoad", "lblSafeRatio"},
    {"lblRefTotal", "lblRefLoad", "lblRefRatio"},
}};

// Category rows follow this heading. The first category row (r == kLoadsRowCount) lands on grid
// row 15, the next on 16, in columns 4 to 6.
constexpr int kFirstCategoryGridRow = 14; // the category table's heading, beside aperture 7

// The label is parented to `parent`, which owns and deletes it; the font is copied, changed and
// set back because QLabel::font() returns a copy.
QLabel* cell(const QString& name, QWidget* parent, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    return l;
}

void setBold(QLabel* l, bool bold) {
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
}

} // namespace

// The base handler runs first, then pressed() is emitted on every press, whichever button.
void CaptionLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit pressed();
}

// released() is emitted on every release, but clicked() only when the pointer is still over the
// caption, so pressing and dragging off cancels the drill-down while still ending a highlight.
void CaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit released();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// Tab moves the focus instead of inserting a tab character. limit is connected here, before any
// handler the owner connects later, so on each change it runs first.
NoteEdit::NoteEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    passUndoKeys(this);
    connect(this, &QPlainTextEdit::textChanged, this, &NoteEdit::limit);
}

void NoteEdit::limit() {
    const QString text = toPlainText();
    if (text.size() <= kMaxLength)
        return;
    // Typing past the limit is not possible: the text keeps its first 255 characters.
    // The handlers that follow this one on the same change see the cut text.
    const QSignalBlocker quiet(this);
    // The cursor position is taken before setPlainText and clamped to the cut length. For example,
    // with 260 characters and the cursor at 258, the text keeps 255 and the cursor goes back to
    // 255.
    QTextCursor cursor = textCursor();
    const int pos = std::min<int>(cursor.position(), kMaxLength);
    setPlainText(text.left(kMaxLength));
    cursor = textCursor();
    cursor.setPosition(pos);
    setTextCursor(cursor);
}

// Every focus gain selects the whole note, so typing replaces it.
void NoteEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    selectAll();
}

// `left` may be unset; ResultsView sets it to end the edit for undo grouping.
void NoteEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (left)
        left();
}

// buildLayout must come before connectDrillDown and connectHighlights, which look up the captions
// it stores in m_caption; buildAuditPanel creates m_audit, which arrange() later needs.
ResultsView::ResultsView(ViewContext& ctx, Views& views, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_views(views) {
    setObjectName(QString::fromLatin1(kViewNames[3].name));
    setWindowTitle(QString::fromUtf8(kViewNames[3].title));
    buildLayout();
    connectDrillDown();
    connectHighlights();
    // `field` is captured by reference into the record held by m_ctx.state, so that record must
    // outlive the connection. Each change is stored through model::setText with kInfoWidth,
    // flagged as changed and passed to tellOutsideCodePage.
    auto storeNote = [this](NoteEdit* edit, std::string& field) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, &field] {
            model::setText(field, str(edit->toPlainText()), model::kInfoWidth);
            m_ctx.changed(edit);
            tellOutsideCodePage(m_ctx, edit, edit->toPlainText());
        });
        edit->left = [this] { m_ctx.endEdit(); };
    };
    storeNote(txtCustomerInfo, m_ctx.state.Record.CustomerInfo);
    storeNote(txtProjectInfo, m_ctx.state.Record.ProjectInfo);
    buildAuditPanel();
    // The trace pointer handed out stays valid only as long as this view exists.
    m_views.trace = &m_trace;
}

void ResultsView::buildLayout() {
    // The two tables and the notes on one block; the chart with the size and
    // the audit panel are placed around it by arrange().
    auto* outer = new QGridLayout(this);
    outer->setHorizontalSpacing(16);
    outer->setVerticalSpacing(12);
    m_tables = new QWidget(this);
    m_tables->setObjectName(QStringLiteral("picTables"));
    auto* g = new QGridLayout(m_tables);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);

    // The loads table: heading row, then wall 1 … total.
    g->addWidget(cell(QStringLiteral("lblTableHead"), m_tables, false), 0, 0);
    lblGain = cell(QStringLiteral("lblGain"), m_tables, false);
    g->addWidget(lblGain, 0, 1);
    QLabel* ratio = cell(QStringLiteral("lblRatio"), m_tables, false);
    ratio->setText(QStringLiteral("Доля (%)"));
    g->addWidget(ratio, 0, 2);
    for (int r = 0; r < calc::kRowCount; ++r) {
        const auto row = static_cast<Row>(r);
        // Only the two total rows get bold value, share and caption cells; highlighting later
        // toggles caption boldness.
        const bool total = row == Row::Total || row == Row::CoolingLoad;
        const auto k = static_cast<std::size_t>(r);
        auto* caption = new CaptionLabel(qs(calc::rowCaption(row)), m_tables);
        caption->setObjectName(QString::fromLatin1(kNames[k].caption));
        caption->setFrameShape(QFrame::Box);
        caption->setAlignment(Qt::AlignCenter);
        setBold(caption, total);
        m_caption[k] = caption;
        m_value[k] = cell(QString::fromLatin1(kNames[k].value), m_tables, total);
        m_share[k] = cell(QString::fromLatin1(kNames[k].share), m_tables, total);
        const bool loads = r < calc::kLoadsRowCount;
        // Loads rows start under the heading: row r goes to grid row r + 1 in columns 0 to 2.
        const int gridRow = loads ? r + 1 : kFirstCategoryGridRow + 1 + (r - calc::kLoadsRowCount);
        const int col = loads ? 0 : 4;
        g->addWidget(caption, gridRow, col);
        g->addWidget(m_value[k], gridRow, col + 1);
        g->addWidget(m_share[k], gridRow, col + 2);
    }

    // The category table's heading.
    g->addWidget(cell(QStringLiteral("lblRLHead"), m_tables, false), kFirstCategoryGridRow, 4);
    lblRL = cell(QStringLiteral("lblRL"), m_tables, false);
    g->addWidget(lblRL, kFirstCategoryGridRow, 5);
    QLabel* rlRatio = cell(QStringLiteral("lblRLRatio"), m_tables, false);
    rlRatio->setText(QStringLiteral("Доля (%)"));
    g->addWidget(rlRatio, kFirstCategoryGridRow, 6);

    // The notes above it.
    auto note = [&](int k, const char* heading, const char* name, int col, int span) {
        auto* h = new QLabel(QString::fromUtf8(heading), m_tables);
        h->setObjectName(QStringLiteral("lblInfo(%1)").arg(k));
        setBold(h, true);
        g->addWidget(h, 0, col, 1, span);
        auto* edit = new NoteEdit(m_tables);
        edit->setObjectName(QString::fromLatin1(name));
        // Each note spans grid rows 1 to 12, leaving row 13 empty above the category heading on
        // row 14. The customer note sits in column 4, the project note in columns 5 and 6.
        g->addWidget(edit, 1, col, kFirstCategoryGridRow - 2, span);
        return edit;
    };
    txtCustomerInfo = note(0, "Заказчик:", "txtCustomerInfo", 4, 1);
    txtProjectInfo = note(1, "Объект:", "txtProjectInfo", 5, 2);

    // Column 3 stays empty as a gap of at least 16 pixels between the two tables.
    g->setColumnMinimumWidth(3, 16);
    for (int c : {0, 1, 4, 5})
        g->setColumnStretch(c, 3);
    for (int c : {2, 6})
        g->setColumnStretch(c, 2);
    // The summary panel is created here but not added to the outer grid; arrange() places it.
    buildSummary();
}

// The cast holds because the outer layout is the QGridLayout created in buildLayout. The result
// sums both panels' minimum widths, the spacing and the margins.
int ResultsView::besideWidth() const {
    const QMargins m = layout()->contentsMargins();
    const auto* grid = static_cast<const QGridLayout*>(layout());
    return m.left() + m_tables->minimumSizeHint().width() + grid->horizontalSpacing() +
           m_summary->minimumSizeHint().width() + m.right();
}

// m_arranged forces the first call to place the widgets even when `beside` matches the default of
// m_beside.
void ResultsView::arrange(bool beside) {
    if (m_beside == beside && m_arranged)
        return;
    m_beside = beside;
    m_arranged = true;
    auto* grid = static_cast<QGridLayout*>(layout());
    // All three are removed and the tables re-added so that no cell keeps the other arrangement's
    // position.
    grid->removeWidget(m_summary);
    grid->removeWidget(m_audit);
    grid->removeWidget(m_tables);
    grid->addWidget(m_tables, 0, 0, Qt::AlignTop);
    // Stretches of rows 0 to 2 are cleared first, since the two arrangements stretch different
    // rows.
    for (int r = 0; r < 3; ++r)
        grid->setRowStretch(r, 0);
    if (beside) {
        grid->addWidget(m_summary, 0, 1);
        grid->addWidget(m_audit, 1, 0, 1, 2);
        grid->setRowStretch(1, 1);
        // The summary takes most of a window wider than the two need.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 3);
    } else {
        grid->addWidget(m_summary, 1, 0);
        grid->addWidget(m_audit, 2, 0);
        grid->setRowStretch(2, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 0);
    }
    updateGeometry();
}

// The hint always describes the side-by-side arrangement, whichever one is current.
QSize ResultsView::sizeHint() const {
    // The natural size puts the chart and the size beside the tables.
    const QMargins m = layout()->contentsMargins();
    const auto* grid = static_cast<const QGridLayout*>(layout());
    const QSize tables = m_tables->sizeHint();
    const QSize summary = m_summary->sizeHint();
    return {m.left() + tables.width() + grid->horizontalSpacing() + summary.width() + m.right(),
            m.top() + std::max(tables.height(), summary.height()) + grid->verticalSpacing() +
                m_audit->sizeHint().height() + m.bottom()};
}

// The width is that of the widest panel stacked vertically; the height comes from the layout as
// arranged now.
QSize ResultsView::minimumSizeHint() const {
    // As narrow as the tables, the summary under them, allow; as high as the
    // arrangement of the moment needs.
    const QMargins m = layout()->contentsMargins();
    const int narrow =
        std::max({m_tables->minimumSizeHint().width(), m_summary->minimumSizeHint().width(),
                  m_audit->minimumSizeHint().width()});
    return {m.left() + narrow + m.right(), layout()->minimumSize().height()};
}

void ResultsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The arrangement switches exactly at besideWidth(): at that width or wider the summary goes
    // beside.
    arrange(event->size().width() >= besideWidth());
}

void ResultsView::connectDrillDown() {
    // The loop stops at the first row that is not a source row, so it assumes the source rows come
    // first in calc::Row; Margin is wired separately below.
    for (int r = 0; calc::isSourceRow(static_cast<Row>(r)); ++r) {
        const auto row = static_cast<Row>(r);
        CaptionLabel* c = caption(row);
        c->setCursor(Qt::PointingHandCursor);
        connect(c, &CaptionLabel::clicked, this,
                [this, row] { m_ctx.handle([&] { drillTo(row); }); });
    }
    caption(Row::Margin)->setCursor(Qt::PointingHandCursor);
    connect(caption(Row::Margin), &CaptionLabel::clicked, this,
            [this] { m_ctx.handle([&] { drillTo(Row::Margin); }); });
}

// Without a goTo callback, clicks do nothing. The first input view that names a target wins, in
// the order structure, fenestration, regime; if none does, nothing happens.
void ResultsView::drillTo(Row row) {
    if (!goTo)
        return;
    // The input view that drives the row names the control to go to.
    if (QWidget* target = m_views.structure->inputFor(row))
        goTo(m_views.structure, target);
    else if ((target = m_views.fenestration->inputFor(row)))
        goTo(m_views.fenestration, target);
    else if ((target = m_views.regime->inputFor(row)))
        goTo(m_views.regime, target);
}

void ResultsView::connectHighlights() {
    // Holding a category caption sets in bold the categories that gather
    // the same sources (the temperature and the solar part), and the sources.
    for (Row category : calc::kCategoryRows) {
        // Categories without sources get no cursor and no press handlers.
        const std::vector<Row> sources = calc::sourcesOf(category);
        if (sources.empty())
            continue;
        std::vector<QLabel*> bold;
        // The list includes the category itself, since its sources equal themselves, plus any
        // other category gathering the same source rows.
        for (Row other : calc::kCategoryRows)
            if (calc::sourcesOf(other) == sources)
                bold.push_back(caption(other));
        for (Row row : sources)
            bold.push_back(caption(row));
        CaptionLabel* c = caption(category);
        c->setCursor(Qt::WhatsThisCursor);
        // `bold` is copied into each lambda, so the captured label pointers stay fixed after
        // construction.
        connect(c, &CaptionLabel::pressed, this, [bold] {
            for (QLabel* l : bold)
                setBold(l, true);
        });
        connect(c, &CaptionLabel::released, this, [bold] {
            for (QLabel* l : bold)
                setBold(l, false);
        });
    }
}

// Every row's value and share are rewritten, then the chart, the equipment size and the audit
// panel are refreshed from the same run.
void ResultsView::showResults() {
    const calc::ResultTable& t = m_ctx.run.table;
    for (int r = 0; r < calc::kRowCount; ++r) {
        const auto row = static_cast<Row>(r);
        m_value[static_cast<std::size_t>(r)]->setText(qs(t.value(row)));
        m_share[static_cast<std::size_t>(r)]->setText(qs(t.share(row)));
    }
    lblGain->setText(qs(t.gainsHeading()));
    lblRL->setText(qs(t.loadsHeading()));
    showSummary(t, m_ctx.run.equipment());
    showAudit();
}

void ResultsView::refreshNotes() {
    // Shown only (the record holds them already), as the report shows them.
    for (auto [edit, text] : {std::pair{txtCustomerInfo, &m_ctx.state.Record.CustomerInfo},
                              std::pair{txtProjectInfo, &m_ctx.state.Record.ProjectInfo}}) {
        // Blocking signals keeps the textChanged handler from writing the shown text back into the
        // record and marking the project changed.
        const QSignalBlocker quiet(edit);
        edit->setPlainText(qs(project::shownNote(*text)));
    }
}

project::ReportData ResultsView::reportData() const {
    // The input the last calculation read (calculate() reads the same).
    return project::makeReportData(m_ctx.run.table, calcInputOf(m_ctx), m_ctx.state.shown.city,
                                   m_ctx.state.CurrentFileName, warnings(), m_ctx.run.equipment(),
                                   chkTraceReport->isChecked() ? &m_trace : nullptr);
}

void ResultsView::showTexts(const project::TotalsTexts& texts) {
    for (int r = 0; r < calc::kRowCount; ++r) {
        // Texts hold value and share in pairs: row r's value at index 2r and its share at 2r + 1,
        // so row 3 reads indices 6 and 7.
        m_value[static_cast<std::size_t>(r)]->setText(qs(texts[static_cast<std::size_t>(2 * r)]));
        m_share[static_cast<std::size_t>(r)]->setText(
            qs(texts[static_cast<std::size_t>(2 * r + 1)]));
    }
    lblGain->setText(qs(texts[calc::kGainsHeadingColumn]));
    lblRL->setText(qs(texts[calc::kLoadsHeadingColumn]));
    // The texts of the last report: their figures are known only as shown.
    calc::ResultTable shown;
    // The table is rebuilt from the first kCellCount texts, and the equipment size is derived from
    // it rather than from a calculation.
    for (int i = 0; i < calc::ResultTable::kCellCount; ++i)
        shown.cell(i) = texts[static_cast<std::size_t>(i)];
    showSummary(shown, calc::equipmentOf(shown));
}

ResultsView::OpenedPrintRecord ResultsView::openPrintRecord(ViewContext& ctx,
                                                            const std::string& path) {
    OpenedPrintRecord opened;
    // Failure in either the constructor or read() is caught; only std::exception types are handled
    // here.
    try {
        opened.record = std::make_unique<project::PrintRecord>(path);
        opened.texts = opened.record->read();
    } catch (const std::exception& e) {
        // The texts keep their default values when the record is dropped.
        opened.record.reset(); // the view works on without a print record
        ctx.warn(path + "\n" + e.what());
    }
    return opened;
}

void ResultsView::usePrintRecord(OpenedPrintRecord opened) {
    // A previous record is replaced even when the new one is null, which disconnects printing;
    // texts are shown only for a record that opened.
    m_print = std::move(opened.record);
    if (m_print)
        showTexts(opened.texts);
}

void ResultsView::writePrintRecord(const project::ReportData& report) {
    // Without a connected record, report building stops with a DataError before anything is
    // written.
    if (!m_print)
        throw DataError("База данных печати не подключена: отчёт не может быть построен.");
    m_print->write(project::totalsTexts(report));
}

} // namespace brumalo::views
