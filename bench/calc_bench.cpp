// One full calculation run on a busy project: an L-shaped office with eight
// apertures, insulation on every enclosure and the detailed gains.
#include "calc/calculation.h"
#include "calc/trace.h"
#include "model/project_file.h"
#include "model/project_record.h"
#include "project/run_project.h"
#include "refdb/ref_table.h"

#include <benchmark/benchmark.h>

using namespace brumalo;

namespace {

struct Busy {
    model::ProjectRecord r;
    Caches c;
    Busy() {
        r.RoomLayout = 1;
        r.RoomConstr = 1;
        r.WallOrient = 5;
        r.WallHeight = 3200;
        r.WallLength = {0, 12000, 9000, 7000, 5000};
        r.IntPos = {2, 3, 1, 0, 2, 4, 2};
        for (int i = 0; i < 7; ++i) {
            model::setText(r.IsolName[i], "Минвата 50", model::kIsolNameWidth);
            r.IsolCount[i] = 2;
            c.isol[i] = {50, 0.045};
        }
        for (int b = 1; b <= 8; ++b) {
            model::setText(r.FenName[b], "Двухкамерный ПВХ", model::kFenNameWidth);
            r.InstPlace[b] = static_cast<std::int16_t>((b - 1) % 7);
            r.ApertHeight[b] = 1500;
            r.ApertWidth[b] = 1200 + 100 * b;
            r.FenNumber[b] = 2;
            r.ExtShade[b] = static_cast<std::int16_t>(b % 8);
            r.ShadePercent[b] = 30;
            r.IntShade[b] = static_cast<std::int16_t>(b % 5);
            c.fen[b] = {1.8, 0.55};
        }
        r.RoomTemp = 23;
        r.RoomAmb = 1;
        r.VentRate = 2;
        r.VentTemp = 28;
        r.VentHum = 45;
        r.SanNormFlag = 1;
        r.Cracks = 2;
        r.People = 14;
        r.Activity = 1;
        r.SanNorm = 60;
        r.Electric = 4200;
        r.Nonelectric = 1800;
        r.Safety = 10;
        c.city = {56, 28, 55};
    }
};

void BM_RunCalculation(benchmark::State& state) {
    const Busy busy;
    const calc::CalcInput in = calc::makeCalcInput(busy.r, busy.c, 0);
    calc::ResultTable table;
    for (auto _ : state) {
        auto failure = calc::RunCalculation(in, table);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(table);
    }
    if (auto failure = calc::RunCalculation(in, table))
        state.SkipWithError(failure->c_str());
}
BENCHMARK(BM_RunCalculation);

// Showing the example project (as the views would: re-shown values, names
// looked up in the loaded tables, caches filled) and calculating it, with the
// shipped database "Российская Федерация" loaded once beforehand.
void BM_ShowAndCalculate(benchmark::State& state) {
    refdb::RefTables tables;
    if (!tables.loadAll(BRUMALO_PROGRAM_DIR "/brumalorf.mdb").empty()) {
        state.SkipWithError("the shipped database cannot be loaded");
        return;
    }
    const model::ProjectRecord record =
        model::readProjectFile(BRUMALO_SOURCE_DIR "/docs/examples/office.rcf");
    // The warnings only when the benchmark's argument asks (the window's run).
    const project::RunOptions options{.warnings = state.range(0) != 0};
    project::ProjectRun run;
    for (auto _ : state) {
        project::runProject(record, tables, 0, "office.rcf", options, run);
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(BM_ShowAndCalculate)->ArgName("warnings")->Arg(0)->Arg(1);

// The same run asked for its audit trail as well (what the results view does).
void BM_RunCalculationTraced(benchmark::State& state) {
    const Busy busy;
    const calc::CalcInput in = calc::makeCalcInput(busy.r, busy.c, 0);
    calc::ResultTable table;
    calc::Trace trace;
    for (auto _ : state) {
        auto failure = calc::RunCalculation(in, table, &trace);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(trace);
    }
}
BENCHMARK(BM_RunCalculationTraced);

} // namespace

BENCHMARK_MAIN();
