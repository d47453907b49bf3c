/*
 * Builds and drives the enclosure editor. The upper grid holds walls 1 to 4, and a separate panel
 * `picL` holds walls 5 and 6. The lower grid holds enclosures 5 and 6 next to the room plan and
 * the layout and construction lists. Enclosure index i runs from 0 to 6: 0 is the column on
 * `picL`, 1 to 4 are the wall columns, and 5 and 6 are the lower block. Selection handlers write
 * the shared record and then update the labels that depend on it. `refresh()` puts record values
 * into the controls with signals blocked and then reruns those same display steps.
 */
#include "views/structure_view.h"

#include "model/errors.h"
#include "model/layer_text.h"
#include "model/lists.h"
#include "model/text.h"
#include "refdb/fill.h"
#include "views/refresh.h"
#include "views/view_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brumalo::views {

namespace fields = model::fields;

namespace {

using model::Kind;

} // namespace

StructureView::StructureView(ViewContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QString::fromLatin1(kViewNames[0].name));
    setWindowTitle(QString::fromUtf8(kViewNames[0].title));
    // `buildLayout` must come first, because every handler bound in `connectHandlers` dereferences
    // the controls it creates.
    buildLayout();
    // Loading: the fixed lists (bound below), then the insulation picklists.
    // Nothing selected yet.
    connectHandlers();
}

