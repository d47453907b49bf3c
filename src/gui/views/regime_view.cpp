#include "views/regime_view.h"

#include "model/lists.h"
#include "refdb/fill.h"
#include "views/view_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brumalo::views {

namespace {

using model::Kind;

// The numeric fields of this view: record field, kind and range (stored units).
BRUMALO_FIELD(kRoomTemp, "txtRoomTemp", Kind::Temperature, 0, 40, RoomTemp);
BRUMALO_FIELD(kRoomHum, "txtRoomHum", Kind::Percentage, 0, 100, RoomHum);
BRUMALO_FIELD(kVentRate, "txtVentRate", Kind::AirChangeRate, 0, kFieldMax, VentRate);
BRUMALO_FIELD(kVentTemp, "txtVentTemp", Kind::Temperature, 0, 50, VentTemp);
BRUMALO_FIELD(kVentHum, "txtVentHum", Kind::Percentage, 0, 100, VentHum);
BRUMALO_FIELD(kGroundTemp, "txtGroundTemp", Kind::Temperature, 0, 50, GroundTemp);
BRUMALO_FIELD(kPeople, "txtPeople", Kind::Count, 0, kFieldMax, People);
BRUMALO_FIELD(kSanNorm, "txtSanNorm", Kind::AirFlow, 0, kFieldMax, SanNorm);
BRUMALO_FIELD(kElectric, "txtElectric", Kind::Power, 0, kFieldMax, Electric);
BRUMALO_FIELD(kNonelectric, "txtNonelectric", Kind::HeatFlow, 0, kFieldMax, Nonelectric);
BRUMALO_FIELD(kMiscGains, "txtMiscGains", Kind::Percentage, 0, 100, MiscGains);
BRUMALO_FIELD(kSafety, "txtSafety", Kind::Percentage, 0, 100, Safety);

// The caption of the default climate of a hemisphere (the same in both unit systems).
const char* defaultCaption(std::string_view hemisphere) {
    if (hemisphere == refdb::kNorthern)
        return "гш: 45°сев; темп: 35°C (95°F); ов: 50%";
    if (hemisphere == refdb::kSouthern)
        return "гш: 45°южн; темп: 35°C (95°F); ов: 50%";
    return nullptr;
}

QCheckBox* makeCheck(const QString& name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setTristate(true);
    c->setCheckState(Qt::PartiallyChecked); // greyed until the first refresh
    return c;
}

} // namespace

RegimeView::RegimeView(ViewContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frm3"));
    setWindowTitle(QStringLiteral("Режим"));
    buildLayout();
    fillList(cboRoomAmb, lists::RoomAmb);
    fillList(cboCracks, lists::Cracks);
    fillList(cboUtopia, lists::Utopia);
    fillList(cboActivity, lists::Activity);
    connectHandlers();
}

