/*
 * Builds the list of warnings about suspicious input by running a fixed series of checks over a
 * CalcInput. Rules holds the input, the city name the list shows and the optional load figures,
 * and collects warnings in `out` in the order the checks add them. inputWarnings runs every check
 * in turn and drops only the failing one when a check throws an Error. Each warning carries its
 * kind, a Russian text with figures in the project's unit system, and a target: a control name, an
 * element index and an optional result row.
 */
#include "calc/warnings.h"

#include "calc/enclosure.h"
#include "calc/trace_components.h"
#include "model/errors.h"
#include "model/fields.h"
#include "model/lists.h"
#include "model/number_text.h"
#include "model/project_record.h"
#include "model/text.h"
#include "model/units.h"

#include <array>

namespace brumalo::calc {

namespace {

namespace F = model::fields;

// The enclosure an aperture place belongs to: the ceiling 5, walls 1..4,
// walls 5 and 6 together 0.
int hostOf(int place) {
    return place == 0 ? 5 : place >= 5 ? 0 : place;
}

// Place 0 is worded as the ceiling and any other place by its number; the two functions give the
// two grammatical cases the messages need.
std::string onPlace(int place) {
    return place == 0 ? "на потолке" : "на стене " + std::to_string(place);
}
std::string ofPlace(int place) {
    return place == 0 ? "потолка" : "стены " + std::to_string(place);
}
// "на ней", "на нём", "на них": on enclosure i.
std::string onIt(int i) {
    // `i` counts enclosures as hostOf returns them: 0 is the pair of walls 5 and 6 (plural), 5 the
    // ceiling, and any other value a single wall.
    return i == 0 ? "на них" : i == 5 ? "на нём" : "на ней";
}

std::string quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// Holds references only, so the CalcInput and the city name must outlive it; `figures` may be
// null, and then the load-per-area check does nothing.
struct Rules {
    const CalcInput& in;
    std::string_view cityShown;
    const LoadFigures* figures;
    std::vector<InputWarning> out;

    bool lShaped() const { return in.layoutText() == lists::LShaped; }
    std::string area(double m2) const { return quantityText(m2, Qty::Area, in.unitSystem, 2); }

    void add(WarningKind kind, std::string text, std::string_view control, int index,
             std::optional<Row> row) {
        // The target is the control's name, its element index (-1 for a single control) and the
        // row whose drill-down leads on.
        out.push_back({kind, std::move(text), {control, index, row}});
    }

    // The places whose enclosure the run evaluates.
    std::vector<int> places() const {
        // Walls 1..4 come first, then the ceiling (place 0), and walls 5 and 6 only for an
        // L-shaped room; this order is the order of the warnings.
        std::vector<int> p{1, 2, 3, 4, 0};
        if (lShaped()) {
            p.push_back(5);
            p.push_back(6);
        }
        return p;
    }
    // Scans apertures 1..8 in order and returns the first whose area counts on `place`; 0 means
    // none, and the caller then gives no aperture row.
    int firstApertureOn(int place) const {
        for (int b = 1; b <= 8; ++b)
            if (apertureTakesArea(in, b, place))
                return b;
        return 0;
    }

    void largeApertures() {
        const std::string_view layout = in.layoutText();
        if (layout != lists::Rectangular && layout != lists::LShaped)
            return; // no enclosure is evaluated
        for (int place : places()) {
            const double ap = ApertureAreaOn(in, place);
            const double gross = grossArea(in, place);
            // Warns only when the enclosure is strictly smaller than its apertures, e.g. 12 m² of
            // apertures on a 10 m² wall; the negated test also skips a NaN on either side.
            if (!(gross < ap))
                continue;
            const int b = firstApertureOn(place);
            add(WarningKind::ApertureLargerThanEnclosure,
                "Проёмы " + onPlace(place) + " (" + area(ap) + ") больше площади " +
                    ofPlace(place) + " (" + area(gross) +
                    "): площадь ограждения принята равной площади проёмов, и через само "
                    "ограждение тепло не поступает.",
                F::FenNumber.name, b,
                // A damaged enclosure (negative area) is "smaller" than no aperture at all.
                b > 0 ? std::optional<Row>(apertureRow(b)) : std::nullopt);
        }
    }

    void missingWalls() {
        if (in.layoutText() != lists::Rectangular)
            return;
        for (int b = 1; b <= 8; ++b) {
            const std::string_view place = in.placeText(b);
            // Skips an aperture whose product list shows no entry, and any aperture not placed on
            // walls 5 or 6.
            if (in.fenShown[static_cast<std::size_t>(b)] == model::kNone ||
                (place != lists::Wall5 && place != lists::Wall6))
                continue;
            add(WarningKind::ApertureOnMissingWall,
                "Проём " + std::to_string(b) + " установлен на месте " + quoted(place) +
                    ", а помещение прямоугольное: стен 5 и 6 в нём нет, и проём не учитывается.",
                F::InstPlaceList.name, b, apertureRow(b));
        }
    }