void StructureView::buildLayout() {
    auto* outer = new QVBoxLayout(this);

    // Upper block: the six walls.
    auto* upper = new QWidget(this);
    // Nine rows: row 0 holds the wall headings and rows 1 to 8 hold the eight captions.
    QGridLayout* g = rowGrid(upper, 9);
    g->setContentsMargins(0, 0, 0, 0);
    const char* rows[] = {"Ориентация",
                          "Высота",
                          "Длина",
                          "Теплоизоляция",
                          "Количество слоёв теплоизоляции",
                          "Тип ограждения",
                          "Температура за ограждением",
                          "Доля солнечной радиации"};
    // Captions start at row 1, below the heading row.
    for (int r = 0; r < 8; ++r)
        place(g, captionLabel(QString::fromUtf8(rows[r]), upper), r + 1, 0);
    // Each wall heading gets a sign label beside it; `onWallOrient` fills its text and tooltip.
    for (int w = 1; w <= 6; ++w)
        place(g,
              withSideLabel(headerLabel(QStringLiteral("Стена %1").arg(w)), lblWallSign[w],
                            controlName("lblWallSign", w), upper, true),
              0, w);

    // Only wall 1 has an orientation list; walls 2 to 6 show orientations derived from it in
    // labels.
    cboWallOrient = makeList(QStringLiteral("cboWallOrient"), upper, 12);
    place(g, cboWallOrient, 1, 1);
    // Index -1 marks a single, non-per-enclosure field; walls 2 to 6 echo its text through
    // `sideEffect`.
    txtWallHeight = new NumericField(m_ctx, fields::WallHeight, -1, upper);
    place(g, txtWallHeight, 2, 1);
    // Walls 1 and 2 use `WallLength` fields in columns 1 and 2, and walls 3 and 4 use
    // `LWallLength` in columns 3 and 4. So `txtWallLength[3..4]` and `txtLWallLength[1..2]` stay
    // null.
    for (int i = 1; i <= 2; ++i) {
        txtWallLength[i] = new NumericField(m_ctx, fields::WallLength, i, upper);
        place(g, txtWallLength[i], 3, i);
    }
    for (int i = 3; i <= 4; ++i) {
        txtLWallLength[i] = new NumericField(m_ctx, fields::LWallLength, i, upper);
        place(g, txtLWallLength[i], 3, i);
    }
    // Walls 2 to 4 get their echo labels here; walls 5 and 6 get theirs on `picL` below.
    for (int w = 2; w <= 4; ++w) {
        lblWallOrient[w] = boxLabel(controlName("lblWallOrient", w), upper);
        place(g, lblWallOrient[w], 1, w);
        lblWallHeight[w] = boxLabel(controlName("lblWallHeight", w), upper);
        place(g, lblWallHeight[w], 2, w);
    }
    // The layer count of enclosure i with its layer thickness beside it.
    auto withIsolThick = [this](int i, QWidget* owner) {
        return withSideLabel(txtIsolCount[i], lblIsolThick[i], controlName("lblIsolThick", i),
                             owner);
    };
    // The insulation, layers, kind, temperature and solar share of enclosure
    // i, from `row` down in column `col` of `grid`.
    auto enclosureColumn = [&](QGridLayout* grid, QWidget* owner, int i, int row, int col,
                               int span) {
        cboIsolName[i] = makeList(controlName("cboIsolName", i), owner, 12);
        place(grid, cboIsolName[i], row, col, 1, span);
        txtIsolCount[i] = new NumericField(m_ctx, fields::IsolCount, i, owner);
        place(grid, withIsolThick(i, owner), row + 1, col, 1, span);
        cboIntPos[i] = makeList(controlName("cboIntPos", i), owner, 12);
        place(grid, cboIntPos[i], row + 2, col, 1, span);
        txtIntTemp[i] = new NumericField(m_ctx, fields::IntTemp, i, owner);
        place(grid, txtIntTemp[i], row + 3, col, 1, span);
        // `txtSolarPercent` has slots 0 to 5 only, so enclosure 6 gets no solar share field.
        if (i <= 5) {
            txtSolarPercent[i] = new NumericField(m_ctx, fields::SolarPercent, i, owner);
            place(grid, txtSolarPercent[i], row + 4, col, 1, span);
        }
    };
    // Rows 4 to 8 line up with the captions from insulation (row 4) down to solar share (row 8).
    for (int i = 1; i <= 4; ++i)
        enclosureColumn(g, upper, i, 4, i, 1);

    // Walls 5 and 6 on their own panel, its rows lined up with the view's rows 1..8.
    QGridLayout* pg = nullptr;
    // `panel` sets `pg` to the panel's own grid, which the loop and `enclosureColumn` below fill.
    picL = panel(QStringLiteral("picL"), 8, pg, upper);
    for (int w = 5; w <= 6; ++w) {
        lblWallOrient[w] = boxLabel(controlName("lblWallOrient", w), picL);
        place(pg, lblWallOrient[w], 0, w - 5);
        lblWallHeight[w] = boxLabel(controlName("lblWallHeight", w), picL);
        place(pg, lblWallHeight[w], 1, w - 5);
        lblWallLength[w] = boxLabel(controlName("lblWallLength", w), picL);
        place(pg, lblWallLength[w], 2, w - 5);
    }
    // The panel starts at view row 1, so panel rows 3 to 7 land on view rows 4 to 8. For example,
    // panel row 3 is the insulation row (view row 4), and panel rows 0 to 2 are orientation,
    // height and length.
    enclosureColumn(pg, picL, 0, 3, 0, 2);
    // The panel spans view rows 1 to 8 across columns 5 and 6.
    place(g, picL, 1, 5, 8, 2);
    for (int c = 1; c <= 6; ++c)
        g->setColumnStretch(c, 1);
    // The lower grid uses the same 170 minimum, so the caption columns of both blocks line up.
    g->setColumnMinimumWidth(0, 170);
    outer->addWidget(upper);

    // Lower block: ceiling and floor, and beside them the plan and the construction.
    auto* lower = new QWidget(this);
    // Six rows: the heading row plus five captions.
    QGridLayout* l = rowGrid(lower, 6);
    l->setContentsMargins(0, 12, 0, 0);
    const char* lowerRows[] = {"Теплоизоляция", "Количество слоёв теплоизоляции", "Тип ограждения",
                               "Температура за ограждением", "Доля солнечной радиации"};
    for (int r = 0; r < 5; ++r)
        place(l, captionLabel(QString::fromUtf8(lowerRows[r]), lower), r + 1, 0);
    place(l, headerLabel(QStringLiteral("Потолок"), lower), 0, 1);
    place(l, headerLabel(QStringLiteral("Пол"), lower), 0, 2);
    // `col = i - 4` puts the ceiling (5) in column 1 and the floor (6) in column 2.
    for (int i = 5; i <= 6; ++i) {
        const int col = i - 4;
        cboIsolName[i] = makeList(controlName("cboIsolName", i), lower, 12);
        place(l, cboIsolName[i], 1, col);
        txtIsolCount[i] = new NumericField(m_ctx, fields::IsolCount, i, lower);
        place(l, withIsolThick(i, lower), 2, col);
        cboIntPos[i] = makeList(controlName("cboIntPos", i), lower, 12);
        place(l, cboIntPos[i], 3, col);
        txtIntTemp[i] = new NumericField(m_ctx, fields::IntTemp, i, lower);
        place(l, txtIntTemp[i], 4, col);
    }
    // Only the ceiling gets a solar share; there is no slot 6 in `txtSolarPercent`.
    txtSolarPercent[5] = new NumericField(m_ctx, fields::SolarPercent, 5, lower);
    place(l, txtSolarPercent[5], 5, 1);

    auto* side = new QWidget(lower);
    auto* sv = new QVBoxLayout(side);
    sv->setContentsMargins(0, 0, 0, 0);
    plan = new RoomPlan(side);
    sv->addWidget(plan, 0, Qt::AlignHCenter);
    auto* choices = new QGridLayout;
    choices->addWidget(captionLabel(QStringLiteral("Конфигурация"), side), 0, 0);
    cboRoomLayout = makeList(QStringLiteral("cboRoomLayout"), side, 12);
    choices->addWidget(cboRoomLayout, 0, 1);
    choices->addWidget(captionLabel(QStringLiteral("Конструкция"), side), 1, 0);
    cboRoomConstr = makeList(QStringLiteral("cboRoomConstr"), side, 12);
    choices->addWidget(cboRoomConstr, 1, 1);
    sv->addLayout(choices);
    // The side block spans all six rows in columns 4 to 6; column 3 stays an empty 24-pixel gap.
    l->addWidget(side, 0, 4, 6, 3);
    l->setColumnMinimumWidth(0, 170);
    for (int c = 1; c <= 2; ++c)
        l->setColumnStretch(c, 1);
    l->setColumnStretch(3, 0);
    l->setColumnMinimumWidth(3, 24);
    l->setColumnStretch(4, 2);
    outer->addWidget(lower);
    outer->addStretch(1);
}

