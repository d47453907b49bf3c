// The audit trails of the air: ventilation, infiltration, and the service
// gains (people, appliances, miscellaneous sources, or their percentage).
#include "calc/trace_components.h"
#include "model/lists.h"

#include <array>

namespace brumalo::calc {

namespace {

// Every number placed in a formula goes through operand, so a negative temperature appears as
// "(−26)" inside the expression.
std::string num(double v) {
    return operand(v);
}

// The saturation pressure, the moisture content and the enthalpy of an air
// state; symbols carry `sfx` ("_out", "_room").
void enthalpy(Trail& t, const std::string& whose, const std::string& sfx, std::int32_t temp,
              std::int32_t phi, double h, const MoistAirDetail& d) {
    // Reused in every formula text below, so all of them show the same temperature text.
    const std::string ts = num(temp);
    t.input("Температура " + whose, "t" + sfx, temp, Qty::Temperature);
    t.input("Относительная влажность " + whose, "φ" + sfx, phi, Qty::Percent);
    // Only the formula text depends on this test, and 0 °C takes the over-ice form. The value d.ps
    // comes from the calculation, so the test has to agree with the one made there for the formula
    // to match the figure.
    if (temp > 0)
        t.step("Давление насыщения пара", "p_s" + sfx, "exp(23.7 − 4110 / (t + 238))",
               "exp(23.7 − 4110 / (" + ts + " + 238))", d.ps, Qty::Pressure);
    else
        t.step("Давление насыщения пара (над льдом)", "p_s" + sfx,
               "100 × 10^(11.53 × lg(t + 140) − 23.9591)",
               "100 × 10^(11.53 × lg(" + ts + " + 140) − 23.9591)", d.ps, Qty::Pressure);
    // Each step's numbers use the figure of the step before it, from the same detail: p_s, then
    // p_v, then d.
    t.step("Парциальное давление пара", "p_v" + sfx, "0.01 × φ × p_s",
           "0.01 × " + num(phi) + " × " + num(d.ps), d.pv, Qty::Pressure);
    // 622 is the water-to-air molar mass ratio times 1000, giving grams per kilogram, at a total
    // pressure of 101325 Pa.
    t.step("Влагосодержание", "d" + sfx, "622 × p_v / (101325 − p_v)",
           "622 × " + num(d.pv) + " / (101325 − " + num(d.pv) + ")", d.d, Qty::Moisture);
    // The bracket is in kcal/kg; 4.1868 kJ per kcal converts it to kJ/kg.
    t.step("Энтальпия " + whose, "h" + sfx, "4.1868 × (0.24 × t + 0.001 × d × (595 + 0.47 × t))",
           "4.1868 × (0.24 × " + ts + " + 0.001 × " + num(d.d) + " × (595 + 0.47 × " + ts + "))", h,
           Qty::Enthalpy);
}

// The room air's density (its temperature and humidity are already in the trail).
void density(Trail& t, std::int32_t temp, std::int32_t phi, double rho, const MoistAirDetail& d) {
    const std::string ts = num(temp);
    // Uses p_s from the density's own detail, not from the enthalpy's.
    t.step("Плотность воздуха в помещении", "ρ",
           "101325 / 9.80665 / ((t + 273) × 29.27) − p_s / 9.80665 × 0.01 × φ × 0.0129 / (t + 273)",
           "101325 / 9.80665 / ((" + ts + " + 273) × 29.27) − " + num(d.ps) +
               " / 9.80665 × 0.01 × " + num(phi) + " × 0.0129 / (" + ts + " + 273)",
           rho, Qty::Density);
}

// The enthalpy steps record the room temperature and humidity as inputs, so the density step,
// which does not record them, has to come after.
void roomAir(Trail& t, const CalcInput& in, double rho, const MoistAirDetail& rd, double h,
             const MoistAirDetail& hd) {
    const auto& r = in.record;
    enthalpy(t, "воздуха в помещении", "_room", r.RoomTemp, r.RoomHum, h, hd);
    density(t, r.RoomTemp, r.RoomHum, rho, rd);
}

void clamp(Trail& t, double raw, const std::string& symbol) {
    // Adds the note only for a negative raw value. The raw step is always recorded before it, and
    // total takes the clamped value.
    if (raw < 0)
        t.clampedToZero(symbol, Qty::Heat);
}

// Heat from one person by activity (rows) and the band of the room
// temperature (below 22, 22 to 28, above 28 °C); a formula ending in "t"
// takes the room temperature there.
constexpr std::array<std::array<std::string_view, 3>, 3> kPerPerson = {{
    {"146 − 2 × t", "102", "130 − t"},
    {"176 − 2 × t", "132", "160 − t"},
    {"325 − 3.5 × t", "248", "276 − t"},
}};

} // namespace

void traceVolume(Trail& t, const CalcInput& in, double volume) {
    const auto& r = in.record;
    // Lengths and the height are inputs in mm; inside formulas they appear in m.
    const auto L = [&](int w) { return num(r.WallLength[static_cast<std::size_t>(w)] / 1000.0); };
    const std::string H = num(r.WallHeight / 1000.0);
    t.input("Высота помещения", "H", r.WallHeight, Qty::Length);
    const bool lShaped = in.layoutText() == lists::LShaped;
    // WallLength is read at 1 to 4 here; walls 3 and 4 appear only for the L-shaped layout.
    for (int w : {1, 2, 3, 4})
        if (w <= 2 || lShaped)
            t.input("Длина стены " + std::to_string(w), "L" + std::to_string(w),
                    r.WallLength[static_cast<std::size_t>(w)], Qty::Length);
    // For example, L1 6000, L2 5000, H 3000, L3 4000 and L4 3000 give 6 × 3 × 5 − 2 × 3 × 2 = 78
    // m³, or 90 m³ for a rectangular room.
    if (lShaped)
        t.step("Объём помещения (без недостающего угла)", "V",
               "L1 × H × L2 − (L1 − L3) × H × (L2 − L4)",
               L(1) + " × " + H + " × " + L(2) + " − (" + L(1) + " − " + L(3) + ") × " + H +
                   " × (" + L(2) + " − " + L(4) + ")",
               volume, Qty::Volume);
    else
        t.step("Объём помещения", "V", "L1 × H × L2", L(1) + " × " + H + " × " + L(2), volume,
               Qty::Volume);
}

void traceVentilation(Trail& t, const CalcInput& in, const VentilationFigures& f) {
    const auto& r = in.record;
    const std::string_view type = in.roomAmbText();
    t.choice("Вентиляция", type);
    // Incoming air is the city's outdoor design air for natural ventilation and the supply air for
    // mechanical. With neither type chosen, only h_in is recorded. All three cases use the "_in"
    // suffix.
    if (type == lists::NaturalAir)
        enthalpy(t, "наружного воздуха", "_in", in.caches.city.HwTemp, in.caches.city.HwHum, f.hIn,
                 f.inDetail);
    else if (type == lists::MechanicalAir)
        enthalpy(t, "приточного воздуха", "_in", r.VentTemp, r.VentHum, f.hIn, f.inDetail);
    else
        t.input("Энтальпия поступающего воздуха (вид вентиляции не выбран)", "h_in", f.hIn,
                Qty::Enthalpy);
    roomAir(t, in, f.rho, f.rhoDetail, f.hRoom, f.roomDetail);
    traceVolume(t, in, f.volume);

    // The common tail of both heat formulas.
    const std::string air = num(f.rho) + " × (" + num(f.hIn) + " − " + num(f.hRoom) + ") / 3.6";
    t.input("Кратность воздухообмена", "n", r.VentRate, Qty::AirChanges);
    // L_n is computed here only for display, as the flow the note compares with L_san.
    t.step("Воздух по кратности", "L_n", "n × V", num(r.VentRate) + " × " + num(f.volume),
           r.VentRate * f.volume, Qty::AirFlow);
    t.step("Теплоприток по кратности", "Q_n", "n × V × ρ × (h_in − h_room) / 3.6",
           num(r.VentRate) + " × " + num(f.volume) + " × " + air, f.byRate, Qty::Heat);
    std::string chosen = "Q_n";
    if (f.sanitaryApplies) {
        const double people = static_cast<double>(r.People);
        t.input("Число людей", "N", r.People, Qty::Count);
        t.input("Санитарная норма наружного воздуха на человека", "l", r.SanNorm, Qty::AirFlow);
        t.step("Воздух по санитарной норме", "L_san", "N × l", num(people) + " × " + num(r.SanNorm),
               people * r.SanNorm, Qty::AirFlow);
        t.step("Теплоприток по санитарной норме", "Q_san", "N × l × ρ × (h_in − h_room) / 3.6",
               num(people) + " × " + num(r.SanNorm) + " × " + air, f.bySanitary, Qty::Heat);
        if (f.bySanitaryMinimum) {
            t.note("Санитарная норма требует больше воздуха (L_n < L_san): принят Q_san");
            chosen = "Q_san";
        } else {
            t.note("Воздуха по кратности не меньше санитарной нормы: принят Q_n");
        }
    } else if (r.SanNormFlag == 1) {
        t.note("Санитарная норма не применяется: эксплуатационные теплопритоки заданы процентом");
    }
    // The formula is just the symbol of the branch taken.
    t.step("Теплоприток от вентиляции", "Q", chosen, num(f.raw), f.raw, Qty::Heat);
    clamp(t, f.raw, "Q");
    // The total is the clamped figure, f.q, not f.raw.
    t.total = f.q;
}

void traceServiceDetailed(Trace& trace, const CalcInput& in, const ServiceFigures& f) {
    const auto& r = in.record;
    const CityData& city = in.caches.city;

    // Fills four trails: Infiltration, People, Appliances and MiscSources. The infiltration steps
    // follow the order of the computation, from the coefficients and w through Δt, n, the air
    // states and the volume to Q_inf.
    Trail& inf = trace.of(Row::Infiltration);
    inf.choice("Воздухопроницаемость ограждений", in.cracksText());
    inf.input("Коэффициент при разности температур", "b", f.b, Qty::Number);
    inf.input("Коэффициент при ветровом члене", "d", f.d, Qty::Number);
    inf.input("Постоянная", "c", f.c, Qty::Number);
    // The formula holds only constants, so numbers are left empty and expressionOf skips them.
    inf.step("Ветровой член метода", "w", "((1 / 0.04 − 5.8) / 11.6)²", {}, f.w, Qty::Number);
    inf.input("Расчётная температура наружного воздуха", "t_out", city.HwTemp, Qty::Temperature);
    inf.input("Температура в помещении", "t_room", r.RoomTemp, Qty::Temperature);
    inf.step("Разность температур по модулю", "|Δt|", "|t_out − t_room|",
             "|" + num(city.HwTemp) + " − " + num(r.RoomTemp) + "|", f.dt, Qty::TempDifference);
    inf.step("Кратность инфильтрации", "n", "b × |Δt| + d × w + c",
             num(f.b) + " × " + num(f.dt) + " + " + num(f.d) + " × " + num(f.w) + " + " + num(f.c),
             f.n, Qty::AirChanges);
    // Outdoor air here takes "_out", unlike the ventilation trail's "_in".
    enthalpy(inf, "наружного воздуха", "_out", city.HwTemp, city.HwHum, f.hOut, f.outDetail);
    roomAir(inf, in, f.rho, f.rhoDetail, f.hRoom, f.roomDetail);
    traceVolume(inf, in, f.volume);
    inf.step("Теплоприток от инфильтрации", "Q_inf", "V × n × ρ × (h_out − h_room) / 3.6",
             num(f.volume) + " × " + num(f.n) + " × " + num(f.rho) + " × (" + num(f.hOut) + " − " +
                 num(f.hRoom) + ") / 3.6",
             f.qInfRaw, Qty::Heat);
    clamp(inf, f.qInfRaw, "Q_inf");
    inf.total = f.qInf;

    Trail& people = trace.of(Row::People);
    const std::string_view activity = in.activityText();
    people.choice("Степень активности", activity);
    people.input("Температура в помещении", "t", r.RoomTemp, Qty::Temperature);
    // kPerPerson has three rows, so this relies on the index being below 3, as heatPerPerson's
    // three cases are.
    const int a = lists::indexOf(lists::Activity, activity);
    if (a >= 0) {
        // The same thresholds as heatPerPerson: 22 and 28 both fall in the middle band.
        const int band = r.RoomTemp < 22 ? 0 : r.RoomTemp > 28 ? 2 : 1;
        std::string formula(
            kPerPerson[static_cast<std::size_t>(a)][static_cast<std::size_t>(band)]);
        std::string numbers = formula;
        // A trailing "t" becomes the room temperature: "130 − t" at 30 °C reads "130 − 30", and at
        // −5 °C "146 − 2 × t" reads "146 − 2 × (−5)".
        if (numbers.back() == 't')
            numbers = numbers.substr(0, numbers.size() - 1) + num(r.RoomTemp);
        static constexpr std::array<std::string_view, 3> kBand = {
            " (ниже 22 °C)", " (от 22 до 28 °C)", " (выше 28 °C)"};
        people.step("Теплоотдача одного человека" +
                        std::string(kBand[static_cast<std::size_t>(band)]),
                    "q", formula, numbers, f.perPerson, Qty::Heat);
    } else {
        // Without an activity, heatPerPerson gives 0, recorded here as an input.
        people.input("Теплоотдача одного человека (активность не выбрана)", "q", f.perPerson,
                     Qty::Heat);
    }
    people.input("Число людей", "N", r.People, Qty::Count);
    people.step("Теплоприток от людей", "Q_people", "q × N",
                num(f.perPerson) + " × " + num(r.People), f.qPeopleRaw, Qty::Heat);
    clamp(people, f.qPeopleRaw, "Q_people");
    people.total = f.qPeople;

    Trail& el = trace.of(Row::Appliances);
    el.input("Мощность электроприборов", "P", r.Electric, Qty::Heat);
    el.step("Теплоприток от эл. приборов", "Q_el", "P", num(r.Electric), f.qEl, Qty::Heat);
    el.total = f.qEl;

    Trail& misc = trace.of(Row::MiscSources);
    // Given in kJ/h; ÷ 3.6 gives W.
    misc.input("Тепловыделения различных источников", "Q_kJ", r.Nonelectric, Qty::HeatFlow);
    misc.step("Теплоприток от различных источников", "Q_misc", "Q_kJ / 3.6",
              num(r.Nonelectric) + " / 3.6", f.qMisc, Qty::Heat);
    misc.total = f.qMisc;
}

void traceServicePercentage(Trace& trace, const CalcInput& in, double subtotal, double result) {
    // Percentage mode records only the Service trail.
    Trail& t = trace.of(Row::Service);
    t.input("Эксплуатационные теплопритоки в процентах", "p", in.record.MiscGains, Qty::Percent);
    t.input("Сумма теплопритоков через ограждения, проёмы и от вентиляции", "Q_sum", subtotal,
            Qty::Heat);
    t.step("Эксплуатационный теплоприток", "Q", "0.01 × p × Q_sum",
           "0.01 × " + num(in.record.MiscGains) + " × " + num(subtotal), result, Qty::Heat);
    t.total = result;
}

} // namespace brumalo::calc
