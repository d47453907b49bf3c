/*
 * Computes a room's operational heat gains in one of two modes chosen by MiscDetFlag: a percentage
 * of the subtotal of earlier gains, or in detail as infiltration, people, electric appliances and
 * miscellaneous sources. ServiceHeatGains picks the traced or the untraced instance of the
 * serviceGains template, so an untraced run fills no moist-air details and records no trail. Both
 * modes write through Cells, which formats each row's value cell and, when a LoadFigures is given,
 * records its watts there too. The rows of the mode not taken are cleared. Infiltration is added
 * to the ambient gain passed in, while the remaining parts replace the internal gain.
 */
#include "calc/service_gains.h"

#include "calc/checked.h"
#include "calc/enclosure.h"
#include "calc/moist_air.h"
#include "calc/trace.h"
#include "calc/trace_components.h"
#include "model/lists.h"
#include "model/units.h"

#include <cmath>

namespace brumalo::calc {

namespace {

// Coefficients of the air-change rate n = b × |Δt| + d × w + c; all zeros give n = 0 and so no
// infiltration gain.
struct Infiltration {
    double b; // multiplies the outdoor–room temperature difference
    double d; // multiplies the wind term
    double c; // added
};

// The infiltration terms by the airtightness of the enclosures.
Infiltration infiltration(std::string_view text) {
    // One entry per entry of lists::Cracks, in the same order, as the array size ties them; the
    // first is all zeros.
    static constexpr std::array<Infiltration, lists::Cracks.size()> kTerms{{
        {0, 0, 0},           // (нет)
        {0.022, 0.02, 0.25}, // high air permeability
        {0.014, 0.015, 0.2}, // medium
        {0.007, 0.01, 0.15}, // low
    }};
    // The fallback passed for a text not matched is all zeros, the same terms as the first entry.
    return lists::byEntry(lists::Cracks, kTerms, text, Infiltration{0, 0, 0});
}

// Heat from one person, W, by activity and the whole-degree room temperature.
double heatPerPerson(std::string_view activity, std::int32_t t) {
    const char* what = "теплоотдача людей";
    // Below 22 °C the heat falls by 2 W per degree (3.5 for high activity), above 28 °C by 1 W per
    // degree, and in between it is constant. For example, low activity at 20 °C gives 146 − 40 =
    // 106 W, and at 30 °C gives 130 − 30 = 100 W.
    const bool cool = t<22, warm = t> 28;
    switch (lists::indexOf(lists::Activity, activity)) {
    case 0: // low
        return cool ? sub32(146, mul32(2, t, what), what) : warm ? sub32(130, t, what) : 102;
    case 1: // moderate
        return cool ? sub32(176, mul32(2, t, what), what) : warm ? sub32(160, t, what) : 132;
    case 2: // high
        // 3.5 × t is not whole, so this band uses plain double arithmetic instead of the checked
        // 32-bit operations.
        return cool ? 325 - 3.5 * t : warm ? sub32(276, t, what) : 248;
    default:
        // An activity not in the list gives 0 W per person.
        return 0;
    }
}

// Writes a row's value cell, and its figure when the run keeps them;
// none clears both.
struct Cells {
    const CalcInput& in;
    ResultTable& table;
    // Null when the run keeps no figures; set and clear then touch only the table.
    LoadFigures* figures;

