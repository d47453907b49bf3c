/*
 * Builds the regime view in two columns of controls and binds each control to its record field.
 * The bound list handlers, and the check box handlers in connectHandlers, update what depends on
 * them. refresh puts every value of a shown project first and then runs the show* functions, which
 * hide and show panels from the selections now displayed. The city and hemisphere handlers refill
 * the city cache through refdb::FillCityData before the climate caption is rebuilt from it.
 * inputFor depends on the visibility the show* functions leave.
 */
#include "views/regime_view.h"

#include "model/lists.h"
#include "model/units.h"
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

// The check boxes are tristate and start partially checked. Only putCheck during a refresh gives
// them a real state.
QCheckBox* makeCheck(const QString& name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setTristate(true);
    c->setCheckState(Qt::PartiallyChecked); // greyed until the first refresh
    return c;
}

} // namespace

RegimeView::RegimeView(ViewContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QString::fromLatin1(kViewNames[2].name));
    setWindowTitle(QString::fromUtf8(kViewNames[2].title));
    buildLayout();
    connectHandlers();
}

void RegimeView::buildLayout() {
    auto* outer = new QHBoxLayout(this);

    // Left: the room, the ventilation and the ground.
    auto* left = new QWidget(this);
    // Row r of the grid holds caption r; the null at index 3 leaves the row of chkSanNorm with no
    // caption, since the box carries its own text.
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
    // Every field and list of this view gets index -1, the same index its list bindings and later
    // lookups use.
    txtRoomTemp = new NumericField(m_ctx, fields::RoomTemp, -1, left);
    place(g, txtRoomTemp, 0, 1);
    txtRoomHum = new NumericField(m_ctx, fields::RoomHum, -1, left);
    place(g, txtRoomHum, 1, 1);
    txtVentRate = new NumericField(m_ctx, fields::VentRate, -1, left);
    place(g, txtVentRate, 2, 1);
    chkSanNorm = makeCheck(QStringLiteral("chkSanNorm"), QStringLiteral("Санитарная норма"), left);
    place(g, chkSanNorm, 3, 1);
    cboRoomAmb = makeList(QStringLiteral("cboRoomAmb"), left);
    place(g, cboRoomAmb, 4, 1);
    QGridLayout* mix = nullptr;
    // picMix is a two-row panel holding the ventilation air's temperature and humidity; it spans
    // grid rows 5 and 6, so showRoomAmb hides both fields at once.
    picMix = panel(QStringLiteral("picMix"), 2, mix, left);
    txtVentTemp = new NumericField(m_ctx, fields::VentTemp, -1, picMix);
    place(mix, txtVentTemp, 0, 0);
    txtVentHum = new NumericField(m_ctx, fields::VentHum, -1, picMix);
    place(mix, txtVentHum, 1, 0);
    place(g, picMix, 5, 1, 2, 1);
    txtGroundTemp = new NumericField(m_ctx, fields::GroundTemp, -1, left);
    place(g, txtGroundTemp, 7, 1);
    g->setColumnMinimumWidth(0, 220);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    // Row 8 has no control and takes the spare height, which keeps the rows packed at the top.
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
    // The default-parameters label starts hidden; showCity shows it only for the default city.
    lblUtopiaDef = new QLabel(QStringLiteral("параметры по умолчанию"), right);
    lblUtopiaDef->setObjectName(QStringLiteral("lblUtopiaDef"));
    lblUtopiaDef->setAlignment(Qt::AlignCenter);
    lblUtopiaDef->hide();
    cityRow->addWidget(lblUtopiaDef, 1, 1, 1, 2);
    lblCityClimate = new QLabel(right);
    lblCityClimate->setObjectName(QStringLiteral("lblCityClimate"));
    lblCityClimate->setWordWrap(true);
    cityRow->addWidget(lblCityClimate, 2, 1, 1, 2);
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
    // normal starts from the view's own font with bold and italic cleared; the captions get a bold
    // copy of it, the controls the plain one.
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
    txtPeople = new NumericField(m_ctx, fields::People, -1, fraMiscGains);
    cboActivity = makeList(QStringLiteral("cboActivity"), fraMiscGains);
    txtSanNorm = new NumericField(m_ctx, fields::SanNorm, -1, fraMiscGains);
    txtElectric = new NumericField(m_ctx, fields::Electric, -1, fraMiscGains);
    txtNonelectric = new NumericField(m_ctx, fields::Nonelectric, -1, fraMiscGains);
    // This order matches the gains captions row by row, so control r sits beside caption r.
    QWidget* controls[] = {cboCracks,  txtPeople,   cboActivity,
                           txtSanNorm, txtElectric, txtNonelectric};
    for (int r = 0; r < 6; ++r) {
        controls[r]->setFont(normal);
        place(f, controls[r], r, 1);
    }
    // The captions wrap; the lists keep room for their longest entries.
    f->setColumnStretch(0, 1);
    f->setColumnStretch(1, 1);
    rv->addWidget(fraMiscGains);

    auto* bottom = new QWidget(right);
    QGridLayout* b = rowGrid(bottom, 2);
    lblMiscGains = captionLabel(QStringLiteral("Эксплуатационные теплопритоки"), bottom);
    lblMiscGains->setObjectName(QStringLiteral("lblMiscGains"));
    place(b, lblMiscGains, 0, 0);
    txtMiscGains = new NumericField(m_ctx, fields::MiscGains, -1, bottom);
    place(b, txtMiscGains, 0, 1);
    chkMiscDet = makeCheck(QStringLiteral("chkMiscDet"), QStringLiteral("Подробно"), bottom);
    place(b, chkMiscDet, 0, 2);
    place(b, captionLabel(QStringLiteral("Коэффициент запаса"), bottom), 1, 0);
    txtSafety = new NumericField(m_ctx, fields::Safety, -1, bottom);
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
    // The city list is bound to state.shown.city; a new choice goes to onCity with the chosen
    // text.
    bindPicklist(m_ctx, cboCityName, fields::CityNameList, -1, state.shown.city,
                 [this](const std::string& text) { onCity(text); });
    bindList(m_ctx, cboUtopia, fields::UtopiaList, -1, [this] { onHemisphere(); });
    bindList(m_ctx, cboRoomAmb, fields::RoomAmbList, -1, [this] { showRoomAmb(); });
    bindList(m_ctx, cboCracks, fields::CracksList, -1);
    bindList(m_ctx, cboActivity, fields::ActivityList, -1);
    // The flag is written first, so showSanNorm and the change handling both see the new state;
    // endEdit follows changed.
    connect(chkSanNorm, &QCheckBox::stateChanged, this, [this, &state](int) {
        state.Record.SanNormFlag = static_cast<std::int16_t>(checkValue(chkSanNorm->checkState()));
        showSanNorm();
        m_ctx.changed(chkSanNorm);
        m_ctx.endEdit();
    });
    connect(chkMiscDet, &QCheckBox::stateChanged, this, [this, &state](int) {
        state.Record.MiscDetFlag = static_cast<std::int16_t>(checkValue(chkMiscDet->checkState()));
        showMiscDet();
        m_ctx.changed(chkMiscDet);
        m_ctx.endEdit();
    });
}