void RegimeView::buildLayout() {
    auto* outer = new QHBoxLayout(this);

    // Left: the room, the ventilation and the ground.
    auto* left = new QWidget(this);
    QGridLayout* g = rowGrid(left, 8);
    const char* captions[] = {"Температура воздуха в помещении",
                              "Относительная влажность воздуха в помещении",
                              "Кратность вентиляции воздуха в помещении",
                              nullptr,
                              "Вентиляция помещения",
                              "Температура вентиляционного воздуха",
                              "Относительная влажность вентиляционного воздуха",
                              "Температура грунта под полом помещения"};
    for (int r = 0; r < 8; ++r)
        if (captions[r])
            place(g, captionLabel(QString::fromUtf8(captions[r]), left), r, 0);
    txtRoomTemp = new NumericField(m_ctx, kRoomTemp, -1, left);
    place(g, txtRoomTemp, 0, 1);
    txtRoomHum = new NumericField(m_ctx, kRoomHum, -1, left);
    place(g, txtRoomHum, 1, 1);
    txtVentRate = new NumericField(m_ctx, kVentRate, -1, left);
    place(g, txtVentRate, 2, 1);
    chkSanNorm = makeCheck(QStringLiteral("chkSanNorm"), QStringLiteral("Санитарная норма"), left);
    place(g, chkSanNorm, 3, 1);
    cboRoomAmb = makeList(QStringLiteral("cboRoomAmb"), left);
    place(g, cboRoomAmb, 4, 1);
    QGridLayout* mix = nullptr;
    picMix = panel(QStringLiteral("picMix"), 2, mix, left);
    txtVentTemp = new NumericField(m_ctx, kVentTemp, -1, picMix);
    place(mix, txtVentTemp, 0, 0);
    txtVentHum = new NumericField(m_ctx, kVentHum, -1, picMix);
    place(mix, txtVentHum, 1, 0);
    place(g, picMix, 5, 1, 2, 1);
    txtGroundTemp = new NumericField(m_ctx, kGroundTemp, -1, left);
    place(g, txtGroundTemp, 7, 1);
    g->setColumnMinimumWidth(0, 220);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(8, 1);
    outer->addWidget(left, 1);

    // Right: the climate, the operational gains and the safety margin.
    auto* right = new QWidget(this);
    auto* rv = new QVBoxLayout(right);
    auto* cityRow = new QGridLayout;
    cityRow->addWidget(captionLabel(QStringLiteral("Город"), right), 0, 0);
    cboCityName = makeList(QStringLiteral("cboCityName"), right);
    cityRow->addWidget(cboCityName, 0, 1);
    cboUtopia = makeList(QStringLiteral("cboUtopia"), right);
    cityRow->addWidget(cboUtopia, 0, 2);
    lblUtopiaDef = new QLabel(QStringLiteral("параметры по умолчанию"), right);
    lblUtopiaDef->setObjectName(QStringLiteral("lblUtopiaDef"));
    lblUtopiaDef->setAlignment(Qt::AlignCenter);
    lblUtopiaDef->hide();
    cityRow->addWidget(lblUtopiaDef, 1, 1, 1, 2);
    cityRow->setColumnStretch(1, 2);
    cityRow->setColumnStretch(2, 1);
    rv->addLayout(cityRow);

    fraMiscGains = new QGroupBox(QStringLiteral("Эксплуатационные теплопритоки"), right);
    fraMiscGains->setObjectName(QStringLiteral("fraMiscGains"));
    QFont titleFont = fraMiscGains->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    fraMiscGains->setFont(titleFont);
    QGridLayout* f = rowGrid(fraMiscGains, 6);
    const char* gains[] = {"Инфильтрация",
                           "Число одновременно присутствующих людей",
                           "Уровень активности",
                           "Санитарная норма подачи воздуха на одного человека",
                           "Суммарная мощность электрических приборов",
                           "Суммарный теплоприток от различных источников"};
    // The frame's title is bold italic; what it holds keeps the view's fonts.
    QFont normal = font();
    normal.setBold(false);
    normal.setItalic(false);
    QFont bold = normal;
    bold.setBold(true);
    for (int r = 0; r < 6; ++r) {
        QLabel* c = captionLabel(QString::fromUtf8(gains[r]), fraMiscGains);
        c->setFont(bold);
        place(f, c, r, 0);
    }
    cboCracks = makeList(QStringLiteral("cboCracks"), fraMiscGains);
    txtPeople = new NumericField(m_ctx, kPeople, -1, fraMiscGains);
    cboActivity = makeList(QStringLiteral("cboActivity"), fraMiscGains);
    txtSanNorm = new NumericField(m_ctx, kSanNorm, -1, fraMiscGains);
    txtElectric = new NumericField(m_ctx, kElectric, -1, fraMiscGains);
    txtNonelectric = new NumericField(m_ctx, kNonelectric, -1, fraMiscGains);
    QWidget* controls[] = {cboCracks,  txtPeople,   cboActivity,
                           txtSanNorm, txtElectric, txtNonelectric};
    for (int r = 0; r < 6; ++r) {
        controls[r]->setFont(normal);
        place(f, controls[r], r, 1);
    }
    f->setColumnStretch(0, 2);
    f->setColumnStretch(1, 1);
    rv->addWidget(fraMiscGains);

    auto* bottom = new QWidget(right);
    QGridLayout* b = rowGrid(bottom, 2);
    lblMiscGains = captionLabel(QStringLiteral("Эксплуатационные теплопритоки"), bottom);
    lblMiscGains->setObjectName(QStringLiteral("lblMiscGains"));
    place(b, lblMiscGains, 0, 0);
    txtMiscGains = new NumericField(m_ctx, kMiscGains, -1, bottom);
    place(b, txtMiscGains, 0, 1);
    chkMiscDet = makeCheck(QStringLiteral("chkMiscDet"), QStringLiteral("Подробно"), bottom);
    place(b, chkMiscDet, 0, 2);
    place(b, captionLabel(QStringLiteral("Коэффициент запаса"), bottom), 1, 0);
    txtSafety = new NumericField(m_ctx, kSafety, -1, bottom);
    place(b, txtSafety, 1, 1);
    b->setColumnStretch(0, 2);
    b->setColumnStretch(1, 1);
    rv->addWidget(bottom);
    rv->addStretch(1);
    // Hiding the hemisphere or the gains frame leaves everything else in place.
    for (QWidget* w : {static_cast<QWidget*>(cboUtopia), static_cast<QWidget*>(lblUtopiaDef),
                       static_cast<QWidget*>(fraMiscGains)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    outer->addWidget(right, 1);
}

void RegimeView::connectHandlers() {
    auto& state = m_ctx.state;
    auto onIndex = [this](QComboBox* c, std::function<void(int)> fn) {
        onSelect(m_ctx, c, std::move(fn));
    };
    onIndex(cboCityName, [this](int) { onCity(); });
    onIndex(cboUtopia, [this](int p) { onHemisphere(p); });
    onIndex(cboRoomAmb, [this, &state](int p) {
        state.Record.RoomAmb = static_cast<std::int16_t>(p);
        state.IsDirty = true;
        const std::string text = currentText(cboRoomAmb);
        if (text == lists::RoomAmb[0])
            picMix->hide();
        else if (text == lists::RoomAmb[1])
            picMix->show();
    });
    onIndex(cboCracks, [&state](int p) {
        state.Record.Cracks = static_cast<std::int16_t>(p);
        state.IsDirty = true;
    });
    onIndex(cboActivity, [&state](int p) {
        state.Record.Activity = static_cast<std::int16_t>(p);
        state.IsDirty = true;
    });
    connect(chkSanNorm, &QCheckBox::stateChanged, this, [this, &state](int) {
        const int v = checkValue(chkSanNorm->checkState());
        state.Record.SanNormFlag = static_cast<std::int16_t>(v);
        state.IsDirty = true;
        txtSanNorm->setVisible(v == 1);
    });
    connect(chkMiscDet, &QCheckBox::stateChanged, this, [this, &state](int) {
        const int v = checkValue(chkMiscDet->checkState());
        state.Record.MiscDetFlag = static_cast<std::int16_t>(v);
        state.IsDirty = true;
        const bool detailed = v == 1;
        fraMiscGains->setVisible(detailed);
        chkSanNorm->setVisible(detailed);
        lblMiscGains->setVisible(!detailed);
        txtMiscGains->setVisible(!detailed);
    });
}

void RegimeView::showDefaultCaption() {
    if (const char* caption = defaultCaption(currentText(cboUtopia)))
        lblUtopiaDef->setText(QString::fromUtf8(caption));
}

void RegimeView::onCity() {
    auto& state = m_ctx.state;
    const std::string text = currentText(cboCityName);
    model::setText(state.Record.CityName, text, model::kCityNameWidth);
    state.IsDirty = true;
    refdb::FillCityData(state.caches, m_ctx.tables.city, text, currentText(cboUtopia));
    const bool defaults = text == model::kDefaultCity;
    if (defaults)
        showDefaultCaption();
    cboUtopia->setVisible(defaults);
    lblUtopiaDef->setVisible(defaults);
}

void RegimeView::onHemisphere(int position) {
    auto& state = m_ctx.state;
    state.Record.Utopia = static_cast<std::int16_t>(position);
    state.IsDirty = true;
    if (currentText(cboCityName) != model::kDefaultCity)
        return; // with a real city the hemisphere changes nothing else
    refdb::FillCityData(state.caches, m_ctx.tables.city, model::kDefaultCity,
                        currentText(cboUtopia));
    showDefaultCaption();
}

void RegimeView::loadCityList() {
    fillList(cboCityName, loadPicklist(m_ctx, m_ctx.tables.city));
}

void RegimeView::refresh() {
    auto& r = m_ctx.state.Record;
    txtRoomHum->showValue(r.RoomHum);
    txtVentRate->showValue(r.VentRate);
    setCheckValue(chkSanNorm, r.SanNormFlag, "SanNormFlag");
    selectPosition(cboRoomAmb, r.RoomAmb, "RoomAmb");
    txtVentHum->showValue(r.VentHum);
    const std::string taken = r.CityName;
    SelectListItemByText(cboCityName, taken);
    r.CityName = taken; // the record keeps the file's name
    selectPosition(cboUtopia, r.Utopia, "Utopia");
    selectPosition(cboCracks, r.Cracks, "Cracks");
    txtPeople->showValue(r.People);
    selectPosition(cboActivity, r.Activity, "Activity");
    txtElectric->showValue(r.Electric);
    txtMiscGains->showValue(r.MiscGains);
    setCheckValue(chkMiscDet, r.MiscDetFlag, "MiscDetFlag");
    txtSafety->showValue(r.Safety);
    txtRoomTemp->showValue(r.RoomTemp);
    txtVentTemp->showValue(r.VentTemp);
    txtGroundTemp->showValue(r.GroundTemp);
    txtSanNorm->showValue(r.SanNorm);
    txtNonelectric->showValue(r.Nonelectric);
}

} // namespace brumalo::views
