// The inputs the report lists: the example projects' rows hold what the views
// show, in both unit systems, read from the project the calculation read;
// what the views hide is left out, and the default climate is marked.
#include "model/project_file.h"
#include "model/units.h"
#include "project/report_inputs.h"
#include "project/run_project.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <span>

using namespace brumalo;
using namespace brumalo::project;
using namespace brumalo::refdb;
using Values = std::vector<std::string>;

namespace {

constexpr std::int16_t SI = model::kInternational;
constexpr std::int16_t US = model::kAmerican;

const char* const kOffice = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";
const char* const kOfficeWarnings = BRUMALO_SOURCE_DIR "/docs/examples/office-warnings.rcf";

struct Shipped {
    RefTables tables;
    Shipped() { EXPECT_TRUE(tables.loadAll(BRUMALO_PROGRAM_DIR "/brumalo.mdb").empty()); }

    // The inputs of `record` as a run shows and calculates it.
    std::vector<InputGroup> inputsOf(const model::ProjectRecord& record, std::int16_t units) {
        const ProjectRun run = runProject(record, tables, units, "p.rcf");
        EXPECT_FALSE(run.failure);
        return reportInputs(run.shown.calcInput(units), run.shown.names.city);
    }
};

const InputGroup* groupOf(const std::vector<InputGroup>& groups, std::string_view title) {
    for (const InputGroup& g : groups)
        if (g.title == title)
            return &g;
    return nullptr;
}

// The values of a row; none when the group or the row is left out. The
// pseudo-label "" gives the group's column headings.
std::optional<Values> valuesOf(const std::vector<InputGroup>& groups, std::string_view title,
                               std::string_view label) {
    const InputGroup* g = groupOf(groups, title);
    if (!g)
        return std::nullopt;
    if (label.empty())
        return g->columns;
    for (const InputRow& r : g->rows)
        if (r.label == label)
            return r.values;
    return std::nullopt;
}

struct Case {
    const char* file;
    std::int16_t units;
    const char* group;
    const char* label;
    std::optional<Values> values; // none: the row is left out
};

void expectCases(Shipped& db, std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " / " + c.label + (c.units == US ? " us" : " si"));
        const std::vector<InputGroup> groups = db.inputsOf(model::readProjectFile(c.file), c.units);
        EXPECT_EQ(valuesOf(groups, c.group, c.label), c.values);
    }
}

} // namespace

