#include "project/report_inputs.h"

#include "calc/enclosure.h"
#include "calc/trace.h"
#include "model/errors.h"
#include "model/fields.h"
#include "model/lists.h"
#include "model/number_text.h"
#include "model/units.h"
#include "refdb/city_basis.h"
#include "refdb/fill.h"

#include <span>

namespace brumalo::project {

namespace {

namespace F = model::fields;
using model::Kind;

// What a row reads: the shown project and the city as its list shows it.
struct Source {
    const calc::CalcInput& in;
    std::string_view city;

    [[nodiscard]] const model::ProjectRecord& r() const { return in.record; }
    // A stored value as the views show it in the unit system of the run.
    [[nodiscard]] std::string show(Kind kind, double stored) const {
        return model::displayText(kind, stored, in.unitSystem);
    }
    [[nodiscard]] bool lShaped() const { return in.layoutText() == lists::LShaped; }
    [[nodiscard]] bool detailed() const { return r().MiscDetFlag == 1; }
    [[nodiscard]] bool mechanical() const { return in.roomAmbText() == lists::MechanicalAir; }
};

// A single numeric field of the views (its FieldDef gives the kind, so the
// report shows the unit the field shows).
template <const model::FieldDef& Def> std::string field(const Source& s) {
    // The access hands out a writable reference; it is only read here.
    return s.show(Def.kind, Def.field(const_cast<model::ProjectRecord&>(s.r()), -1));
}

std::string text(std::string_view t) {
    return std::string(t);
}

// A figure the calculation computes from the inputs; empty (the row left
// out) when it cannot be computed, as in a record the calculation rejects.
template <class Compute> std::string computed(Compute compute) {
    try {
        return compute();
    } catch (const Error&) {
        return {};
    }
}

// Rows of a group without columns: the label, and the value as the view
// shows it; an empty value leaves the row out (the view hides its field).
struct RowDef {
    const char* label;
    std::string (*value)(const Source&);
};

// The wall lengths: walls 1..4 as entered, walls 5 and 6 of the L-shaped
// plan as the differences the structure view shows.
template <int Wall> std::string wallLength(const Source& s) {
    const auto& len = s.r().WallLength;
    if constexpr (Wall <= 4) {
        return s.show(Kind::Length, len[Wall]);
    } else {
        if (!s.lShaped())
            return {};
        constexpr int a = Wall - 4, b = Wall - 2; // wall 5: 1 − 3, wall 6: 2 − 4
        return s.show(Kind::Length, static_cast<double>(len[a]) - len[b]);
    }
}

const RowDef kRoom[] = {
    {"Конструкция", [](const Source& s) { return text(s.in.constrText()); }},
    {"Конфигурация", [](const Source& s) { return text(s.in.layoutText()); }},
    {"Ориентация стены 1", [](const Source& s) { return text(s.in.wallOrientText(1)); }},
    {"Высота", field<F::WallHeight>},
    {"Длина стены 1", wallLength<1>},
    {"Длина стены 2", wallLength<2>},
    {"Длина стены 3", wallLength<3>},
    {"Длина стены 4", wallLength<4>},
    {"Длина стены 5", wallLength<5>},
    {"Длина стены 6", wallLength<6>},
    {"Площадь пола",
     [](const Source& s) {
         return computed([&] {
             return calc::quantityText(calc::grossArea(s.in, 0), calc::Qty::Area, s.in.unitSystem,
                                       2);
         });
     }},
    {"Объём",
     [](const Source& s) {
         return computed([&] {
             return calc::quantityText(calc::roomVolume(s.in), calc::Qty::Volume, s.in.unitSystem,
                                       2);
         });
     }},
};

// The climate the run took: the city's, or the default one of the
// hemisphere, marked by the list's own entry.
const RowDef kClimate[] = {
    {"Город", [](const Source& s) { return text(s.city); }},
    {"Полушарие",
     [](const Source& s) {
         return s.city == model::kDefaultCity ? text(lists::entry(lists::Utopia, s.r().Utopia))
                                              : std::string();
     }},
    {"Летняя расчётная температура воздуха",
     [](const Source& s) { return s.show(Kind::Temperature, s.in.caches.city.HwTemp); }},
    {"Летняя расчётная отн. влажность воздуха",
     [](const Source& s) { return s.show(Kind::Percentage, s.in.caches.city.HwHum); }},
    {"Географическая широта",
     [](const Source& s) { return refdb::latitudeText(s.in.caches.city.GeoLat); }},
    // What the city's figures rest on; the same text in either unit system.
    {"Основание климатических данных",
     [](const Source& s) {
         return s.city == model::kDefaultCity ? std::string()
                                              : text(refdb::basisText(s.in.caches.cityBasis));
     }},
};

const RowDef kRegime[] = {
    {"Температура воздуха в помещении", field<F::RoomTemp>},
    {"Относительная влажность воздуха в помещении", field<F::RoomHum>},
    {"Кратность вентиляции воздуха в помещении", field<F::VentRate>},
    {"Вентиляция помещения", [](const Source& s) { return text(s.in.roomAmbText()); }},
    {"Температура вентиляционного воздуха",
     [](const Source& s) { return s.mechanical() ? field<F::VentTemp>(s) : std::string(); }},
    {"Относительная влажность вентиляционного воздуха",
     [](const Source& s) { return s.mechanical() ? field<F::VentHum>(s) : std::string(); }},
    {"Температура грунта под полом помещения", field<F::GroundTemp>},
};

// The operational gains in detail or as one percentage (as the check box
// "Подробно" chooses), then the margin.
const RowDef kGains[] = {
    {"Инфильтрация",
     [](const Source& s) { return s.detailed() ? text(s.in.cracksText()) : std::string(); }},
    {"Число одновременно присутствующих людей",
     [](const Source& s) { return s.detailed() ? field<F::People>(s) : std::string(); }},
    {"Уровень активности",
     [](const Source& s) { return s.detailed() ? text(s.in.activityText()) : std::string(); }},
    {"Санитарная норма подачи воздуха на одного человека",
     [](const Source& s) {
         return s.detailed() && s.r().SanNormFlag == 1 ? field<F::SanNorm>(s) : std::string();
     }},
    {"Суммарная мощность электрических приборов",
     [](const Source& s) { return s.detailed() ? field<F::Electric>(s) : std::string(); }},
    {"Суммарный теплоприток от различных источников",
     [](const Source& s) { return s.detailed() ? field<F::Nonelectric>(s) : std::string(); }},
    {"Эксплуатационные теплопритоки",
     [](const Source& s) { return s.detailed() ? std::string() : field<F::MiscGains>(s); }},
    {"Коэффициент запаса", field<F::Safety>},
};

InputGroup plainGroup(const char* title, std::span<const RowDef> defs, const Source& s) {
    InputGroup g{title, {}, {}};
    for (const RowDef& def : defs)
        if (std::string value = def.value(s); !value.empty())
            g.rows.push_back({def.label, {std::move(value)}});
    return g;
}

// Rows of a table: the label, and the value for the wall or aperture of a
// column (an empty cell where the view shows nothing); a row empty in every
// column is left out.
struct CellDef {
    const char* label;
    std::string (*value)(const Source&, int index);
};

InputGroup tableGroup(const char* title, std::vector<std::pair<int, std::string>> columns,
                      std::span<const CellDef> defs, const Source& s) {
    InputGroup g{title, {}, {}};
    for (const auto& [index, heading] : columns)
        g.columns.push_back(heading);
    for (const CellDef& def : defs) {
        InputRow row{def.label, {}};
        bool any = false;
        for (const auto& [index, heading] : columns) {
            row.values.push_back(def.value(s, index));
            any = any || !row.values.back().empty();
        }
        if (any)
            g.rows.push_back(std::move(row));
    }
    return g;
}

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// Enclosures 0..6 (0 = walls 5 and 6 of the L-shaped plan, 5 the ceiling,
// 6 the floor), in the columns of the structure view.
const CellDef kEnclosures[] = {
    {"Ориентация",
     [](const Source& s, int i) {
         if (i == 0)
             return text(s.in.wallOrientText(5)) + ", " + text(s.in.wallOrientText(6));
         return i <= 4 ? text(s.in.wallOrientText(i)) : std::string();
     }},
    {"Тип ограждения", [](const Source& s, int i) { return text(s.in.intPosText(i)); }},
    {"Теплоизоляция", [](const Source& s, int i) { return s.in.isolShown[at(i)]; }},
    {"Количество слоёв теплоизоляции",
     [](const Source& s, int i) {
         return s.in.isolShown[at(i)] == model::kNone ? std::string()
                                                      : s.show(Kind::Count, s.r().IsolCount[at(i)]);
     }},
    {"Толщина слоя теплоизоляции",
     [](const Source& s, int i) {
         return s.in.isolShown[at(i)] == model::kNone
                    ? std::string()
                    : s.show(Kind::Length, s.in.caches.isol[at(i)].Thickness);
     }},
    // As the calculation takes it from the insulation, the construction and
    // what lies beyond; empty where it cannot be had (an insulation row
    // without conductivity, which the calculation reports).
    {"Коэффициент теплопередачи",
     [](const Source& s, int i) {
         try {
             return s.show(Kind::Transmittance, calc::enclosureTransfer(s.in, i).u);
         } catch (const CalcError&) {
             return std::string();
         }
     }},
    // The air (or ground) beyond the enclosure, as the calculation takes it:
    // the neighbouring room's temperature for an internal enclosure, the
    // ground's under a floor on the ground, the outdoor design air otherwise.
    {"Температура за ограждением",
     [](const Source& s, int i) {
         const std::string_view kind = s.in.intPosText(i);
         const std::int32_t t = kind == lists::Internal   ? s.r().IntTemp[at(i)]
                                : kind == lists::OnGround ? s.r().GroundTemp
                                                          : s.in.caches.city.HwTemp;
         return s.show(Kind::Temperature, t);
     }},
    {"Доля солнечной радиации",
     [](const Source& s, int i) {
         return i <= 5 && s.in.intPosText(i) != lists::Internal
                    ? s.show(Kind::Percentage, s.r().SolarPercent[at(i)])
                    : std::string();
     }},
};

// Apertures 1..8, in the rows of the fenestration view, with the product's
// figures from the fenestration table.
const CellDef kApertures[] = {
    {"Заполнение проёма", [](const Source& s, int b) { return s.in.fenShown[at(b)]; }},
    {"Полный коэффициент теплопередачи",
     [](const Source& s, int b) { return s.show(Kind::Transmittance, s.in.caches.fen[at(b)].U); }},
    {"Полный коэффициент передачи солнечной энергии",
     [](const Source& s, int b) { return model::formatFixed(s.in.caches.fen[at(b)].Shgc, 3); }},
    {"Место установки", [](const Source& s, int b) { return text(s.in.placeText(b)); }},
    {"Высота проёма",
     [](const Source& s, int b) { return s.show(Kind::Length, s.r().ApertHeight[at(b)]); }},
    {"Ширина проёма",
     [](const Source& s, int b) { return s.show(Kind::Length, s.r().ApertWidth[at(b)]); }},
    {"Общее количество",
     [](const Source& s, int b) { return s.show(Kind::Count, s.r().FenNumber[at(b)]); }},
    {"Внешнее затенение", [](const Source& s, int b) { return text(s.in.extShadeText(b)); }},
    {"Удельная площадь тени",
     [](const Source& s, int b) {
         return s.in.extShadeText(b) == lists::SolidShade
                    ? s.show(Kind::Percentage, s.r().ShadePercent[at(b)])
                    : std::string();
     }},
    {"Внутреннее затенение", [](const Source& s, int b) { return text(s.in.intShadeText(b)); }},
};

} // namespace

std::vector<InputGroup> reportInputs(const calc::CalcInput& in, std::string_view cityShown) {
    const Source s{in, cityShown};
    std::vector<InputGroup> groups;
    groups.push_back(plainGroup("Помещение", kRoom, s));

    std::vector<std::pair<int, std::string>> enclosures;
    for (int i = 1; i <= 4; ++i)
        enclosures.emplace_back(i, "Стена " + std::to_string(i));
    if (s.lShaped())
        enclosures.emplace_back(0, "Стены 5 и 6");
    enclosures.emplace_back(5, "Потолок");
    enclosures.emplace_back(6, "Пол");
    groups.push_back(tableGroup("Ограждения", std::move(enclosures), kEnclosures, s));

    std::vector<std::pair<int, std::string>> apertures;
    for (int b = 1; b <= 8; ++b)
        if (in.fenShown[at(b)] != model::kNone)
            apertures.emplace_back(b, "Проём " + std::to_string(b));
    if (apertures.empty())
        groups.push_back({"Проёмы", {}, {{"Заполнение проёма", {std::string(model::kNone)}}}});
    else
        groups.push_back(tableGroup("Проёмы", std::move(apertures), kApertures, s));

    groups.push_back(plainGroup("Климат", kClimate, s));
    groups.push_back(plainGroup("Режим", kRegime, s));
    groups.push_back(plainGroup("Эксплуатационные теплопритоки", kGains, s));
    return groups;
}

} // namespace brumalo::project