void StructureView::connectHandlers() {
    // `bindList` fills the list from its definition. On a selection it writes the position into
    // the record, marks the change, runs the follow-up, then closes the edit. Index -1 means a
    // list that is not per enclosure.
    bindList(m_ctx, cboWallOrient, fields::WallOrientList, -1, [this] { onWallOrient(); });
    bindList(m_ctx, cboRoomLayout, fields::RoomLayoutList, -1, [this] { onRoomLayout(); });
    bindList(m_ctx, cboRoomConstr, fields::RoomConstrList, -1);
    // The insulation picklists are bound here but left empty; `loadIsolLists` fills them later.
    // The bound `shown.isol[i]` receives the trimmed name on each selection.
    for (int i = 0; i <= 6; ++i) {
        bindList(m_ctx, cboIntPos[i], fields::IntPosList, i, [this, i] { onIntPos(i); });
        bindPicklist(m_ctx, cboIsolName[i], fields::IsolNameList, i,
                     m_ctx.state.shown.isol[static_cast<std::size_t>(i)],
                     [this, i](const std::string& text) { onIsolName(i, text); });
    }

    // Side effects of the numeric fields.
    txtWallHeight->sideEffect = [this] {
        // Copies the height text as typed into the labels of walls 2 to 6; `refresh()` also calls
        // this directly.
        for (int w = 2; w <= 6; ++w)
            lblWallHeight[w]->setText(txtWallHeight->text());
    };
    for (int i = 1; i <= 2; ++i) {
        txtWallLength[i]->sideEffect = [this, i] {
            // While the layout list shows its first entry, the opposite wall i+2 mirrors wall i.
            if (currentText(cboRoomLayout) == lists::RoomLayout[0])
                txtLWallLength[i + 2]->copyFrom(*txtWallLength[i]);
            // The notch on wall i+4 is `WallLength[i] - WallLength[i+2]`. For example, lengths
            // 6000 and 4000 on walls 1 and 3 show 2000 on wall 5, formatted in the current unit
            // system.
            showNotch(i + 4, rec().WallLength[i], rec().WallLength[i + 2]);
        };
        // A length below the opposite wall i+2 is raised to it. For example, typing 3000 while
        // wall 3 holds 4000 gives 4000, so the notch never goes negative.
        txtWallLength[i]->extraClamp = [this, i](double v) {
            return v < rec().WallLength[i + 2] ? rec().WallLength[i + 2] : v;
        };
    }
    for (int i = 3; i <= 4; ++i) {
        txtLWallLength[i]->sideEffect = [this, i] {
            // Wall 3 sets the notch of wall 5, and wall 4 that of wall 6.
            showNotch(i + 2, rec().WallLength[i - 2], rec().WallLength[i]);
        };
        txtLWallLength[i]->extraClamp = [this, i](double v) {
            // The inner walls are capped at their outer wall i-2, which is the mirror of the clamp
            // on walls 1 and 2.
            return v > rec().WallLength[i - 2] ? rec().WallLength[i - 2] : v;
        };
    }
}

