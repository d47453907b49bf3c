// Fuzz target: every reading of a typed text — the leading number, its
// rounding into 32 bits, the entry of each quantity kind in both unit
// systems (as the input views store it, and as they clamp and show it when
// the field is left), the unit system of the settings store, and the
// editors' ParseNumber in three regional formats — and the display form of
// what was read. Findings besides crashes: an exception other than the
// overflow the fields handle (they empty themselves), a number shown as
// "inf", "nan", "-0" or with an exponent, and a display text that does not
// read back as the value it shows.
#include "editors/parse_number.h"
#include "fuzz_support.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/units.h"

#include <QLocale>
#include <QString>
#include <array>
#include <cmath>

using namespace brumalo;

namespace {

constexpr std::array<model::Kind, 11> kKinds = {
    model::Kind::Length,        model::Kind::Temperature, model::Kind::AirFlow,
    model::Kind::HeatFlow,      model::Kind::Power,       model::Kind::Percentage,
    model::Kind::AirChangeRate, model::Kind::Count,       model::Kind::HeatGain,
    model::Kind::Transmittance, model::Kind::Conductivity};

// A display text of `value` with `decimals` places: the pattern's form, and
// read back it is `value` to within the last place shown (and the 15
// significant digits kept).
void checkShown(double value, int decimals, std::string_view context) {
    const std::string text = model::formatFixed(value, decimals);
    const std::string_view digits = text.front() == '-' ? std::string_view(text).substr(1) : text;
    const auto point = text.find('.');
    if (!fuzz::shownNumber(text) || text == "-0" ||
        (text.size() > 1 && digits.front() == '0' && digits.size() > 1 && digits[1] != '.'))
        fuzz::finding(std::string(context) + ": shown as \"" + text + "\"");
    if ((decimals == 0) != (point == std::string::npos) ||
        (decimals > 0 && text.size() - point - 1 != static_cast<std::size_t>(decimals)))
        fuzz::finding(std::string(context) + ": \"" + text + "\" has the wrong number of places");
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        fuzz::finding(std::string(context) + ": a zero shown with a minus, \"" + text + "\"");
    double back = 0;
    try {
        back = model::readLeadingNumber(text);
    } catch (const OverflowError&) {
        // Only the largest doubles round up beyond the range in 15 digits.
        if (std::fabs(value) < 1.797693134862315e308)
            fuzz::finding(std::string(context) + ": \"" + text + "\" does not read back");
        return;
    }
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 1e-14;
    if (!(std::fabs(back - value) <= tolerance))
        fuzz::finding(std::string(context) + ": \"" + text + "\" does not show " +
                      std::to_string(value));
}

// A number read from a text: a finite double; its shown forms as above.
void checkRead(double v, std::string_view context) {
    if (!std::isfinite(v))
        fuzz::finding(std::string(context) + ": a text read as a non-finite number");
    for (const int decimals : {0, 1, 3})
        checkShown(v, decimals, context);
}

// What a numeric field of `kind` does with a typed text: it stores the text's
// number (or empties itself on an overflow, storing 0); on leaving, the
// number is clamped and shown again.
void typeIntoField(model::Kind kind, std::string_view text, std::int16_t units) {
    std::int32_t stored = 0;
    try {
        stored = model::parseText(kind, text, units);
    } catch (const OverflowError&) {
        stored = 0;
    }
    // The shown text of the stored value reads back as a stored value (or
    // overflows, as a huge temperature in °F may).
    try {
        (void)model::parseText(kind, model::displayText(kind, stored, units), units);
    } catch (const OverflowError&) {
    }
    double v = 0;
    try {
        v = model::toStorage(kind, model::readLeadingNumber(text), units);
    } catch (const OverflowError&) {
        v = 0;
    }
    // Clamped into a wide range, as every field clamps into its own.
    v = std::min(std::max(v, -1e6), 1e6);
    (void)model::displayText(kind, v, units);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    double v = 0;
    bool read = true;
    try {
        v = model::readLeadingNumber(text);
    } catch (const OverflowError&) {
        read = false;
    }
    if (read) {
        checkRead(v, "the leading number");
        try {
            const std::int32_t whole = model::roundHalfEven32(v);
            if (std::fabs(whole - v) > 0.5)
                fuzz::finding("rounding " + std::to_string(v) + " gave " + std::to_string(whole));
        } catch (const OverflowError&) {
            if (std::fabs(v) < 2147483647.0)
                fuzz::finding("rounding " + std::to_string(v) + " overflowed");
        }
    }
    for (const model::Kind kind : kKinds)
        for (const std::int16_t units : {model::kInternational, model::kAmerican})
            typeIntoField(kind, text, units);

    // The unit system stored as text, as the start reads it.
    try {
        (void)model::roundHalfEven32(model::readLeadingNumber(text));
    } catch (const Error&) {
    }

    // The editors' boxes: the regional format first, then the leading number.
    const QString typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    static const std::array<QLocale, 3> locales = {QLocale::c(),
                                                   QLocale(QLocale::Russian, QLocale::Russia),
                                                   QLocale(QLocale::German, QLocale::Germany)};
    for (const QLocale& locale : locales) {
        try {
            const double n = editors::ParseNumber(typed, locale);
            if (!std::isfinite(n))
                fuzz::finding("ParseNumber read a non-finite number");
            for (const int decimals : {0, 3})
                checkShown(n, decimals, "ParseNumber");
        } catch (const OverflowError&) {
            // The box empties itself.
        }
    }
    return 0;
}
