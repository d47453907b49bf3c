#include "calc/aperture.h"

#include "calc/checked.h"
#include "calc/enclosure.h"
#include "calc/solar.h"
#include "model/project_record.h"

namespace brumalo::calc {

namespace {

// Share of the sun let through by the exterior shading.
double exteriorFactor(std::string_view text, std::int32_t shadePercent) {
    if (text == "(нет)")
        return 1;
    if (text == "Сплошная тень")
        return 1 - shadePercent * 0.01;
    if (text == "Навес (светлая ткань)")
        return 0.15;
    if (text == "Навес (тёмная ткань)")
        return 0.2;
    if (text == "Ставни-жалюзи (под 45°)")
        return 0.1;
    if (text == "Ставни-жалюзи (под 90°)")
        return 0.15;
    if (text == "Шторы-жалюзи (под 45°)")
        return 0.15;
    if (text == "Шторы-жалюзи (под 90°)")
        return 0.2;
    return 0;
}

// Share of the sun let through by the interior shading.
double interiorFactor(std::string_view text) {
    if (text == "(нет)")
        return 1;
    if (text == "Шторы-жалюзи (под 45°)")
        return 0.6;
    if (text == "Шторы-жалюзи (под 90°)")
        return 0.7;
    if (text == "Гардины (светлая ткань)")
        return 0.4;
    if (text == "Гардины (тёмная ткань)")
        return 0.8;
    return 0;
}

} // namespace

double ApertureHeatGain(const CalcInput& in, int b, double& solarGain) {
    const auto& r = in.record;
    const auto k = static_cast<std::size_t>(b);
    solarGain = 0;
    if (in.fenShown[k] == model::kNone)
        return 0;
    const std::string_view place = in.placeText(b);
    // Walls 5 and 6 exist only in an L-shaped room.
    if (in.layoutText() == "Прямоугольная" && (place == "Стена 5" || place == "Стена 6"))
        return 0;

    // The host enclosure: its index, orientation and solar share.
    const int wall = placeOfText(place);
    if (wall < 0)
        return 0; // not a place of the list: the aperture stands nowhere
    const int host = wall == 0 ? 5 : wall >= 5 ? 0 : wall;
    const std::string_view orientation = wall == 0 ? "Зенит" : in.wallOrientText(wall);
    const auto hk = static_cast<std::size_t>(host);
    const double share = r.SolarPercent[hk] * 0.01;
    const bool internal = in.intPosText(host) == "Внутреннее";
    const std::int32_t tOut = internal ? r.IntTemp[hk] : in.caches.city.HwTemp;

    const double area = (r.ApertHeight[k] / 1000.0) * (r.ApertWidth[k] / 1000.0) * r.FenNumber[k];
    const FenData& fen = in.caches.fen[k];
    double qdt = area * fen.U * sub32(tOut, r.RoomTemp, "разность температур");
    if (qdt < 0)
        qdt = 0;

    const double irr = internal ? 0 : SolarIrradiance(orientation, in.caches.city.GeoLat);
    const double e = exteriorFactor(in.extShadeText(b), r.ShadePercent[k]);
    const double c = interiorFactor(in.intShadeText(b));
    double qsol = share * irr * area * fen.Shgc * e * c;
    if (qsol < 0)
        qsol = 0;

    solarGain = finite(qsol, "солнечный теплоприток через проём");
    return finite(qdt + qsol, "теплоприток через проём");
}

} // namespace brumalo::calc
