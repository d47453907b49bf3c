/*
 * Runs the cooling-load calculation in a fixed order: enclosures, apertures, ventilation, service
 * gains, then the margin and the shares. One template body serves two instances, traced and
 * untraced; RunCalculation picks one and turns a thrown Error into the returned message. Totals
 * add up as doubles, while each row receives display text. The shares are then computed from those
 * displayed texts, not from the doubles, so they agree with what the table shows.
 */
#include "calc/calculation.h"

#include "calc/aperture.h"
#include "calc/checked.h"
#include "calc/enclosure.h"
#include "calc/service_gains.h"
#include "calc/trace.h"
#include "calc/trace_components.h"
#include "calc/ventilation.h"
#include "model/errors.h"
#include "model/lists.h"
#include "model/number_text.h"
#include "model/units.h"

#include <array>

namespace brumalo::calc {

namespace {

// The share of a value cell, from its text as displayed.
std::string shareText(const std::string& valueText, double total) {
    // For example, a value text of "150.0" over a total of 600 gives "25.0".
    return model::formatFixed(model::readLeadingNumber(valueText) / total * 100, 1);
}

// The displayed number of a total; 1 when it shows 0, so shares stay defined.
double divisorOf(const std::string& totalText) {
    const double d = model::readLeadingNumber(totalText);
    // When the total shows 0, shares become the value's number times 100 rather than a division by
    // zero.
    return d == 0 ? 1 : d;
}

// The run; its traced instance also records the audit trail, so that a
// plain run does only the work of the table.
template <bool Traced>
void run(const CalcInput& in, ResultTable& t, Trace* trace, LoadFigures* figures) {
    const auto& r = in.record;
    // In the untraced instance this yields nullptr, and the component functions then record
    // nothing.
    auto trailOf = [trace](Row row) { return Traced ? &trace->of(row) : nullptr; };
    if constexpr (Traced) {
        trace->clear();
        trace->unitSystem = in.unitSystem;
    }
    auto gain = [&](Row row, double watts) {
        t.value(row) = model::formatValue(model::Kind::HeatGain, watts, in.unitSystem);
        if (figures)
            figures->set(row, watts);
    };
    auto noGain = [&](Row row) {
        t.value(row).clear();
        if (figures)
            figures->clear(row);
    };
    double encTotal = 0, encSolar = 0, apTotal = 0, apSolar = 0, total = 0, amb = 0, sup = 0;

    // 1–2. Enclosures.
    const std::string_view layout = in.layoutText();
    const bool rectangular = layout == lists::Rectangular;
    const bool lShaped = layout == lists::LShaped;
    // A rectangular room clears wall 0 and starts at wall 1. A layout that is neither rectangular
    // nor L-shaped skips the enclosures, leaving their rows untouched and their totals at 0.
    if (rectangular)
        noGain(Row::Wall0);
    if (rectangular || lShaped) {
        for (int i = rectangular ? 1 : 0; i <= 6; ++i) {
            double solar = 0;
            const Row row = enclosureRow(i);
            const double q = EnclosureHeatGain(in, i, solar, trailOf(row));
            gain(row, q);
            encTotal += q;
            total += q;
            encSolar += solar;
        }
    }
    // The temperature part is the enclosure total minus its solar part.
    gain(Row::EnclosureTemp, encTotal - encSolar);
    gain(Row::EnclosureSolar, encSolar);

    // 3–4. Apertures.
    for (int b = 1; b <= 8; ++b) {
        double solar = 0;
        // All eight apertures are added; an unused one returns 0 and still gets its row written.
        const double q = ApertureHeatGain(in, b, solar, trailOf(apertureRow(b)));
        gain(apertureRow(b), q);
        apTotal += q;
        total += q;
        apSolar += solar;
    }
    gain(Row::ApertureTemp, apTotal - apSolar);
    gain(Row::ApertureSolar, apSolar);

    // 5. Ventilation.
    const double vent = VentilationHeatGain(in, trailOf(Row::Ventilation));
    gain(Row::Ventilation, vent);
    total += vent;
    // The air part starts from the ventilation gain before the service gains run.
    amb = vent;

    // 6–7. Service gains, on the subtotal of everything before them.
    const double subtotal = total;
    const double serv = ServiceHeatGains(in, amb, sup, subtotal, t, trace, figures);
    total += serv;
    gain(Row::Total, total);
    gain(Row::Air, amb);
    gain(Row::Internal, sup);

    // 8. Safety margin; only the category table's total includes it.
    const double safe = r.Safety * total * 0.01;
    gain(Row::Margin, safe);
    gain(Row::CoolingLoad, total + safe);

    // 9. Shares of the loads table, from the displayed texts.
    const double d = divisorOf(t.value(Row::Total));
    auto share = [&](Row row, double divisor) { t.share(row) = shareText(t.value(row), divisor); };
    if (rectangular)
        t.share(Row::Wall0).clear();
    if (rectangular || lShaped)
        for (int i = rectangular ? 1 : 0; i <= 6; ++i)
            share(enclosureRow(i), d);
    for (int b = 1; b <= 8; ++b)
        share(apertureRow(b), d);
    share(Row::Ventilation, d);
    // With detailed service gains, the summary service row's share is cleared and the detailed
    // rows get shares; otherwise it is the reverse.
    if (r.MiscDetFlag == 1) {
        t.share(Row::Service).clear();
        for (Row row : kDetailedServiceRows)
            share(row, d);
    } else {
        share(Row::Service, d);
        for (Row row : kDetailedServiceRows)
            t.share(row).clear();
    }
    // Set to "100" directly rather than computed, so rounding of the other shares cannot make it
    // differ.
    t.share(Row::Total) = "100";

    // 10. Shares of the category table.
    const double d2 = divisorOf(t.value(Row::CoolingLoad));
    for (Row row : kCategoryRows)
        share(row, d2);
    t.share(Row::CoolingLoad) = "100";

    if constexpr (Traced)
        traceRun(in, t, *trace,
                 {.encTotal = encTotal,
                  .encSolar = encSolar,
                  .apTotal = apTotal,
                  .apSolar = apSolar,
                  .vent = vent,
                  .subtotal = subtotal,
                  .serv = serv,
                  .total = total,
                  .amb = amb,
                  .sup = sup,
                  .safe = safe});
}

} // namespace

std::optional<std::string> RunCalculation(const CalcInput& in, ResultTable& table, Trace* trace,
                                          LoadFigures* figures) {
    try {
        if (trace)
            run<true>(in, table, trace, figures);
        else
            run<false>(in, table, nullptr, figures);
    } catch (const Error& e) {
        if (trace)
            trace->failure = e.what();
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace brumalo::calc
