// The audit trails of the enclosures and the apertures.
#include "calc/enclosure.h"
#include "calc/trace_components.h"
#include "model/lists.h"
#include "model/project_record.h"

#include <cmath>

namespace brumalo::calc {

namespace {

// Formats a figure through operand, the same call the trail uses for operands, so every numbers
// line in these trails reads alike.
std::string num(double v) {
    return operand(v);
}

// A whole number of millimetres written in metres, as the formulas use it.
std::string metres(std::int32_t mm) {
    // Divides by 1000.0 in floating point, so 2500 mm shows as 2.5; integer division would drop
    // the fraction.
    return operand(mm / 1000.0);
}

// Joins a symbol and an index into a trail symbol: "L" and 3 give "L3", "Ap" and 5 give "Ap5".
std::string indexed(std::string_view symbol, int i) {
    return std::string(symbol) + std::to_string(i);
}

// The figures of the plan: height and the lengths the areas are made of.
void lengths(Trail& t, const model::ProjectRecord& r, std::initializer_list<int> walls) {
    // Records each listed wall length as an input in the order given; the walls 5 and 6 branch
    // passes {1, 3, 2, 4} so the lengths appear in the pairs the two differences use. Each index
    // is used directly as a WallLength position.
    for (int w : walls)
        t.input("Длина стены " + std::to_string(w), indexed("L", w),
                r.WallLength[static_cast<std::size_t>(w)], Qty::Length);
}

// The area of the apertures standing on a place, term by term.
void apertureArea(Trail& t, const CalcInput& in, int place, double ap, const std::string& symbol) {
    // Only the shown terms are built here; the area itself is the caller's figure ap, so the text
    // and the value come from different places.
    const auto& r = in.record;
    std::string numbers, which;
    // Checks apertures 1 through 8 and keeps only those apertureTakesArea counts for this place.
    for (int b = 1; b <= 8; ++b) {
        if (!apertureTakesArea(in, b, place))
            continue;
        const auto k = static_cast<std::size_t>(b);
        // Each term is width × height × count in metres, with " + " only before the second and
        // later terms, e.g. "1.2 × 1.5 × 2 + 0.9 × 2.1 × 1".
        numbers += (numbers.empty() ? "" : " + ") + metres(r.ApertWidth[k]) + " × " +
                   metres(r.ApertHeight[k]) + " × " + num(r.FenNumber[k]);
        which += (which.empty() ? "" : ", ") + std::to_string(b);
    }
    // With no aperture on the place the area is an input rather than a step with an empty formula.
    // A list with one number has no comma, which picks the singular label.
    if (which.empty())
        t.input("Площадь проёмов (проёмов нет)", symbol, ap, Qty::Area);
    else
        t.step("Площадь проёмов (" +
                   std::string(which.find(',') == std::string::npos ? "проём " : "проёмы ") +
                   which + ")",
               symbol, "Σ ширина × высота × количество", numbers, ap, Qty::Area);
}

// A gross area smaller than its apertures is raised to them.
void raised(Trail& t, double gross, double ap, const std::string& symbol) {
    // Only a note of the raise is added; the raised value ap is the one the component used. Equal
    // areas add nothing.
    if (gross < ap)
        t.step("Проёмы больше ограждения: его площадь принята равной площади проёмов", symbol, {},
               {}, ap, Qty::Area);
}

// The outside temperature by the kind of what lies beyond.
std::string outsideLabel(std::string_view kind) {
    // Internal and on-ground kinds get their own labels; every other kind, including the empty
    // view traceAperture passes for an external aperture, gets the outdoor design temperature
    // label.
    if (kind == lists::Internal)
        return "Температура в соседнем помещении";
    if (kind == lists::OnGround)
        return "Температура грунта";
    return "Расчётная температура наружного воздуха";
}

void temperatures(Trail& t, const CalcInput& in, std::string_view kind, std::int32_t tOut,
                  std::int32_t dt) {
    t.input(outsideLabel(kind), "t_out", tOut, Qty::Temperature);
    t.input("Температура в помещении", "t_room", in.record.RoomTemp, Qty::Temperature);
    // The difference is the component's dt, not recomputed: tOut 32 and RoomTemp 20 show "32 − 20"
    // beside a value of 12.
    t.step("Разность температур", "Δt", "t_out − t_room",
           num(tOut) + " − " + num(in.record.RoomTemp), dt, Qty::TempDifference);
}

// The irradiance on a surface: the quadratic of the method for a surface
// facing the equator, otherwise the value of its orientation's table.
void irradiance(Trail& t, std::string_view orientation, std::int32_t lat, double irr,
                const std::string& symbol, const std::string& whose) {
    t.choice("Ориентация" + whose, orientation);
    // Orientation entry 2 with a positive latitude, or entry 0 with a negative one, takes the
    // quadratic; latitude 0 matches neither and shows the table value as an input.
    const bool facingEquator = (orientation == lists::WallOrient[2] && lat > 0) ||
                               (orientation == lists::WallOrient[0] && lat < 0);
    if (facingEquator)
        t.step("Солнечная радиация" + whose, symbol, "21.3 × |φ| − 381 − 0.12 × φ²",
               "21.3 × " + num(std::fabs(lat)) + " − 381 − 0.12 × " + num(lat) + "²", irr,
               Qty::HeatFlux);
    else
        t.input("Солнечная радиация" + whose + " (по ориентации и широте)", symbol, irr,
                Qty::HeatFlux);
}

void solarShare(Trail& t, std::int32_t percent, double share) {
    // Shows the percentage turned into a fraction, e.g. 75 gives 75 × 0.01 = 0.75; the value is
    // the component's share.
    t.step("Доля солнечной радиации (" + std::to_string(percent) + " %)", "s", {},
           num(percent) + " × 0.01", share, Qty::Number);
}

void clamp(Trail& t, double raw, const std::string& symbol) {
    // Adds the clamp only when the raw figure is negative; the zero that replaced it appears in
    // the later step that uses qdt or qsol.
    if (raw < 0)
        t.clampedToZero(symbol, Qty::Heat);
}

// The solar gain clamped at zero, then the row's gain as the sum of both parts.
template <class Figures> void finish(Trail& t, const Figures& f, const char* label) {
    // Serves both EnclosureFigures and ApertureFigures, reading only qsolRaw, qdt, qsol and total.
    // The total and solar it stores on the trail are what traceRun's sums read for each evaluated
    // row.
    clamp(t, f.qsolRaw, "Q_sol");
    t.step(label, "Q", "Q_dt + Q_sol", num(f.qdt) + " + " + num(f.qsol), f.total, Qty::Heat);
    t.total = f.total;
    t.solar = f.qsol;
}

} // namespace

// Index 0, 5 and 6 have their own names; any other index, 1..4 included, gets the wall label with
// that number.
std::string enclosureName(int i) {
    switch (i) {
    case 0:
        return "Стены 5 и 6";
    case 5:
        return "Потолок";
    case 6:
        return "Пол";
    default:
        return "Стена " + std::to_string(i);
    }
}

// Records the areas, then the resistances and U, then conduction, then the sun. Every figure shown
// comes from f; the record and caches are read only for inputs and the numbers text.
void traceEnclosure(Trail& t, const CalcInput& in, const EnclosureFigures& f) {
    const auto& r = in.record;
    const int i = f.i;
    const auto k = static_cast<std::size_t>(i);
    // The enclosure's kind picks labels below: on-ground changes the mass-resistance label,
    // internal the surface-resistance and temperature labels, and attic the whole solar part.
    const std::string_view kind = in.intPosText(i);
    t.choice("Ограждение", enclosureName(i));
    t.choice("Вид ограждения", kind);

    // Areas.
    if (i >= 1 && i <= 4) {
        t.input("Высота помещения", "H", r.WallHeight, Qty::Length);
        lengths(t, r, {i});
        t.step("Площадь стены", "A", indexed("L", i) + " × H",
               metres(r.WallLength[k]) + " × " + metres(r.WallHeight), f.grossA, Qty::Area);
        apertureArea(t, in, i, f.ap, "Ap");
        raised(t, f.grossA, f.ap, "A");
    } else if (i == 0) {
        t.input("Высота помещения", "H", r.WallHeight, Qty::Length);
        lengths(t, r, {1, 3, 2, 4});
        // Records one of walls 5 and 6 as (La − Lb) × H: wall 5 with L1 = 6000, L3 = 4000 and H =
        // 3000 mm shows (6 − 4) × 3 for 6 m².
        const auto side = [&](int wall, int a, int b, double gross, double ap) {
            t.step("Площадь стены " + std::to_string(wall), indexed("A", wall),
                   "(" + indexed("L", a) + " − " + indexed("L", b) + ") × H",
                   "(" + metres(r.WallLength[static_cast<std::size_t>(a)]) + " − " +
                       metres(r.WallLength[static_cast<std::size_t>(b)]) + ") × " +
                       metres(r.WallHeight),
                   gross, Qty::Area);
            apertureArea(t, in, wall, ap, indexed("Ap", wall));
            raised(t, gross, ap, indexed("A", wall));
        };
        side(5, 1, 3, f.grossA5, f.ap5);
        side(6, 2, 4, f.grossA6, f.ap6);
    } else {
        const auto L = [&](int w) { return metres(r.WallLength[static_cast<std::size_t>(w)]); };
        // An L-shaped plan is the full rectangle less the missing corner: L1 = 8, L2 = 6, L3 = 5,
        // L4 = 4 m give 48 − (6 − 4) × (8 − 5) = 42 m².
        if (in.layoutText() == lists::LShaped) {
            lengths(t, r, {1, 2, 3, 4});
            t.step("Площадь (план без недостающего угла)", "A", "L1 × L2 − (L2 − L4) × (L1 − L3)",
                   L(1) + " × " + L(2) + " − (" + L(2) + " − " + L(4) + ") × (" + L(1) + " − " +
                       L(3) + ")",
                   f.grossA, Qty::Area);
        } else {
            lengths(t, r, {1, 2});
            t.step("Площадь", "A", "L1 × L2", L(1) + " × " + L(2), f.grossA, Qty::Area);
        }
        // Ceiling apertures are looked up under place 0; the floor shows its aperture area as a
        // plain input without looking any up.
        if (i == 5) {
            apertureArea(t, in, 0, f.ap, "Ap");
            raised(t, f.grossA, f.ap, "A");
        } else {
            t.input("Площадь проёмов (в полу проёмов нет)", "Ap", f.ap, Qty::Area);
        }
    }

    // Resistances and the heat transfer coefficient.
    const std::string_view isol = in.isolShown[k];
    t.choice("Теплоизоляция", isol);
    // With no insulation only the resulting resistance is shown; otherwise n × δ / λ is built from
    // the cached product data, its thickness in millimetres shown in metres.
    if (isol == model::kNone) {
        t.input("Сопротивление теплоизоляции", "R_isol", f.rIsol, Qty::Resistance);
    } else {
        const IsolData& d = in.caches.isol[k];
        t.input("Число слоёв", "n", r.IsolCount[k], Qty::Count);
        t.input("Толщина слоя", "δ", d.Thickness, Qty::Length);
        t.input("Теплопроводность", "λ", d.Htk, Qty::Conductivity);
        t.step("Сопротивление теплоизоляции", "R_isol", "n × δ / λ",
               num(r.IsolCount[k]) + " × " + metres(d.Thickness) + " / " + num(d.Htk), f.rIsol,
               Qty::Resistance);
    }
    t.choice("Конструкция помещения", in.constrText());
    t.input(kind == lists::OnGround ? "Сопротивление массы (пол на грунте: всегда 0.32)"
                                    : "Сопротивление массы конструкции",
            "R_mass", f.rMass, Qty::Resistance);
    t.input(kind == lists::Internal ? "Сопротивление поверхности со стороны соседнего помещения"
                                    : "Сопротивление наружной поверхности",
            "R_ext", f.rExt, Qty::Resistance);
    t.step("Коэффициент теплопередачи", "U", "1 / (R_isol + R_mass + R_ext + 0.11)",
           "1 / (" + num(f.rIsol) + " + " + num(f.rMass) + " + " + num(f.rExt) + " + 0.11)", f.u,
           Qty::Transmittance);

    // Conduction.
    temperatures(t, in, kind, f.tOut, f.dt);
    // Walls 5 and 6 subtract each wall's own apertures from its area as used (a5, a6), not from
    // the gross areas.
    if (i == 0)
        t.step("Площадь стен без проёмов", "A_net", "(A5 − Ap5) + (A6 − Ap6)",
               "(" + num(f.a5) + " − " + num(f.ap5) + ") + (" + num(f.a6) + " − " + num(f.ap6) +
                   ")",
               f.net, Qty::Area);
    else
        t.step("Площадь без проёмов", "A_net", "A − Ap", num(f.a) + " − " + num(f.ap), f.net,
               Qty::Area);
    t.step("Теплоприток за счёт разности температур", "Q_dt", "U × A_net × Δt",
           num(f.u) + " × " + num(f.net) + " × " + num(f.dt), f.qdtRaw, Qty::Heat);
    // Q_dt is shown raw first; the clamp note follows only when it is negative, and finish shows
    // the clamped qdt.
    clamp(t, f.qdtRaw, "Q_dt");

    // The sun.
    const std::int32_t lat = in.caches.city.GeoLat;
    // The floor shows its solar figure as an input, an attic uses an excess temperature, and every
    // other enclosure uses irradiance and absorption.
    if (i == 6) {
        t.input("Теплоприток от солнечной радиации (для пола не учитывается)", "Q_sol", f.qsolRaw,
                Qty::Heat);
    } else if (kind == lists::Attic) {
        t.input("Широта", "φ", lat, Qty::Latitude);
        solarShare(t, r.SolarPercent[k], f.share);
        // The excess is worked out here for display only: φ = 50 gives 35 − 0.5 × 50 = 10 K.
        const double excess = 35 - 0.5 * std::fabs(lat);
        t.step("Избыточная температура чердака", "Δt_att", "35 − 0.5 × |φ|",
               "35 − 0.5 × " + num(std::fabs(lat)), excess, Qty::TempDifference);
        t.step("Теплоприток от солнечной радиации (чердак)", "Q_sol", "A_net × U × Δt_att × s",
               num(f.net) + " × " + num(f.u) + " × " + num(excess) + " × " + num(f.share),
               f.qsolRaw, Qty::Heat);
    } else {
        t.input("Коэффициент поглощения поверхности", "a", f.absorb, Qty::Number);
        t.input("Широта", "φ", lat, Qty::Latitude);
        // Walls 5 and 6 each show their own orientation and irradiance; the ceiling uses the
        // zenith entry instead of a wall orientation.
        if (i == 0) {
            irradiance(t, in.wallOrientText(5), lat, f.i5, "I5", " стены 5");
            irradiance(t, in.wallOrientText(6), lat, f.i6, "I6", " стены 6");
        } else {
            irradiance(t, i == 5 ? lists::Zenith : in.wallOrientText(i), lat, f.irr, "I", "");
        }
        solarShare(t, r.SolarPercent[k], f.share);
        if (i == 0)
            t.step("Теплоприток от солнечной радиации", "Q_sol",
                   "((A6 − Ap6) × I6 + (A5 − Ap5) × I5) × U × 0.75 × 0.04 × a × s",
                   "((" + num(f.a6) + " − " + num(f.ap6) + ") × " + num(f.i6) + " + (" + num(f.a5) +
                       " − " + num(f.ap5) + ") × " + num(f.i5) + ") × " + num(f.u) +
                       " × 0.75 × 0.04 × " + num(f.absorb) + " × " + num(f.share),
                   f.qsolRaw, Qty::Heat);
        else
            t.step("Теплоприток от солнечной радиации", "Q_sol",
                   "A_net × U × I × 0.75 × 0.04 × a × s",
                   num(f.net) + " × " + num(f.u) + " × " + num(f.irr) + " × 0.75 × 0.04 × " +
                       num(f.absorb) + " × " + num(f.share),
                   f.qsolRaw, Qty::Heat);
    }
    finish(t, f, "Теплоприток через ограждение");
}

// A product of "none" is one reason; otherwise a place of wall 5 or 6 means the room is
// rectangular, and any other place means none was chosen. The trail ends with Q = 0 and has steps,
// so traceRun's sums include it as a 0 term.
void traceUnusedAperture(Trail& t, const CalcInput& in, int b) {
    const std::string_view product = in.fenShown[static_cast<std::size_t>(b)];
    t.choice("Изделие", product);
    if (product == model::kNone) {
        t.note("Проём не задан: изделие «(нет)»");
    } else {
        const std::string_view place = in.placeText(b);
        t.choice("Место установки", place);
        if (place == lists::Wall5 || place == lists::Wall6)
            t.note("В прямоугольном помещении стен 5 и 6 нет: проём не учитывается");
        else
            t.note("Место установки не выбрано: проём не учитывается");
    }
    t.input("Теплоприток через проём", "Q", 0, Qty::Heat);
    t.total = 0;
    t.solar = 0;
}

// Records the product data from the fen cache, the host enclosure's kind, the area h × w × N,
// conduction with the product's U, then solar gain with shading.
void traceAperture(Trail& t, const CalcInput& in, const ApertureFigures& f) {
    const auto& r = in.record;
    const auto k = static_cast<std::size_t>(f.b);
    const auto hk = static_cast<std::size_t>(f.host);
    const FenData& fen = in.caches.fen[k];
    t.choice("Изделие", in.fenShown[k]);
    t.input("Коэффициент теплопередачи изделия", "U", fen.U, Qty::Transmittance);
    t.input("Коэффициент пропускания солнечной радиации", "Shgc", fen.Shgc, Qty::Number);
    t.choice("Место установки", in.placeText(f.b));
    const std::string_view kind = in.intPosText(f.host);
    t.choice("Вид ограждения (" + enclosureName(f.host) + ")", kind);

    t.input("Высота проёма", "h", r.ApertHeight[k], Qty::Length);
    t.input("Ширина проёма", "w", r.ApertWidth[k], Qty::Length);
    t.input("Количество проёмов", "N", r.FenNumber[k], Qty::Count);
    t.step("Площадь проёмов", "A", "h × w × N",
           metres(r.ApertHeight[k]) + " × " + metres(r.ApertWidth[k]) + " × " + num(r.FenNumber[k]),
           f.area, Qty::Area);

    // The label follows f.internal, not the host's kind, so an aperture on an on-ground enclosure
    // still gets the outdoor-air label.
    temperatures(t, in, f.internal ? lists::Internal : std::string_view{}, f.tOut, f.dt);
    t.step("Теплоприток за счёт разности температур", "Q_dt", "A × U × Δt",
           num(f.area) + " × " + num(fen.U) + " × " + num(f.dt), f.qdtRaw, Qty::Heat);
    clamp(t, f.qdtRaw, "Q_dt");

    const std::int32_t lat = in.caches.city.GeoLat;
    // For an internal aperture the irradiance is an input with no latitude or orientation.
    if (f.internal) {
        t.input("Солнечная радиация (ограждение внутреннее: не поступает)", "I", f.irr,
                Qty::HeatFlux);
    } else {
        t.input("Широта", "φ", lat, Qty::Latitude);
        irradiance(t, f.orientation, lat, f.irr, "I", "");
    }
    // The solar share is the host enclosure's SolarPercent, not one of the aperture's own.
    solarShare(t, r.SolarPercent[hk], f.share);
    const std::string_view ext = in.extShadeText(f.b);
    t.choice("Наружное затенение", ext);
    // Solid shading turns the shaded percentage into E: 40 gives 1 − 0.4 = 0.6. Other shading
    // kinds show E as an input.
    if (ext == lists::SolidShade) {
        t.input("Затенённая доля проёма", "p", r.ShadePercent[k], Qty::Percent);
        t.step("Коэффициент наружного затенения", "E", "1 − p × 0.01",
               "1 − " + num(r.ShadePercent[k]) + " × 0.01", f.e, Qty::Number);
    } else {
        t.input("Коэффициент наружного затенения", "E", f.e, Qty::Number);
    }
    t.choice("Внутреннее затенение", in.intShadeText(f.b));
    t.input("Коэффициент внутреннего затенения", "C", f.c, Qty::Number);
    t.step("Теплоприток от солнечной радиации", "Q_sol", "s × I × A × Shgc × E × C",
           num(f.share) + " × " + num(f.irr) + " × " + num(f.area) + " × " + num(fen.Shgc) + " × " +
               num(f.e) + " × " + num(f.c),
           f.qsolRaw, Qty::Heat);
    finish(t, f, "Теплоприток через проём");
}

} // namespace brumalo::calc