void RegimeView::showRoomAmb() {
    const std::string text = currentText(cboRoomAmb);
    // A text that matches neither list entry leaves picMix as it was.
    if (text == lists::NaturalAir)
        picMix->hide();
    else if (text == lists::MechanicalAir)
        picMix->show();
}

void RegimeView::showSanNorm() {
    // Only the fully checked state (value 1) shows the field; unchecked and partial both hide it.
    txtSanNorm->setVisible(checkValue(chkSanNorm->checkState()) == 1);
}

void RegimeView::showMiscDet() {
    // Detailed mode shows the gains frame and the sanitary-norm check; otherwise only the single
    // percentage and its label show. inputFor relies on exactly this split.
    const bool detailed = checkValue(chkMiscDet->checkState()) == 1;
    fraMiscGains->setVisible(detailed);
    chkSanNorm->setVisible(detailed);
    lblMiscGains->setVisible(!detailed);
    txtMiscGains->setVisible(!detailed);
}

void RegimeView::showDefaultCaption() {
    const std::string caption = refdb::defaultClimateCaption(currentText(cboUtopia));
    // An empty caption leaves the label's previous text in place.
    if (!caption.empty())
        lblUtopiaDef->setText(qs(caption));
}

void RegimeView::onCity(const std::string& text) {
    // caches.city is refilled for the chosen city and the current hemisphere before showClimate
    // reads it.
    refdb::FillCityData(m_ctx.state.caches, m_ctx.tables.city, text, currentText(cboUtopia));
    showCity(text);
    showClimate();
}