model::ProjectRecord& StructureView::rec() const {
    // Edits go straight into the context's live record; no copy is held here.
    return m_ctx.state.Record;
}

void StructureView::showNotch(int wall, std::int32_t a, std::int32_t b) {
    std::int32_t d = 0;
    // The subtraction is checked for 32-bit overflow, and an exception is raised instead of
    // showing a wrapped difference. Inside a handler run through `ViewContext::handle` it becomes
    // a warning.
    if (__builtin_sub_overflow(a, b, &d))
        throw OverflowError("Переполнение: длина стены " + std::to_string(wall) + ".");
    lblWallLength[wall]->setText(qs(model::displayText(Kind::Length, d, m_ctx.state.UnitSystem)));
}

void StructureView::onWallOrient() {
    const std::string wall1 = currentText(cboWallOrient);
    // Text not found in the orientation list means nothing is selected, and the wall labels keep
    // their previous text.
    if (lists::indexOf(lists::WallOrient, wall1) >= 0) { // else nothing selected: labels stay
        for (int w = 1; w <= 6; ++w) {
            const std::string_view orientation = lists::wallOrientation(wall1, w);
            // Wall 1 has no orientation label; its orientation is the list's own text.
            if (w >= 2)
                lblWallOrient[w]->setText(qs(orientation));
            lblWallSign[w]->setText(qs(lists::compassSign(orientation)));
            lblWallSign[w]->setToolTip(qs(orientation));
        }
    }
    // The plan is turned, and the callback is run, even when nothing matched above.
    plan->setWall1Facing(lists::compassDegrees(wall1));
    if (m_ctx.wallsTurned)
        m_ctx.wallsTurned();
}

void StructureView::onRoomLayout() {
    // Switching to rectangular copies walls 1 and 2 onto walls 3 and 4, so both notches become
    // zero.
    if (currentText(cboRoomLayout) == lists::Rectangular) {
        txtLWallLength[3]->copyFrom(*txtWallLength[1]);
        txtLWallLength[4]->copyFrom(*txtWallLength[2]);
    }
    showLayout();
}

void StructureView::showLayout() {
    const std::string text = currentText(cboRoomLayout);
    // Any other text, such as an empty selection, leaves the enabled state and the panel as they
    // were.
    if (text == lists::Rectangular) {
        txtLWallLength[3]->setEnabled(false);
        txtLWallLength[4]->setEnabled(false);
        plan->showPlan(true);
        // Hiding `picL` also changes what `inputFor` returns for enclosure 0.
        picL->hide();
    } else if (text == lists::LShaped) {
        txtLWallLength[3]->setEnabled(true);
        txtLWallLength[4]->setEnabled(true);
        plan->showPlan(false);
        picL->show();
    }
}