TEST(ReportInputs, TheExampleProjectsInBothUnitSystems) {
    Shipped db;
    const std::string ext = "Внешнее (среднее)", in = "Внутреннее", none = "(нет)";
    const std::string isol = "Минплита каменная", pvc = "ПВХ, 1-кам. стеклопакет";
    const Case cases[] = {
        // The room: choices as the lists show them, sizes in the shown units,
        // walls 5 and 6 of the L-shaped plan as the differences of lengths.
        {kOffice, SI, "Помещение", "Конструкция", Values{"Средняя"}},
        {kOffice, SI, "Помещение", "Конфигурация", Values{"Г-образная"}},
        {kOffice, SI, "Помещение", "Ориентация стены 1", Values{"Юго-Восток"}},
        {kOffice, SI, "Помещение", "Высота", Values{"3000 мм"}},
        {kOffice, US, "Помещение", "Высота", Values{"118 in"}},
        {kOffice, SI, "Помещение", "Длина стены 4", Values{"3500 мм"}},
        {kOffice, SI, "Помещение", "Длина стены 5", Values{"4000 мм"}},
        {kOffice, US, "Помещение", "Длина стены 6", Values{"98 in"}},
        {kOffice, SI, "Помещение", "Площадь пола", Values{"44 м²"}},
        {kOffice, US, "Помещение", "Площадь пола", Values{"473.61 sq.ft"}},
        {kOffice, SI, "Помещение", "Объём", Values{"132 м³"}},
        {kOffice, US, "Помещение", "Объём", Values{"4661.54 cu.ft"}},
        // The enclosures: a column for each, walls 5 and 6 in one.
        {kOffice, SI, "Ограждения", "",
         Values{"Стена 1", "Стена 2", "Стена 3", "Стена 4", "Стены 5 и 6", "Потолок", "Пол"}},
        {kOffice, SI, "Ограждения", "Ориентация",
         Values{"Юго-Восток", "Юго-Запад", "Северо-Запад", "Северо-Восток",
                "Северо-Запад, Северо-Восток", "", ""}},
        {kOffice, SI, "Ограждения", "Тип ограждения", Values{ext, ext, in, in, in, in, in}},
        {kOffice, SI, "Ограждения", "Теплоизоляция",
         Values{isol, isol, none, none, none, none, none}},
        {kOffice, SI, "Ограждения", "Количество слоёв теплоизоляции",
         Values{"1", "1", "", "", "", "", ""}},
        {kOffice, SI, "Ограждения", "Толщина слоя теплоизоляции",
         Values{"100 мм", "100 мм", "", "", "", "", ""}},
        // U = 1 / (R_isol + R_mass + R_ext + 0.11): outside 1 / (0.1 / 0.048 +
        // 0.05 + 0.04 + 0.11), inside (no insulation) 1 / (0.05 + 0.11 + 0.11).
        {kOffice, SI, "Ограждения", "Коэффициент теплопередачи",
         Values{"0.438 Вт/(кв.м ·°C)", "0.438 Вт/(кв.м ·°C)", "3.704 Вт/(кв.м ·°C)",
                "3.704 Вт/(кв.м ·°C)", "3.704 Вт/(кв.м ·°C)", "3.704 Вт/(кв.м ·°C)",
                "3.704 Вт/(кв.м ·°C)"}},
        {kOffice, US, "Ограждения", "Коэффициент теплопередачи",
         Values{"0.077 BTU/(h ·sq.ft ·°F)", "0.077 BTU/(h ·sq.ft ·°F)", "0.652 BTU/(h ·sq.ft ·°F)",
                "0.652 BTU/(h ·sq.ft ·°F)", "0.652 BTU/(h ·sq.ft ·°F)", "0.652 BTU/(h ·sq.ft ·°F)",
                "0.652 BTU/(h ·sq.ft ·°F)"}},
        // Outdoors the city's design air, indoors the neighbour's air.
        {kOffice, SI, "Ограждения", "Температура за ограждением",
         Values{"26 °C", "26 °C", "24 °C", "24 °C", "24 °C", "26 °C", "24 °C"}},
        {kOffice, US, "Ограждения", "Температура за ограждением",
         Values{"79 °F", "79 °F", "75 °F", "75 °F", "75 °F", "79 °F", "75 °F"}},
        {kOffice, SI, "Ограждения", "Доля солнечной радиации",
         Values{"100 %", "100 %", "", "", "", "", ""}},
        // The apertures with a product, with its figures.
        {kOffice, SI, "Проёмы", "", Values{"Проём 1", "Проём 2", "Проём 3"}},
        {kOffice, SI, "Проёмы", "Заполнение проёма", Values{pvc, pvc, pvc}},
        {kOffice, SI, "Проёмы", "Полный коэффициент теплопередачи",
         Values(3, "2.632 Вт/(кв.м ·°C)")},
        {kOffice, US, "Проёмы", "Полный коэффициент теплопередачи",
         Values(3, "0.463 BTU/(h ·sq.ft ·°F)")},
        {kOffice, SI, "Проёмы", "Полный коэффициент передачи солнечной энергии",
         Values(3, "0.620")},
        {kOffice, SI, "Проёмы", "Место установки", Values{"Стена 1", "Стена 1", "Стена 2"}},
        {kOffice, US, "Проёмы", "Ширина проёма", Values(3, "71 in")},
        {kOffice, SI, "Проёмы", "Общее количество", Values{"2", "1", "1"}},
        {kOffice, SI, "Проёмы", "Удельная площадь тени", std::nullopt}, // no solid shade
        {kOffice, SI, "Проёмы", "Внутреннее затенение", Values(3, "Шторы-жалюзи (под 45°)")},
        // A product the database does not hold is shown, and calculated, as
        // "(нет)": aperture 4 is not in use.
        {kOfficeWarnings, SI, "Проёмы", "",
         Values{"Проём 1", "Проём 2", "Проём 3", "Проём 5", "Проём 6"}},
        {kOfficeWarnings, SI, "Проёмы", "Высота проёма",
         Values{"1500 мм", "1500 мм", "1500 мм", "1500 мм", "2000 мм"}},
        // The climate of the city.
        {kOffice, SI, "Климат", "Город", Values{"Москва"}},
        {kOffice, SI, "Климат", "Полушарие", std::nullopt},
        {kOffice, SI, "Климат", "Летняя расчётная температура воздуха", Values{"26 °C"}},
        {kOffice, US, "Климат", "Летняя расчётная температура воздуха", Values{"79 °F"}},
        {kOffice, SI, "Климат", "Летняя расчётная отн. влажность воздуха", Values{"55 %"}},
        {kOffice, US, "Климат", "Географическая широта", Values{"56° с. ш."}},
        {kOffice, SI, "Климат", "Основание климатических данных",
         Values{"СП 131.13330, табл. 4.1"}},
        // The regime, mechanical ventilation with its own air.
        {kOffice, SI, "Режим", "Температура воздуха в помещении", Values{"24 °C"}},
        {kOffice, US, "Режим", "Температура воздуха в помещении", Values{"75 °F"}},
        {kOffice, SI, "Режим", "Кратность вентиляции воздуха в помещении", Values{"2 обмен/час"}},
        {kOffice, SI, "Режим", "Вентиляция помещения", Values{"Механическая"}},
        {kOffice, US, "Режим", "Температура вентиляционного воздуха", Values{"79 °F"}},
        {kOffice, SI, "Режим", "Температура грунта под полом помещения", Values{"25 °C"}},
        // The operational gains in detail, and the margin.
        {kOffice, SI, "Эксплуатационные теплопритоки", "Инфильтрация",
         Values{"Низкая воздухопроницаемость ограждений"}},
        {kOffice, SI, "Эксплуатационные теплопритоки", "Число одновременно присутствующих людей",
         Values{"8"}},
        {kOffice, SI, "Эксплуатационные теплопритоки", "Уровень активности", Values{"Низкий"}},
        {kOffice, SI, "Эксплуатационные теплопритоки",
         "Санитарная норма подачи воздуха на одного человека", Values{"60 куб.м/ч"}},
        {kOffice, US, "Эксплуатационные теплопритоки",
         "Санитарная норма подачи воздуха на одного человека", Values{"35 cu.ft/min"}},
        {kOffice, US, "Эксплуатационные теплопритоки", "Суммарная мощность электрических приборов",
         Values{"2400 Вт"}},
        {kOffice, SI, "Эксплуатационные теплопритоки",
         "Суммарный теплоприток от различных источников", Values{"1800 кДж/ч"}},
        {kOffice, US, "Эксплуатационные теплопритоки",
         "Суммарный теплоприток от различных источников", Values{"1706 BTU/h"}},
        {kOffice, SI, "Эксплуатационные теплопритоки", "Эксплуатационные теплопритоки",
         std::nullopt},
        {kOffice, SI, "Эксплуатационные теплопритоки", "Коэффициент запаса", Values{"10 %"}},
    };
    expectCases(db, cases);
}

