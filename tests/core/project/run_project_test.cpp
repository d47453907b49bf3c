// The one run of a project that every caller uses: the cells, headings,
// figures, warnings and equipment size it gives, and how it fails.
#include "calc/calculation.h"
#include "calc/load_summary.h"
#include "calc/trace.h"
#include "damaged_record.h"
#include "model/number_text.h"
#include "model/project_file.h"
#include "model/units.h"
#include "project/run_project.h"

#include <gtest/gtest.h>
#include <random>

using namespace brumalo;
using namespace brumalo::project;
using namespace brumalo::refdb;
using calc::Row;

namespace {

struct Shipped {
    RefTables tables;
    Shipped() { EXPECT_TRUE(tables.loadAll(BRUMALO_PROGRAM_DIR "/brumalo.mdb").empty()); }
};

const char* const kExamples[] = {BRUMALO_SOURCE_DIR "/docs/examples/office.rcf",
                                 BRUMALO_SOURCE_DIR "/docs/examples/office-warnings.rcf"};

} // namespace

// The run gives what the steps taken one by one give: the same cells with
// the headings of the unit system, the trail and the warnings; the figures
// are the cells' numbers, and the equipment size is the one the table shows.
TEST(RunProject, GivesTheCellsHeadingsFiguresAndSizeOfTheSteps) {
    Shipped db;
    for (const char* file : kExamples) {
        const model::ProjectRecord record = model::readProjectFile(file);
        for (const std::int16_t units : {model::kInternational, model::kAmerican}) {
            SCOPED_TRACE(std::string(file) + (units ? " us" : " si"));
            calc::Trace trace;
            const ProjectRun run = runProject(record, db.tables, units, file, {.trace = &trace});
            ASSERT_FALSE(run.failure);

            const ShownProject shown = showProject(record, db.tables, file);
            EXPECT_EQ(run.shown.record, shown.record);
            calc::ResultTable steps;
            steps.gainsHeading() = model::gainsHeading(units);
            steps.loadsHeading() = model::loadsHeading(units);
            calc::Trace stepsTrace;
            ASSERT_FALSE(calc::RunCalculation(shown.calcInput(units), steps, &stepsTrace));
            EXPECT_EQ(run.table, steps);
            EXPECT_FALSE(run.table.gainsHeading().empty());
            EXPECT_EQ(calc::traceText(trace, Row::CoolingLoad),
                      calc::traceText(stepsTrace, Row::CoolingLoad));
            const auto warnings =
                calc::inputWarnings(shown.calcInput(units), shown.names.city, &run.figures);
            ASSERT_EQ(run.warnings.size(), warnings.size());
            for (std::size_t k = 0; k < warnings.size(); ++k)
                EXPECT_EQ(run.warnings[k].text, warnings[k].text);

            for (int r = 0; r < calc::kRowCount; ++r) {
                const auto row = static_cast<Row>(r);
                const auto& watts = run.figures.of(row);
                EXPECT_EQ(watts.has_value(), !run.table.value(row).empty()) << r;
                if (watts) {
                    EXPECT_EQ(model::formatValue(model::Kind::HeatGain, *watts, units),
                              run.table.value(row))
                        << r;
                }
            }
            const auto size = run.equipment();
            const auto shownSize = calc::equipmentOf(run.table);
            ASSERT_TRUE(size && shownSize);
            EXPECT_EQ(size->unit.has_value(), shownSize->unit.has_value());
            if (size->unit) {
                EXPECT_EQ(size->unit->kBtuh, shownSize->unit->kBtuh);
            }
            EXPECT_NEAR(size->watts, shownSize->watts, 0.2); // one BTU/h shown is 0.293 W
        }
    }
}

// Both unit systems calculate the same room: the figures are the same watts,
// every American cell shows them ÷ 0.293, and the size is the same.
TEST(RunProject, BothUnitSystemsCalculateTheSameWatts) {
    Shipped db;
    for (const char* file : kExamples) {
        SCOPED_TRACE(file);
        const model::ProjectRecord record = model::readProjectFile(file);
        const ProjectRun si = runProject(record, db.tables, model::kInternational, file);
        const ProjectRun us = runProject(record, db.tables, model::kAmerican, file);
        ASSERT_FALSE(si.failure || us.failure);
        EXPECT_EQ(si.shown.record, us.shown.record);
        for (int r = 0; r < calc::kRowCount; ++r) {
            const auto row = static_cast<Row>(r);
            ASSERT_EQ(si.figures.of(row), us.figures.of(row)) << r;
            if (!si.figures.of(row))
                continue;
            const double watts = *si.figures.of(row);
            EXPECT_EQ(si.table.value(row), model::formatFixed(watts, 1)) << r;
            EXPECT_EQ(us.table.value(row), model::formatFixed(watts / 0.293, 1)) << r;
        }
        EXPECT_EQ(si.equipment()->choiceText(), us.equipment()->choiceText());
    }
}

// A project that cannot be shown fails at the showing, naming the file, and
// gives no results; one whose arithmetic fails keeps the cells written so far
// and gives neither the figures' load-per-area warning nor a size.
TEST(RunProject, FailuresSayWhereTheRunStopped) {
    Shipped db;
    model::ProjectRecord bad;
    bad.RoomLayout = 7;
    const ProjectRun shown = runProject(bad, db.tables, 0, "плохой.rcf");
    ASSERT_TRUE(shown.failure);
    EXPECT_EQ(shown.failure->stage, RunFailure::Stage::Show);
    EXPECT_EQ(shown.failure->text.rfind("плохой.rcf\n", 0), 0u) << shown.failure->text;
    EXPECT_EQ(shown.table, calc::ResultTable{});
    EXPECT_FALSE(shown.equipment());

    std::mt19937 gen(5);
    int calcFailures = 0;
    for (int round = 0; round < 300; ++round) {
        const model::ProjectRecord r = test::randomRecord(gen, round % 2 == 0);
        for (const std::int16_t units : {model::kInternational, model::kAmerican}) {
            const ProjectRun run = runProject(r, db.tables, units, "r.rcf");
            if (!run.failure || run.failure->stage != RunFailure::Stage::Calculation)
                continue;
            ++calcFailures;
            EXPECT_FALSE(run.failure->text.empty());
            EXPECT_FALSE(run.equipment());
            for (const calc::InputWarning& w : run.warnings)
                EXPECT_NE(w.kind, calc::WarningKind::SpecificLoad);
        }
    }
    EXPECT_GT(calcFailures, 0) << "no damaged record made the arithmetic fail";
}
