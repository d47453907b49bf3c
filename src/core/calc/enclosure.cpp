/*
 * Works out the heat that reaches a room through its walls, ceiling and floor, from the millimetre
 * dimensions and the list texts of the project record. grossArea and ApertureAreaOn give each
 * place's area. enclosureTransfer gives the resistances, the coefficient u and the temperature
 * beyond. enclosureGain joins these into conduction plus solar gain, each clamped at zero.
 * EnclosureHeatGain picks the traced or the plain instance of enclosureGain by whether a trail is
 * given. roomVolume reuses the same L-shaped notch as the ceiling's area.
 */
#include "calc/enclosure.h"

#include "calc/checked.h"
#include "calc/solar.h"
#include "calc/trace_components.h"
#include "model/lists.h"
#include "model/project_record.h"

namespace brumalo::calc {

namespace {

// Thermal resistance of the construction's mass, m²·K/W, by its class.
double massResistance(std::string_view construction) {
    // The array is sized from the list, so each construction class has its resistance at the same
    // position as its text in lists::RoomConstr.
    static constexpr std::array<double, lists::RoomConstr.size()> kResistance{
        0.00003, // light
        0.05,    // medium
        0.35,    // massive
    };
    return lists::byEntry(lists::RoomConstr, kResistance, construction, 0.0);
}

// Solar absorption factor of the outer surface by its colour (the walls'
// and the ceiling's kinds; the others absorb nothing).
double absorption(std::string_view kind) {
    // The factors follow the order of lists::IntPosCeiling.
    static constexpr std::array<double, lists::IntPosCeiling.size()> kFactor{
        0,    // internal
        0.25, // external, light
        0.5,  // external, medium
        0.75, // external, dark
        0,    // attic
    };
    return lists::byEntry(lists::IntPosCeiling, kFactor, kind, 0.0);
}

// Lengths of walls 1 − 3 and 2 − 4 in whole millimetres: the inner walls 5
// and 6 of an L-shaped room, and the sides of its missing corner.
std::int32_t notch13(const model::ProjectRecord& r) {
    // The difference is checked rather than plain, so lengths whose difference leaves the int32
    // range are reported rather than wrapped. With walls 1 and 3 of 6000 and 2000 mm this gives
    // 4000.
    return sub32(r.WallLength[1], r.WallLength[3], "разность длин стен 1 и 3");
}
std::int32_t notch24(const model::ProjectRecord& r) {
    return sub32(r.WallLength[2], r.WallLength[4], "разность длин стен 2 и 4");
}

} // namespace

// Places outside 0..6 give no area. Each aperture 1..8 adds width × height × count in m² when it
// has a product and stands on this place. For example, 1500 × 1200 mm with two units gives 3.6 m².
double ApertureAreaOn(const CalcInput& in, int place) {
    if (place < 0 || place > 6)
        return 0;
    const auto& r = in.record;
    double sum = 0;
    for (int b = 1; b <= 8; ++b) {
        const auto k = static_cast<std::size_t>(b);
        if (apertureTakesArea(in, b, place))
            sum += (r.ApertWidth[k] / 1000.0) * (r.ApertHeight[k] / 1000.0) * r.FenNumber[k];
    }
    return finite(sum, "площадь проёмов");
}

double grossArea(const CalcInput& in, int place) {
    const auto& r = in.record;
    const double h = r.WallHeight / 1000.0;
    switch (place) {
    case 0: {
        // The plan is wall 2 × wall 1. An L-shaped room loses notch24 × notch13. For example, 4 ×
        // 6 m less 2.5 × 4 m leaves 14 m².
        double a = r.WallLength[2] / 1000.0 * (r.WallLength[1] / 1000.0);
        if (in.layoutText() == lists::LShaped)
            a -= notch24(r) / 1000.0 * (notch13(r) / 1000.0);
        return a;
    }
    case 1:
    case 2:
    case 3:
    case 4:
        return r.WallLength[static_cast<std::size_t>(place)] / 1000.0 * h;
    case 5:
        return notch13(r) / 1000.0 * h;
    case 6:
        return notch24(r) / 1000.0 * h;
    default:
        return 0;
    }
}

// i indexes the record's per-enclosure arrays directly, so it must be 0..6. Insulation counts only
// when one is chosen. Its resistance is layers × thickness in m ÷ conductivity.
EnclosureTransfer enclosureTransfer(const CalcInput& in, int i) {
    const auto& r = in.record;
    const auto k = static_cast<std::size_t>(i);
    EnclosureTransfer t;
    if (in.isolShown[k] != model::kNone) {
        const IsolData& isol = in.caches.isol[k];
        t.rIsol = divide(r.IsolCount[k] * (isol.Thickness / 1000.0), isol.Htk,
                         "сопротивление теплоизоляции");
    }
    const std::string_view kind = in.intPosText(i);
    t.rMass = massResistance(in.constrText());
    t.tOut = in.caches.city.HwTemp;
    t.rExt = 0.04;
    // By default the outer side faces the city's design temperature with 0.04 of surface
    // resistance. Internal walls take the neighbouring room's temperature, ground floors the
    // ground temperature with a fixed mass resistance, and attics a different surface resistance.
    if (kind == lists::Internal) {
        t.tOut = r.IntTemp[k];
        t.rExt = 0.11;
    } else if (kind == lists::OnGround) {
        t.tOut = r.GroundTemp;
        t.rExt = 0;
        t.rMass = 0.32;
    } else if (kind == lists::Attic) {
        t.rExt = 0.09;
    }
    // The 0.11 is the inner surface. With no insulation, medium construction and an external side,
    // u = 1 ÷ (0 + 0.05 + 0.04 + 0.11) = 5 W/(m²·°C).
    t.u = divide(1, t.rIsol + t.rMass + t.rExt + 0.11, "коэффициент теплопередачи");
    return t;
}

namespace {

// The gain of an enclosure, with its trail only in the traced instance, so
// that a plain run does exactly the work it always did.
template <bool Traced>
double enclosureGain(const CalcInput& in, int i, double& solarGain, Trail* trail) {
    const auto& r = in.record;
    const auto k = static_cast<std::size_t>(i);

    // 1–2. Gross and aperture areas; no net area below zero.
    double a = 0, ap = 0, a5 = 0, ap5 = 0, a6 = 0, ap6 = 0;
    // Enclosure 0 is the pair of inner walls 5 and 6, kept apart so that each gets its own
    // orientation for the sun. The ceiling and floor both take the plan's area, but only the
    // ceiling holds apertures.
    if (i == 0) {
        a5 = grossArea(in, 5);
        ap5 = ApertureAreaOn(in, 5);
        a6 = grossArea(in, 6);
        ap6 = ApertureAreaOn(in, 6);
    } else if (i >= 1 && i <= 4) {
        a = grossArea(in, i);
        ap = ApertureAreaOn(in, i);
    } else {
        a = grossArea(in, 0); // the plan's area, for the ceiling and the floor
        ap = i == 5 ? ApertureAreaOn(in, 0) : 0;
    }
    // Before raising, for the trail.
    [[maybe_unused]] const double grossA = a, grossA5 = a5, grossA6 = a6;
    // Raising the gross area to the aperture area keeps every net area below at zero or more when
    // apertures exceed their wall.
    if (a5 < ap5)
        a5 = ap5;
    if (a6 < ap6)
        a6 = ap6;
    if (a < ap)
        a = ap;

    // 3–5. Resistances and the heat transfer coefficient.
    const EnclosureTransfer transfer = enclosureTransfer(in, i);
    const double rIsol = transfer.rIsol, rMass = transfer.rMass, rExt = transfer.rExt;
    const double u = transfer.u;
    const std::int32_t tOut = transfer.tOut;
    const std::string_view kind = in.intPosText(i);

    // 6–7. Conduction through the net area.
    const double net = i == 0 ? (a5 - ap5) + (a6 - ap6) : a - ap;
    // A cooler outside gives a negative product that is clamped to no gain. For example, u = 5,
    // net 10 m², 30 − 24 °C gives 300 W.
    const std::int32_t dt = sub32(tOut, r.RoomTemp, "разность температур");
    const double qdtRaw = u * net * dt;
    const double qdt = qdtRaw < 0 ? 0 : qdtRaw;

    // 8–13. The sun on the outer surface.
    const double absorb = absorption(kind);
    const std::int32_t lat = in.caches.city.GeoLat;
    // Only enclosures 0..5 have a solar share, so the floor gets no sun term unless its kind is an
    // attic.
    const double share = i <= 5 ? r.SolarPercent[k] * 0.01 : 0;
    double qsol = 0, irr = 0, i5 = 0, i6 = 0;
    if (i == 0) {
        i5 = SolarIrradiance(in.wallOrientText(5), lat);
        i6 = SolarIrradiance(in.wallOrientText(6), lat);
        qsol = ((a6 - ap6) * i6 + (a5 - ap5) * i5) * u * 0.75 * 0.04 * absorb * share;
    } else {
        if (i >= 1 && i <= 4)
            irr = SolarIrradiance(in.wallOrientText(i), lat);
        else if (i == 5)
            irr = SolarIrradiance(lists::Zenith, lat);
        qsol = (a - ap) * u * irr * 0.75 * 0.04 * absorb * share;
    }
    // An attic replaces the surface-absorption formula. It uses the net area and the share but
    // neither the irradiance nor the absorption.
    if (kind == lists::Attic) {
        // The attic: a temperature excess of 35 − 0.5·|latitude| kelvin.
        qsol = net * u * (35 - 0.5 * abs32(lat, "модуль широты")) * share;
    }
    [[maybe_unused]] const double qsolRaw = qsol;
    if (qsol < 0)
        qsol = 0;

    // The solar part is written out before the total so that callers can split it from conduction.
    solarGain = finite(qsol, "солнечный теплоприток ограждения");
    const double total = finite(qdt + qsol, "теплоприток через ограждение");
    if constexpr (Traced)
        traceEnclosure(*trail, in,
                       {.i = i,
                        .grossA = grossA,
                        .a = a,
                        .ap = ap,
                        .grossA5 = grossA5,
                        .a5 = a5,
                        .ap5 = ap5,
                        .grossA6 = grossA6,
                        .a6 = a6,
                        .ap6 = ap6,
                        .rIsol = rIsol,
                        .rMass = rMass,
                        .rExt = rExt,
                        .u = u,
                        .tOut = tOut,
                        .dt = dt,
                        .net = net,
                        .qdtRaw = qdtRaw,
                        .qdt = qdt,
                        .absorb = absorb,
                        .share = share,
                        .irr = irr,
                        .i5 = i5,
                        .i6 = i6,
                        .qsolRaw = qsolRaw,
                        .qsol = qsol,
                        .total = total});
    return total;
}

} // namespace

// A null trail runs the untraced instance, which builds no trace record.
double EnclosureHeatGain(const CalcInput& in, int i, double& solarGain, Trail* trail) {
    return trail ? enclosureGain<true>(in, i, solarGain, trail)
                 : enclosureGain<false>(in, i, solarGain, nullptr);
}

double roomVolume(const CalcInput& in) {
    const auto& r = in.record;
    // Plan × height. An L-shaped room subtracts its notch prism, for example 6 × 2.7 × 4 less 4 ×
    // 2.7 × 2.5 m³.
    double v = (r.WallLength[1] / 1000.0) * (r.WallHeight / 1000.0) * (r.WallLength[2] / 1000.0);
    if (in.layoutText() == lists::LShaped)
        v -= (notch13(r) / 1000.0) * (r.WallHeight / 1000.0) * (notch24(r) / 1000.0);
    return v;
}

} // namespace brumalo::calc
