/*
 * Builds and drives the view of eight apertures. The constructor lays them out as two blocks of
 * four columns. Each column has a product list above a panel, picF, that holds the aperture's
 * place, size, number and shading. The constructor then binds every control to the record through
 * the ViewContext helpers and registers wallsTurned, so that turning the walls relabels each
 * aperture's compass sign. refresh puts a shown project back into every control. Choosing a
 * product fills its data and shows or hides the aperture's panel.
 */
#include "views/fenestration_view.h"

#include "model/lists.h"
#include "refdb/fill.h"
#include "views/refresh.h"
#include "views/view_layout.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace brumalo::views {

namespace fields = model::fields;

namespace {

using model::Kind;

} // namespace

FenestrationView::FenestrationView(ViewContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    setObjectName(QString::fromLatin1(kViewNames[1].name));
    setWindowTitle(QString::fromUtf8(kViewNames[1].title));
    auto* outer = new QVBoxLayout(this);
    // first is the number of the block's first aperture: 1 builds the columns for apertures 1–4,
    // and 5 builds those for 5–8.
    for (int first : {1, 5}) {
        auto* block = new QWidget(this);
        buildBlock(block, first);
        outer->addWidget(block);
    }
    outer->addStretch(1);
    // Handlers are bound only after both blocks exist, because each binding uses the controls
    // stored in the arrays for aperture b.
    for (int b = 1; b <= 8; ++b)
        connectHandlers(b);
    // The callback captures this, so the destructor resets wallsTurned to keep the context from
    // calling into a destroyed view.
    m_ctx.wallsTurned = [this] { showPlaceOrientations(); };
}

FenestrationView::~FenestrationView() {
    m_ctx.wallsTurned = nullptr;
}

void FenestrationView::buildBlock(QWidget* block, int first) {
    QGridLayout* g = rowGrid(block, 9);
    const char* rows[] = {"Заполнение проёма",     "Место установки",     "Высота проёма",
                          "Ширина проёма",         "Общее количество",    "Внешнее затенение",
                          "Удельная площадь тени", "Внутреннее затенение"};
    for (int r = 0; r < 8; ++r)
        place(g, captionLabel(QString::fromUtf8(rows[r]), block), r + 1, 0);
    for (int b = first; b < first + 4; ++b) {
        // Column 0 holds the captions, so aperture b goes in column b - first + 1; for example,
        // with first 5, aperture 7 lands in column 3.
        const int col = b - first + 1;
        place(g, headerLabel(QStringLiteral("Проём %1").arg(b), block), 0, col);
        cboFenName[b] = makeList(controlName("cboFenName", b), block, 10);
        place(g, cboFenName[b], 1, col);
        QGridLayout* pg = nullptr;
        picF[b] = panel(controlName("picF", b), 7, pg, block);
        cboInstPlace[b] = makeList(controlName("cboInstPlace", b), picF[b], 10);
        place(pg,
              withSideLabel(cboInstPlace[b], lblInstOrient[b], controlName("lblInstOrient", b),
                            picF[b]),
              0, 0);
        // The label keeps room for a two-letter sign plus 2 pixels, so the list beside it does not
        // shift as the sign changes.
        lblInstOrient[b]->setMinimumWidth(
            lblInstOrient[b]->fontMetrics().horizontalAdvance(QStringLiteral("ЮЗ")) + 2);
        txtApertHeight[b] = new NumericField(m_ctx, fields::ApertHeight, b, picF[b]);
        place(pg, txtApertHeight[b], 1, 0);
        txtApertWidth[b] = new NumericField(m_ctx, fields::ApertWidth, b, picF[b]);
        place(pg, txtApertWidth[b], 2, 0);
        txtFenNumber[b] = new NumericField(m_ctx, fields::FenNumber, b, picF[b]);
        place(pg, txtFenNumber[b], 3, 0);
        cboExtShade[b] = makeList(controlName("cboExtShade", b), picF[b], 10);
        place(pg, cboExtShade[b], 4, 0);
        txtShadePercent[b] = new NumericField(m_ctx, fields::ShadePercent, b, picF[b]);
        place(pg, txtShadePercent[b], 5, 0);
        cboIntShade[b] = makeList(controlName("cboIntShade", b), picF[b], 10);
        place(pg, cboIntShade[b], 6, 0);
        // The panel spans seven grid rows from row 2, which lines its controls up with the
        // captions in rows 2–8.
        place(g, picF[b], 2, col, 7, 1);
        g->setColumnStretch(col, 1);
    }
    g->setColumnMinimumWidth(0, 170);
}

