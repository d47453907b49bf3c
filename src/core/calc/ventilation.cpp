#include "calc/ventilation.h"

#include "calc/checked.h"
#include "calc/enclosure.h"
#include "calc/moist_air.h"
#include "model/lists.h"

namespace brumalo::calc {

double VentilationHeatGain(const CalcInput& in) {
    const auto& r = in.record;
    const CityData& city = in.caches.city;

    // Natural ventilation brings outdoor design air, mechanical its supply air.
    const std::string_view type = in.roomAmbText();
    double hIn = 0;
    if (type == lists::NaturalAir)
        hIn = MoistAirEnthalpy(city.HwTemp, city.HwHum);
    else if (type == lists::MechanicalAir)
        hIn = MoistAirEnthalpy(r.VentTemp, r.VentHum);

    const double rho = MoistAirDensity(r.RoomTemp, r.RoomHum);
    const double hRoom = MoistAirEnthalpy(r.RoomTemp, r.RoomHum);
    const double volume = roomVolume(in);

    // kJ/h ÷ 3.6 = W.
    const double byRate = r.VentRate * volume * rho * (hIn - hRoom) / 3.6;
    const double bySanitary = static_cast<double>(r.People) * r.SanNorm * rho * (hIn - hRoom) / 3.6;

    double q = byRate;
    if (r.SanNormFlag == 1 && r.MiscDetFlag == 1 &&
        r.VentRate * volume < static_cast<double>(r.People) * r.SanNorm)
        q = bySanitary; // the per-person minimum asks for more air
    if (q < 0)
        q = 0;
    return finite(q, "теплоприток от вентиляции");
}

} // namespace brumalo::calc
