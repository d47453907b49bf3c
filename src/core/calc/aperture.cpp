#include "calc/aperture.h"

#include "calc/checked.h"
#include "calc/enclosure.h"
#include "calc/solar.h"
#include "calc/trace_components.h"
#include "model/lists.h"
#include "model/project_record.h"

namespace brumalo::calc {

namespace {

// Share of the sun let through by the exterior shading, by the entry of
// the list; solid shade lets through what its percentage leaves.
double exteriorFactor(std::string_view text, std::int32_t shadePercent) {
    if (text == lists::SolidShade)
        return 1 - shadePercent * 0.01;
    static constexpr std::array<double, lists::ExtShade.size()> kFactor{
        1,    // (нет)
        0,    // solid shade: by its percentage, above
        0.15, // awning, light fabric
        0.2,  // awning, dark fabric
        0.1,  // louvred shutters at 45°
        0.15, // louvred shutters at 90°
        0.15, // venetian blinds at 45°
        0.2,  // venetian blinds at 90°
    };
    return lists::byEntry(lists::ExtShade, kFactor, text, 0.0);
}

// Share of the sun let through by the interior shading.
double interiorFactor(std::string_view text) {
    static constexpr std::array<double, lists::IntShade.size()> kFactor{
        1,   // (нет)
        0.6, // venetian blinds at 45°
        0.7, // venetian blinds at 90°
        0.4, // curtains, light fabric
        0.8, // curtains, dark fabric
    };
    return lists::byEntry(lists::IntShade, kFactor, text, 0.0);
}

// The gain of an aperture, with its trail only in the traced instance.
template <bool Traced>
double apertureGain(const CalcInput& in, int b, double& solarGain, Trail* trail) {
    const auto& r = in.record;
    const auto k = static_cast<std::size_t>(b);
    solarGain = 0;
    if (in.fenShown[k] == model::kNone) {
        if constexpr (Traced)
            traceUnusedAperture(*trail, in, b);
        return 0;
    }
    // The host enclosure: its index, orientation and solar share. A place
    // outside the list stands nowhere; walls 5 and 6 exist only in an
    // L-shaped room.
    const int wall = placeOfAperture(in, b);
    if (wall < 0 || (wall >= 5 && in.layoutText() == lists::Rectangular)) {
        if constexpr (Traced)
            traceUnusedAperture(*trail, in, b);
        return 0;
    }
    const int host = wall == 0 ? 5 : wall >= 5 ? 0 : wall;
    const std::string_view orientation = wall == 0 ? lists::Zenith : in.wallOrientText(wall);
    const auto hk = static_cast<std::size_t>(host);
    const double share = r.SolarPercent[hk] * 0.01;
    const bool internal = in.intPosText(host) == lists::Internal;
    const std::int32_t tOut = internal ? r.IntTemp[hk] : in.caches.city.HwTemp;

    const double area = (r.ApertHeight[k] / 1000.0) * (r.ApertWidth[k] / 1000.0) * r.FenNumber[k];
    const FenData& fen = in.caches.fen[k];
    const std::int32_t dt = sub32(tOut, r.RoomTemp, "разность температур");
    const double qdtRaw = area * fen.U * dt;
    const double qdt = qdtRaw < 0 ? 0 : qdtRaw;

    const double irr = internal ? 0 : SolarIrradiance(orientation, in.caches.city.GeoLat);
    const double e = exteriorFactor(in.extShadeText(b), r.ShadePercent[k]);
    const double c = interiorFactor(in.intShadeText(b));
    const double qsolRaw = share * irr * area * fen.Shgc * e * c;
    const double qsol = qsolRaw < 0 ? 0 : qsolRaw;

    solarGain = finite(qsol, "солнечный теплоприток через проём");
    const double total = finite(qdt + qsol, "теплоприток через проём");
    if constexpr (Traced)
        traceAperture(*trail, in,
                      {.b = b,
                       .host = host,
                       .orientation = orientation,
                       .share = share,
                       .internal = internal,
                       .tOut = tOut,
                       .dt = dt,
                       .area = area,
                       .qdtRaw = qdtRaw,
                       .qdt = qdt,
                       .irr = irr,
                       .e = e,
                       .c = c,
                       .qsolRaw = qsolRaw,
                       .qsol = qsol,
                       .total = total});
    return total;
}

} // namespace

double ApertureHeatGain(const CalcInput& in, int b, double& solarGain, Trail* trail) {
    return trail ? apertureGain<true>(in, b, solarGain, trail)
                 : apertureGain<false>(in, b, solarGain, nullptr);
}

} // namespace brumalo::calc
