#pragma once
// The regime view "Режим": room air, ventilation, ground, the city or the
// default climate of a hemisphere, the operational gains (in detail on the
// frame fraMiscGains, or as one percentage) and the safety margin.

#include "calc/result_table.h"
#include "views/numeric_field.h"
#include "views/view_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace brumalo::views {

class RegimeView final : public QWidget {
    Q_OBJECT
public:
    explicit RegimeView(ViewContext& ctx, QWidget* parent = nullptr);

    // The control that drives a row of the results (the drill-down goes
    // there), or null when the row is not this view's or has no input now.
    [[nodiscard]] QWidget* inputFor(calc::Row row) const;

    // The cities' list, from the table as loaded.
    void fillCityList();
    void refresh(const project::ShownProject& shown);

    NumericField* txtRoomTemp;
    NumericField* txtRoomHum;
    NumericField* txtVentRate;
    QCheckBox* chkSanNorm;
    QComboBox* cboRoomAmb;
    QWidget* picMix;
    NumericField* txtVentTemp;
    NumericField* txtVentHum;
    NumericField* txtGroundTemp;
    QComboBox* cboCityName;
    QComboBox* cboUtopia;
    QLabel* lblUtopiaDef;
    // The design climate the calculation takes from the chosen row (or from
    // the default climate): temperature, humidity and latitude.
    QLabel* lblCityClimate;
    QGroupBox* fraMiscGains;
    QComboBox* cboCracks;
    NumericField* txtPeople;
    QComboBox* cboActivity;
    NumericField* txtSanNorm;
    NumericField* txtElectric;
    NumericField* txtNonelectric;
    QLabel* lblMiscGains;
    NumericField* txtMiscGains;
    QCheckBox* chkMiscDet;
    NumericField* txtSafety;

private:
    void buildLayout();
    void connectHandlers();
    void onCity(const std::string& text);
    void onHemisphere();
    void showDefaultCaption();
    // What the selections show and hide.
    void showCity(const std::string& shownCity);
    void showClimate();
    void showRoomAmb();
    void showSanNorm();
    void showMiscDet();

    ViewContext& m_ctx;
};

} // namespace brumalo::views