void StructureView::onIntPos(int i) {
    // The temperature beyond the enclosure and the solar share are shown in turn, never both.
    const bool internal = currentText(cboIntPos[i]) == lists::Internal;
    txtIntTemp[i]->setVisible(internal);
    // Enclosure 6 has no solar share field.
    if (i <= 5)
        txtSolarPercent[i]->setVisible(!internal);
}

void StructureView::onIsolName(int i, const std::string& text) {
    // Refreshes the cached insulation entry for enclosure i from the table by the chosen text,
    // before `showLayerThickness` reads its thickness.
    refdb::FillIsolData(m_ctx.state.caches, m_ctx.tables.isol, i, text);
    // The layer count is hidden when the chosen name equals `model::kNone`.
    txtIsolCount[i]->setVisible(text != model::kNone);
    showLayerThickness(i);
}

void StructureView::showLayerThickness(int i) {
    const std::int32_t mm = m_ctx.state.caches.isol[static_cast<std::size_t>(i)].Thickness;
    lblIsolThick[i]->setText(qs(model::layerThicknessText(mm, m_ctx.state.UnitSystem)));
}

QWidget* StructureView::inputFor(calc::Row row) const {
    for (int i = 0; i <= 6; ++i) {
        if (calc::enclosureRow(i) != row)
            continue;
        // Enclosure 0 lives on `picL`; while the panel is hidden, the layout list is the input
        // that would bring it back.
        if (i == 0 && picL->isHidden())
            return cboRoomLayout; // walls 5 and 6 exist only in the L-shaped plan
        // The layer count is preferred while visible; otherwise the insulation name list is
        // returned.
        if (!txtIsolCount[i]->isHidden())
            return txtIsolCount[i];
        return cboIsolName[i];
    }
    // Null when no enclosure maps to the row.
    return nullptr;
}

void StructureView::loadIsolLists() {
    // The table is loaded once, and its entries fill all seven lists. `fillList` blocks signals,
    // so no selection handler runs.
    const std::vector<std::string> entries = loadPicklist(m_ctx, m_ctx.tables.isol);
    for (int i = 0; i <= 6; ++i)
        fillList(cboIsolName[i], entries);
}

void StructureView::showNotches() {
    const auto& len = rec().WallLength;
    // Wall 5 shows `len[1] - len[3]`, and wall 6 shows `len[2] - len[4]`.
    showNotch(5, len[1], len[3]);
    showNotch(6, len[2], len[4]);
}

void StructureView::refresh(const project::ShownProject& shown) {
    // `showPosition` and `putName` set lists with signals blocked, so refreshing records no edit
    // and runs no handler.
    showPosition(m_ctx, cboRoomConstr, fields::RoomConstrList, -1);
    showPosition(m_ctx, cboRoomLayout, fields::RoomLayoutList, -1);
    showPosition(m_ctx, cboWallOrient, fields::WallOrientList, -1);
    txtWallHeight->show(shown);
    for (int i = 1; i <= 2; ++i)
        txtWallLength[i]->show(shown);
    for (int i = 3; i <= 4; ++i)
        txtLWallLength[i]->show(shown);
    for (int i = 0; i <= 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        putName(cboIsolName[i], shown.names.isol[k]);
        txtIsolCount[i]->show(shown);
        showPosition(m_ctx, cboIntPos[i], fields::IntPosList, i);
        txtIntTemp[i]->show(shown);
        // `onIntPos` is called directly, since the blocked list signal does not trigger it.
        onIntPos(i);
        // Same visibility rule as `onIsolName`, applied to the shown name.
        txtIsolCount[i]->setVisible(shown.names.isol[k] != model::kNone);
        showLayerThickness(i);
    }
    for (int i = 0; i <= 5; ++i)
        txtSolarPercent[i]->show(shown);
    // What follows from the values shown.
    txtWallHeight->sideEffect();
    onWallOrient();
    showLayout();
    showNotches();
}

} // namespace brumalo::views