void RegimeView::showClimate() {
    const CityData& c = m_ctx.state.caches.city;
    lblCityClimate->setText(
        qs("Расчётный климат: " +
           model::displayText(Kind::Temperature, c.HwTemp, m_ctx.state.UnitSystem) + ", " +
           std::to_string(c.HwHum) + " %, широта " + refdb::latitudeText(c.GeoLat)));
}

void RegimeView::showCity(const std::string& text) {
    // Only the default city offers a hemisphere choice and its caption.
    const bool defaults = text == model::kDefaultCity;
    if (defaults)
        showDefaultCaption();
    cboUtopia->setVisible(defaults);
    lblUtopiaDef->setVisible(defaults);
}

void RegimeView::onHemisphere() {
    auto& state = m_ctx.state;
    if (state.shown.city != model::kDefaultCity)
        return; // with a real city the hemisphere changes nothing else
    // The city data is refilled for the default city with the newly chosen hemisphere.
    refdb::FillCityData(state.caches, m_ctx.tables.city, model::kDefaultCity,
                        currentText(cboUtopia));
    showDefaultCaption();
    showClimate();
}

QWidget* RegimeView::inputFor(calc::Row row) const {
    using calc::Row;
    if (row == Row::Ventilation)
        return txtVentRate;
    if (row == Row::Margin)
        return txtSafety;
    // Only rows from Service through MiscSources reach the service lookup below.
    if (row < Row::Service || row > Row::MiscSources)
        return nullptr;
    // The service rows: the one percentage, or the detail that drives each row.
    if (!txtMiscGains->isHidden())
        return txtMiscGains;
    if (fraMiscGains->isHidden())
        return nullptr;
    // The index is the row's offset from Service: Service gives chkMiscDet, and Service plus 2
    // gives txtPeople.
    const std::array<QWidget*, 5> details{chkMiscDet, cboCracks, txtPeople, txtElectric,
                                          txtNonelectric};
    return details[static_cast<std::size_t>(static_cast<int>(row) -
                                            static_cast<int>(Row::Service))];
}

void RegimeView::fillCityList() {
    fillList(cboCityName, m_ctx.tables.city.entries());
}

void RegimeView::refresh(const project::ShownProject& shown) {
    const auto& r = shown.record;
    // The ventilation air fields are filled even while picMix is hidden, so they hold correct text
    // when it appears.
    txtRoomHum->show(shown);
    txtVentRate->show(shown);
    putCheck(chkSanNorm, r.SanNormFlag);
    showPosition(m_ctx, cboRoomAmb, fields::RoomAmbList, -1);
    txtVentHum->show(shown);
    putName(cboCityName, shown.names.city);
    showPosition(m_ctx, cboUtopia, fields::UtopiaList, -1);
    showPosition(m_ctx, cboCracks, fields::CracksList, -1);
    txtPeople->show(shown);
    showPosition(m_ctx, cboActivity, fields::ActivityList, -1);
    txtElectric->show(shown);
    txtMiscGains->show(shown);
    putCheck(chkMiscDet, r.MiscDetFlag);
    txtSafety->show(shown);
    txtRoomTemp->show(shown);
    txtVentTemp->show(shown);
    txtGroundTemp->show(shown);
    txtSanNorm->show(shown);
    txtNonelectric->show(shown);
    // What follows from the selections shown.
    showRoomAmb();
    showSanNorm();
    showMiscDet();
    // The city comes from the shown names, which the refresh also stores as state.shown.city.
    showCity(shown.names.city);
    showClimate();
}

} // namespace brumalo::views