// A room the views show with less: the rectangular plan (no walls 5 and 6),
// no aperture, natural ventilation, the gains as one percentage, and the
// default climate, marked as the city list marks it, whether chosen or
// standing in for a city the database does not hold.
TEST(ReportInputs, WhatTheViewsHideIsLeftOutAndTheDefaultClimateIsMarked) {
    Shipped db;
    model::ProjectRecord r = model::readProjectFile(kOffice);
    r.RoomLayout = 0;
    for (int b = 1; b <= 8; ++b)
        model::setText(r.FenName[static_cast<std::size_t>(b)], model::kNone, model::kFenNameWidth);
    r.RoomAmb = 0;
    r.MiscDetFlag = 0;
    r.MiscGains = 30;
    r.Utopia = 1;
    for (const std::string_view city : {model::kDefaultCity, std::string_view("Атлантида")}) {
        model::setText(r.CityName, city, model::kCityNameWidth);
        for (const std::int16_t units : {SI, US}) {
            SCOPED_TRACE(std::string(city) + (units == US ? " us" : " si"));
            const std::vector<InputGroup> g = db.inputsOf(r, units);
            EXPECT_EQ(valuesOf(g, "Помещение", "Длина стены 5"), std::nullopt);
            EXPECT_EQ(valuesOf(g, "Помещение", "Площадь пола"),
                      Values{units == SI ? "54 м²" : "581.25 sq.ft"});
            EXPECT_EQ(valuesOf(g, "Ограждения", ""),
                      (Values{"Стена 1", "Стена 2", "Стена 3", "Стена 4", "Потолок", "Пол"}));
            EXPECT_EQ(valuesOf(g, "Проёмы", ""), Values{});
            EXPECT_EQ(valuesOf(g, "Проёмы", "Заполнение проёма"), Values{"(нет)"});
            EXPECT_EQ(valuesOf(g, "Климат", "Город"), Values{"(параметры по умолчанию)"});
            EXPECT_EQ(valuesOf(g, "Климат", "Полушарие"), Values{"Южное полушарие"});
            EXPECT_EQ(valuesOf(g, "Климат", "Летняя расчётная температура воздуха"),
                      Values{units == SI ? "35 °C" : "95 °F"});
            EXPECT_EQ(valuesOf(g, "Климат", "Географическая широта"), Values{"45° ю. ш."});
            EXPECT_EQ(valuesOf(g, "Климат", "Основание климатических данных"), std::nullopt);
            // Outdoor air behind the external walls is the default climate's.
            EXPECT_EQ(valuesOf(g, "Ограждения", "Температура за ограждением")->front(),
                      units == SI ? "35 °C" : "95 °F");
            EXPECT_EQ(valuesOf(g, "Режим", "Вентиляция помещения"), Values{"Естественная"});
            EXPECT_EQ(valuesOf(g, "Режим", "Температура вентиляционного воздуха"), std::nullopt);
            EXPECT_EQ(valuesOf(g, "Эксплуатационные теплопритоки", "Инфильтрация"), std::nullopt);
            EXPECT_EQ(valuesOf(g, "Эксплуатационные теплопритоки", "Эксплуатационные теплопритоки"),
                      Values{"30 %"});
        }
    }
}