    void set(Row row, double watts) {
        table.value(row) = model::formatValue(model::Kind::HeatGain, watts, in.unitSystem);
        if (figures)
            figures->set(row, watts);
    }
    void clear(Row row) {
        table.value(row).clear();
        if (figures)
            figures->clear(row);
    }
};

// The service gains, with their trails only in the traced instance.
template <bool Traced>
double serviceGains(const CalcInput& in, double& ambientGain, double& internalGain, double subtotal,
                    Cells cells, Trace* trace) {
    const auto& r = in.record;
    // Any flag other than 1 selects the percentage mode. For example, MiscGains 10 with a subtotal
    // of 2000 W gives 200 W.
    if (r.MiscDetFlag != 1) {
        const double result = finite(0.01 * r.MiscGains * subtotal, "эксплуатационный теплоприток");
        if constexpr (Traced)
            traceServicePercentage(*trace, in, subtotal, result);
        // The percentage result replaces internalGain; ambientGain is left as it came in.
        internalGain = result;
        cells.clear(Row::Infiltration);
        cells.clear(Row::People);
        cells.clear(Row::Appliances);
        cells.clear(Row::MiscSources);
        cells.set(Row::Service, result);
        return result;
    }

    // Infiltration always brings outdoor design air.
    const CityData& city = in.caches.city;
    // The details are passed only in the traced instance; the untraced one hands nullptr to the
    // moist-air functions.
    MoistAirDetail rhoDetail, outDetail, roomDetail; // filled only for a trace
    constexpr bool traced = Traced;
    const double rho = MoistAirDensity(r.RoomTemp, r.RoomHum, traced ? &rhoDetail : nullptr);
    const double hOut = MoistAirEnthalpy(city.HwTemp, city.HwHum, traced ? &outDetail : nullptr);
    const double hRoom = MoistAirEnthalpy(r.RoomTemp, r.RoomHum, traced ? &roomDetail : nullptr);
    const double volume = roomVolume(in);
    const Infiltration k = infiltration(in.cracksText());
    // ((25 − 5.8) / 11.6)² = (19.2 / 11.6)² ≈ 1.6552² ≈ 2.7396.
    const double w = std::pow((1 / 0.04 - 5.8) / 11.6, 2); // wind term of the method, ≈ 2.7396
    // The difference is in whole degrees and its absolute value is taken: −26 °C outdoors and 20
    // °C in the room give 46.
    const std::int32_t dt =
        abs32(sub32(city.HwTemp, r.RoomTemp, "разность температур"), "разность температур");
    // For example, high permeability with dt 46 gives 0.022 × 46 + 0.02 × 2.7396 + 0.25 ≈ 1.3168
    // changes per hour.
    const double n = k.b * dt + k.d * w + k.c; // air changes per hour
    // m³ × 1/h × kg/m³ × kJ/kg gives kJ/h, and ÷ 3.6 gives W. When the outdoor enthalpy is below
    // the room's, the figure is negative and is taken as 0; the raw value is read only by the
    // trace.
    [[maybe_unused]] const double qInfRaw = volume * n * rho * (hOut - hRoom) / 3.6;
    double qInf = qInfRaw < 0 ? 0 : qInfRaw;

    const double perPerson = heatPerPerson(in.activityText(), r.RoomTemp);
    [[maybe_unused]] const double qPeopleRaw = perPerson * r.People;
    double qPeople = qPeopleRaw < 0 ? 0 : qPeopleRaw;
    const double qEl = r.Electric;
    const double qMisc = r.Nonelectric / 3.6; // kJ/h → W

    // Checked after clamping, so a non-finite figure still fails instead of slipping through the
    // comparison with 0.
    qInf = finite(qInf, "теплоприток от инфильтрации");
    qPeople = finite(qPeople, "теплоприток от людей");
    ambientGain += qInf;
    // Appliances and miscellaneous sources are taken as given, without clamping.
    internalGain = qPeople + qEl + qMisc;
    if constexpr (Traced)
        traceServiceDetailed(*trace, in,
                             {.rho = rho,
                              .rhoDetail = rhoDetail,
                              .hOut = hOut,
                              .outDetail = outDetail,
                              .hRoom = hRoom,
                              .roomDetail = roomDetail,
                              .volume = volume,
                              .b = k.b,
                              .d = k.d,
                              .c = k.c,
                              .w = w,
                              .dt = dt,
                              .n = n,
                              .qInfRaw = qInfRaw,
                              .qInf = qInf,
                              .perPerson = perPerson,
                              .qPeopleRaw = qPeopleRaw,
                              .qPeople = qPeople,
                              .qEl = qEl,
                              .qMisc = qMisc});

    // Clears the percentage row, so the table shows only the detailed rows.
    cells.clear(Row::Service);
    cells.set(Row::Infiltration, qInf);
    cells.set(Row::People, qPeople);
    cells.set(Row::Appliances, qEl);
    cells.set(Row::MiscSources, qMisc);
    // Equals the infiltration added to ambientGain plus the new internalGain.
    return qPeople + qInf + qEl + qMisc;
}

} // namespace

double ServiceHeatGains(const CalcInput& in, double& ambientGain, double& internalGain,
                        double subtotal, ResultTable& table, Trace* trace, LoadFigures* figures) {
    const Cells cells{in, table, figures};
    // A non-null trace alone decides whether the trails are recorded.
    return trace ? serviceGains<true>(in, ambientGain, internalGain, subtotal, cells, trace)
                 : serviceGains<false>(in, ambientGain, internalGain, subtotal, cells, nullptr);
}

} // namespace brumalo::calc