    void unknownNames() {
        const auto& r = in.record;
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const std::string_view stored = model::trimRight(r.IsolName[k]);
            // Enclosure 0 (walls 5 and 6) exists only in an L-shaped room; a shown name other than
            // kNone means the database holds it, and a stored kNone means nothing was chosen, so
            // only a stored name the list cannot show warns.
            if ((i == 0 && !lShaped()) || in.isolShown[k] != model::kNone || stored == model::kNone)
                continue;
            add(WarningKind::UnknownName,
                "Теплоизоляции " + quoted(stored) + " (" + enclosureName(i) +
                    ") нет в базе данных справочников: показано «(нет)», и расчёт ведётся без "
                    "теплоизоляции. В файле проекта имя сохранено.",
                F::IsolNameList.name, i, enclosureRow(i));
        }
        for (int b = 1; b <= 8; ++b) {
            const auto k = static_cast<std::size_t>(b);
            const std::string_view stored = model::trimRight(r.FenName[k]);
            if (in.fenShown[k] != model::kNone || stored == model::kNone)
                continue;
            add(WarningKind::UnknownName,
                "Изделия " + quoted(stored) + " (проём " + std::to_string(b) +
                    ") нет в базе данных справочников: показано «(нет)», и проём не "
                    "учитывается. В файле проекта имя сохранено.",
                F::FenNameList.name, b, apertureRow(b));
        }
        // The list shows the default entry while the stored name, without its trailing spaces, is
        // something else: the database lacks that city.
        const std::string_view city = model::trimRight(r.CityName);
        if (cityShown == model::kDefaultCity && city != model::kDefaultCity)
            add(WarningKind::UnknownName,
                "Города " + quoted(city) +
                    " нет в базе данных справочников: расчёт ведётся по параметрам по "
                    "умолчанию (" +
                    defaultClimateText() + "). В файле проекта имя сохранено.",
                F::CityNameList.name, -1, std::nullopt);
    }

    // The figures of the default climate the run takes, in the unit system.
    std::string defaultClimateText() const {
        // Latitude and humidity print as whole numbers; only the temperature is converted to the
        // unit system.
        const CityData& c = in.caches.city;
        return "широта " + std::to_string(c.GeoLat) + "°, " +
               model::displayText(model::Kind::Temperature, c.HwTemp, in.unitSystem) + ", " +
               std::to_string(c.HwHum) + " %";
    }

    // A project on the default climate has no real city's figures, as if the
    // climate data were missing. A stored name the database does not hold has
    // its own warning above; this one is for the default entry itself.
    void defaultClimate() {
        // The opposite condition to the city check in unknownNames: here both the shown and the
        // stored name are the default entry, so at most one of the two city warnings is added.
        if (cityShown != model::kDefaultCity ||
            model::trimRight(in.record.CityName) != model::kDefaultCity)
            return;
        add(WarningKind::DefaultClimate,
            "Город не выбран: расчёт ведётся по параметрам по умолчанию (" + defaultClimateText() +
                "), а не по климату места строительства. Выберите город в списке «Город».",
            F::CityNameList.name, -1, std::nullopt);
    }

    void noOutsideAir() {
        const auto& r = in.record;
        // Applies only when MiscDetFlag is 1 and at least one person is present.
        if (r.MiscDetFlag != 1 || r.People <= 0)
            return;
        // Air changes times room volume: any positive product means outside air arrives by
        // ventilation.
        const double byRate = r.VentRate * roomVolume(in);
        const bool sanitary = r.SanNormFlag == 1 && r.SanNorm > 0;
        // Any entry of the cracks list after its first one counts as infiltration.
        const bool infiltration = lists::indexOf(lists::Cracks, in.cracksText()) > 0;
        if (byRate > 0 || sanitary || infiltration)
            return;
        add(WarningKind::NoOutsideAir,
            "В помещении " + std::to_string(r.People) +
                " чел., но наружный воздух в него не поступает: кратность воздухообмена 0, "
                "санитарная норма не применяется, инфильтрации нет.",
            F::VentRate.name, -1, Row::Ventilation);
    }