// The climate states what the city's figures rest on, in the words its row's
// basis has, the same in both unit systems; a database whose rows name no
// basis (made before they kept one) is calculated and printed, saying so.
TEST(ReportInputs, TheClimateStatesTheBasisOfTheCitysFigures) {
    Shipped db;
    const struct {
        const char* city;
        const char* basis;
    } cases[] = {
        {"Москва", "СП 131.13330, табл. 4.1"},
        {"Туркестан", "СНиП 23-01-99"},
        {"Таллин", "ASHRAE 2013, 1 %"},
    };
    model::ProjectRecord r = model::readProjectFile(kOffice);
    for (const auto& c : cases) {
        model::setText(r.CityName, c.city, model::kCityNameWidth);
        for (const std::int16_t units : {SI, US}) {
            SCOPED_TRACE(std::string(c.city) + (units == US ? " us" : " si"));
            EXPECT_EQ(valuesOf(db.inputsOf(r, units), "Климат", "Основание климатических данных"),
                      Values{c.basis});
        }
    }
}

class ReportInputsOfAnOldDatabase : public TempFolder {};

TEST_F(ReportInputsOfAnOldDatabase, SayThatTheCityNamesNoBasis) {
    RefTables old;
    ASSERT_TRUE(old.loadAll(standardDb("old.mdb")).empty());
    model::ProjectRecord r = model::readProjectFile(kOffice);
    model::setText(r.CityName, "Северный", model::kCityNameWidth);
    const ProjectRun run = runProject(r, old, SI, "p.rcf");
    ASSERT_FALSE(run.failure);
    const std::vector<InputGroup> g = reportInputs(run.shown.calcInput(SI), run.shown.names.city);
    EXPECT_EQ(valuesOf(g, "Климат", "Город"), Values{"Северный"});
    EXPECT_EQ(valuesOf(g, "Климат", "Основание климатических данных"), Values{"не указано"});
}
