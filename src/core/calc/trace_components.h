#pragma once
// How each part of the calculation writes its audit trail. The components
// compute as they always do and, only when a trail is asked for, hand their
// intermediate figures here in one of these structs; the functions below
// turn them into trail steps. Nothing here computes a figure of the result.

#include "calc/calc_input.h"
#include "calc/moist_air.h"
#include "calc/result_table.h"
#include "calc/trace.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::calc {

// Enclosure i (0 = walls 5 and 6, 1..4, 5 ceiling, 6 floor), areas in m².
struct EnclosureFigures {
    int i;
    double grossA, a, ap;    // gross (before raising), as used, apertures
    double grossA5, a5, ap5; // walls 5 and 6 (i = 0)
    double grossA6, a6, ap6;
    double rIsol, rMass, rExt, u; // m²·K/W, W/(m²·K)
    std::int32_t tOut, dt;        // °C, K
    double net, qdtRaw, qdt;      // m², W
    double absorb, share;         // fractions
    double irr, i5, i6;           // W/m²
    double qsolRaw, qsol, total;  // W
};
void traceEnclosure(Trail& trail, const CalcInput& in, const EnclosureFigures& f);

// Aperture b, when it is used.
struct ApertureFigures {
    int b;
    int host; // its enclosure's index
    std::string_view orientation;
    double share;
    bool internal;
    std::int32_t tOut, dt;
    double area, qdtRaw, qdt;
    double irr, e, c;
    double qsolRaw, qsol, total;
};
void traceAperture(Trail& trail, const CalcInput& in, const ApertureFigures& f);
// Aperture b gives nothing: no product, a wall that does not exist, no place.
void traceUnusedAperture(Trail& trail, const CalcInput& in, int b);

struct VentilationFigures {
    double hIn;
    MoistAirDetail inDetail;
    double rho;
    MoistAirDetail rhoDetail;
    double hRoom;
    MoistAirDetail roomDetail;
    double volume, byRate, bySanitary;
    bool sanitaryApplies, bySanitaryMinimum;
    double raw, q;
};
void traceVentilation(Trail& trail, const CalcInput& in, const VentilationFigures& f);

struct ServiceFigures {
    double rho;
    MoistAirDetail rhoDetail;
    double hOut;
    MoistAirDetail outDetail;
    double hRoom;
    MoistAirDetail roomDetail;
    double volume, b, d, c, w;
    std::int32_t dt;
    double n, qInfRaw, qInf;
    double perPerson, qPeopleRaw, qPeople, qEl, qMisc;
};
void traceServiceDetailed(Trace& trace, const CalcInput& in, const ServiceFigures& f);
void traceServicePercentage(Trace& trace, const CalcInput& in, double subtotal, double result);

// The run's own figures, W: sums, totals and the margin.
struct RunFigures {
    double encTotal, encSolar, apTotal, apSolar, vent, subtotal, serv, total, amb, sup, safe;
};
// The trails of the sums and totals, the cell texts and the shares of every
// row, once the run has written the table.
void traceRun(const CalcInput& in, const ResultTable& table, Trace& trace, const RunFigures& f);

// "Стена 1".."Стена 4", "Стены 5 и 6", "Потолок", "Пол" by enclosure index.
[[nodiscard]] std::string enclosureName(int i);

} // namespace brumalo::calc