void FenestrationView::connectHandlers(int b) {
    // A picked product fills aperture b's data from the fen table, and the panel shows only while
    // the product is not kNone.
    bindPicklist(m_ctx, cboFenName[b], fields::FenNameList, b,
                 m_ctx.state.shown.fen[static_cast<std::size_t>(b)],
                 [this, b](const std::string& text) {
                     refdb::FillFenData(m_ctx.state.caches, m_ctx.tables.fen, b, text);
                     picF[b]->setVisible(text != model::kNone);
                 });
    // A new place relabels the compass sign, and a new external shading shows or hides the
    // shadow-area field.
    bindList(m_ctx, cboInstPlace[b], fields::InstPlaceList, b,
             [this, b] { showPlaceOrientation(b); });
    bindList(m_ctx, cboExtShade[b], fields::ExtShadeList, b, [this, b] { showShadePercent(b); });
    bindList(m_ctx, cboIntShade[b], fields::IntShadeList, b);
}

QWidget* FenestrationView::inputFor(calc::Row row) const {
    const int b = calc::apertureOf(row);
    if (b == 0)
        return nullptr;
    // While the panel is hidden its fields cannot take focus, so the product list stands in for
    // the aperture; otherwise the count field does.
    return picF[b]->isHidden() ? static_cast<QWidget*>(cboFenName[b]) : txtFenNumber[b];
}

void FenestrationView::fillFenLists() {
    const std::vector<std::string> entries = m_ctx.tables.fen.entries();
    for (int b = 1; b <= 8; ++b)
        fillList(cboFenName[b], entries);
}

void FenestrationView::showShadePercent(int b) {
    // The shadow-area field is visible only while the external shading list shows
    // lists::SolidShade.
    txtShadePercent[b]->setVisible(currentText(cboExtShade[b]) == lists::SolidShade);
}

void FenestrationView::showPlaceOrientation(int b) {
    const auto& r = m_ctx.state.Record;
    // The chosen place gives a wall number, and wallOrientation pairs it with the record's wall
    // orientation entry to give that wall's direction.
    const int wall = lists::wallOfPlace(r.InstPlace[static_cast<std::size_t>(b)]);
    const std::string_view orientation =
        lists::wallOrientation(lists::entry(lists::WallOrient, r.WallOrient), wall);
    lblInstOrient[b]->setText(qs(lists::compassSign(orientation)));
    // An empty orientation leaves no tooltip; otherwise the tooltip names the wall number and its
    // direction.
    lblInstOrient[b]->setToolTip(
        orientation.empty() ? QString()
                            : QStringLiteral("Стена %1: %2").arg(wall).arg(qs(orientation)));
}

void FenestrationView::showPlaceOrientations() {
    for (int b = 1; b <= 8; ++b)
        showPlaceOrientation(b);
}

void FenestrationView::refresh(const project::ShownProject& shown) {
    for (int b = 1; b <= 8; ++b) {
        const auto k = static_cast<std::size_t>(b);
        putName(cboFenName[b], shown.names.fen[k]);
        picF[b]->setVisible(shown.names.fen[k] != model::kNone);
        showPosition(m_ctx, cboInstPlace[b], fields::InstPlaceList, b);
        txtApertHeight[b]->show(shown);
        txtApertWidth[b]->show(shown);
        txtFenNumber[b]->show(shown);
        showPosition(m_ctx, cboExtShade[b], fields::ExtShadeList, b);
        // This runs after the shading list's position is shown, because it reads that list's
        // current text.
        showShadePercent(b);
        txtShadePercent[b]->show(shown);
        showPosition(m_ctx, cboIntShade[b], fields::IntShadeList, b);
        // This is done last, since the sign depends on the place just shown and on the record's
        // wall orientation.
        showPlaceOrientation(b);
    }
}

} // namespace brumalo::views
