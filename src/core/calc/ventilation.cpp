/*
 * Works out the heat brought in by ventilation: incoming air enthalpy less room air enthalpy,
 * times air mass per hour, as W. The air rate times room volume is used, unless a per-person
 * sanitary norm asks for more air. A negative result becomes zero before the finiteness check. One
 * template serves both uses, and the entry point picks the traced instance only when a trail is
 * given; that instance fills the moist-air details and hands every figure to traceVentilation.
 */
#include "calc/ventilation.h"

#include "calc/checked.h"
#include "calc/enclosure.h"
#include "calc/moist_air.h"
#include "calc/trace_components.h"
#include "model/lists.h"

namespace brumalo::calc {

namespace {

// The ventilation gain, with its trail only in the traced instance.
template <bool Traced> double ventilationGain(const CalcInput& in, Trail* trail) {
    const auto& r = in.record;
    const CityData& city = in.caches.city;
    MoistAirDetail inDetail, roomRho, roomH; // filled only for a trail
    constexpr bool traced = Traced;

    // Natural ventilation brings outdoor design air, mechanical its supply air.
    const std::string_view type = in.roomAmbText();
    double hIn = 0;
    // For any other ambient type hIn stays 0.
    if (type == lists::NaturalAir)
        hIn = MoistAirEnthalpy(city.HwTemp, city.HwHum, traced ? &inDetail : nullptr);
    else if (type == lists::MechanicalAir)
        hIn = MoistAirEnthalpy(r.VentTemp, r.VentHum, traced ? &inDetail : nullptr);

    const double rho = MoistAirDensity(r.RoomTemp, r.RoomHum, traced ? &roomRho : nullptr);
    const double hRoom = MoistAirEnthalpy(r.RoomTemp, r.RoomHum, traced ? &roomH : nullptr);
    const double volume = roomVolume(in);

    // kJ/h ÷ 3.6 = W.
    const double byRate = r.VentRate * volume * rho * (hIn - hRoom) / 3.6;
    const double bySanitary = static_cast<double>(r.People) * r.SanNorm * rho * (hIn - hRoom) / 3.6;

    double q = byRate;
    // The sanitary minimum counts only when both flags are 1; it then compares air volumes per
    // hour, VentRate × volume against People × SanNorm.
    const bool sanitaryApplies = r.SanNormFlag == 1 && r.MiscDetFlag == 1;
    const bool bySanitaryMinimum =
        sanitaryApplies && r.VentRate * volume < static_cast<double>(r.People) * r.SanNorm;
    if (bySanitaryMinimum)
        q = bySanitary; // the per-person minimum asks for more air
    // Keeps the figure before the clamp for the trail; only the traced instance reads it.
    [[maybe_unused]] const double raw = q;
    if (q < 0)
        q = 0;
    q = finite(q, "теплоприток от вентиляции");
    if constexpr (Traced)
        traceVentilation(*trail, in,
                         {.hIn = hIn,
                          .inDetail = inDetail,
                          .rho = rho,
                          .rhoDetail = roomRho,
                          .hRoom = hRoom,
                          .roomDetail = roomH,
                          .volume = volume,
                          .byRate = byRate,
                          .bySanitary = bySanitary,
                          .sanitaryApplies = sanitaryApplies,
                          .bySanitaryMinimum = bySanitaryMinimum,
                          .raw = raw,
                          .q = q});
    return q;
}

} // namespace

double VentilationHeatGain(const CalcInput& in, Trail* trail) {
    // A null trail selects the untraced instance, which passes no detail pointers to the moist-air
    // functions.
    return trail ? ventilationGain<true>(in, trail) : ventilationGain<false>(in, nullptr);
}

} // namespace brumalo::calc