    void specificLoad() {
        // Needs the figures of a run and a value in the cooling load row.
        if (!figures || !figures->of(Row::CoolingLoad))
            return;
        // The divisor is the gross area of place 0; a zero, negative or NaN area stops the check.
        const double floor = grossArea(in, 0);
        if (!(floor > 0))
            return;
        const double load = *figures->of(Row::CoolingLoad);
        if (!(load > 0))
            return; // nothing entered yet that gains heat: nothing to compare
        // E.g. 12000 W on 40 m² gives 300, which is not above the limit (the test is strict);
        // 13000 W gives 325 and is high, and 1000 W gives 25 and is low.
        const double perArea = load / floor;
        const bool high = perArea > kUsualLoadMax;
        if (!high && !(perArea < kUsualLoadMin))
            return;
        const auto us = in.unitSystem;
        const auto flux = [us](double v) { return quantityText(v, Qty::HeatFlux, us, 1); };
        std::string text =
            "Удельная тепловая нагрузка " + flux(perArea) + " площади пола (" +
            quantityText(load, Qty::Heat, us, 1) + " на " + area(floor) +
            ") далеко за пределами обычного для помещений диапазона " + flux(kUsualLoadMin) +
            " – " + flux(kUsualLoadMax) +
            ". Это общий ориентир инженерной практики, а не норма (для офисов обычно около " +
            flux(100) + (us == model::kAmerican ? ", порядка 400 sq.ft на тонну холода" : "") +
            "): проверьте исходные данные.";
        if (high) {
            // The largest source of the loads table: where an inflated input shows first.
            Row largest = Row::Wall1;
            double most = -1;
            // Walks rows from 0 for as long as isSourceRow holds, so it reads only the leading run
            // of source rows; the strict comparison keeps the first of equal values, and Wall1
            // stays when no row has a value.
            for (int k = 0; isSourceRow(static_cast<Row>(k)); ++k) {
                const auto row = static_cast<Row>(k);
                const std::optional<double>& v = figures->of(row);
                if (v && *v > most) {
                    most = *v;
                    largest = row;
                }
            }
            add(WarningKind::SpecificLoad, std::move(text), {}, -1, largest);
        } else {
            // Too little per area: the plan may be too large, or a source forgotten.
            add(WarningKind::SpecificLoad, std::move(text), F::WallLength.name, 1, Row::Floor);
        }
    }

    void solarShareOnInternal() {
        const auto& r = in.record;
        // Zero means no aperture on that enclosure; apertures are numbered from 1.
        std::array<int, 7> firstAperture{}; // by enclosure
        // Runs downward so that a lower-numbered aperture overwrites a higher one: apertures 7 and
        // 2 on wall 3 leave 2.
        for (int b = 8; b >= 1; --b) {
            if (in.fenShown[static_cast<std::size_t>(b)] == model::kNone)
                continue;
            const int place = placeOfAperture(in, b);
            // A negative place is skipped, and walls 5 and 6 count only in an L-shaped room.
            if (place < 0 || (place >= 5 && !lShaped()))
                continue;
            firstAperture[static_cast<std::size_t>(hostOf(place))] = b;
        }
        // Stops at 5 because hostOf never yields 6, the floor.
        for (int i = 0; i <= 5; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (firstAperture[k] == 0 || in.intPosText(i) != lists::Internal ||
                r.SolarPercent[k] <= 0)
                continue;
            add(WarningKind::SolarShareOnInternal,
                enclosureName(i) +
                    (i == 0 ? " — внутренние ограждения, а " : " — внутреннее ограждение, а ") +
                    onIt(i) + " проём " + std::to_string(firstAperture[k]) +
                    ": доля солнечной радиации " + std::to_string(r.SolarPercent[k]) +
                    " % не учитывается, и солнце через проём не поступает. Если ограждение "
                    "наружное, выберите его вид.",
                F::IntPosList.name, i, enclosureRow(i));
        }
    }

    // The temperature beyond an internal enclosure left at the program's
    // default while the room's own was changed: the gain through it then
    // comes from a default, not from a decision.
    void defaultTempBeyond() {
        // A default-constructed record supplies the program's defaults; the comparisons below are
        // exact.
        static const model::ProjectRecord defaults{};
        const auto& r = in.record;
        // Nothing to warn about while the room temperature itself is still at its default.
        if (r.RoomTemp == defaults.RoomTemp)
            return;
        const auto temp = [this](std::int32_t c) {
            return model::displayText(model::Kind::Temperature, c, in.unitSystem);
        };
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Skips enclosure 0 outside an L-shaped room, any enclosure that is not internal, and
            // any whose temperature beyond was changed.
            if ((i == 0 && !lShaped()) || in.intPosText(i) != lists::Internal ||
                r.IntTemp[k] != defaults.IntTemp[k])
                continue;
            add(WarningKind::DefaultTempBeyond,
                enclosureName(i) +
                    (i == 0 ? " — внутренние ограждения" : " — внутреннее ограждение") +
                    ", и «Температура за ограждением» (" + temp(r.IntTemp[k]) +
                    ") осталась значением по умолчанию, а температура в помещении " +
                    temp(r.RoomTemp) +
                    ": теплоприток через ограждение взят от значения по умолчанию. Укажите "
                    "температуру за ограждением.",
                F::IntTemp.name, i, enclosureRow(i));
        }
    }
};

} // namespace

std::vector<InputWarning> inputWarnings(const CalcInput& in, std::string_view cityShown,
                                        const LoadFigures* figures) {
    // The warning list starts empty, and every check appends to it.
    Rules rules{in, cityShown, figures, {}};
    // A rule whose figures cannot be computed (the calculation fails on the
    // same data and says so) is left out.
    for (void (Rules::*rule)() :
         {&Rules::largeApertures, &Rules::missingWalls, &Rules::unknownNames,
          &Rules::defaultClimate, &Rules::noOutsideAir, &Rules::specificLoad,
          &Rules::solarShareOnInternal, &Rules::defaultTempBeyond}) {
        // Catches Error and every type derived from it; warnings the failing check added before it
        // threw stay in the list.
        try {
            (rules.*rule)();
        } catch (const Error&) {
        }
    }
    return std::move(rules.out);
}

} // namespace brumalo::calc
