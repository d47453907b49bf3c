// The summary of a building of 1,000 rooms: opening it (reading the summary
// file, then every project file run as its results view would run it) and
// filling the table with its totals; a change of one room's file (its row
// rerun, the totals recomputed); exporting the table to an Excel workbook.
// The rooms are copies of the two example projects in a temporary folder;
// the reference tables are loaded once, as the program holds them.
#include "os/os.h"
#include "refdb/ref_table.h"
#include "summary/summary_export.h"
#include "summary/summary_file.h"
#include "summary/summary_table.h"
#include "summary_building.h"

#include <benchmark/benchmark.h>

using namespace brumalo;
using namespace brumalo::bench;

namespace {

// The summary opened as the program opens it: the file read, every room run.
summary::SummaryTable open(Building& b) {
    const summary::Parsed parsed = summary::readSummaryFile(b.summaryPath);
    summary::SummaryTable table(b.tables, 0);
    table.fill(summary::roomsOf(parsed.document, b.summaryPath), parsed.document.factor());
    return table;
}

void BM_SummaryOpenAndFill(benchmark::State& state) {
    Building& b = building();
    for (auto _ : state) {
        const summary::SummaryTable table = open(b);
        if (table.totals().missing != 0 || !table.totals().systemLoad) {
            state.SkipWithError("rooms missing from the totals");
            break;
        }
        benchmark::DoNotOptimize(table.totals());
    }
}
BENCHMARK(BM_SummaryOpenAndFill)->Unit(benchmark::kMillisecond);

void BM_SummaryUpdateOneRow(benchmark::State& state) {
    Building& b = building();
    summary::SummaryTable table = open(b);
    for (auto _ : state) {
        table.updateRow(kRooms / 2);
        benchmark::DoNotOptimize(table.totals());
    }
}
BENCHMARK(BM_SummaryUpdateOneRow)->Unit(benchmark::kMillisecond);

void BM_SummaryExportXlsx(benchmark::State& state) {
    Building& b = building();
    summary::SummaryTable table = open(b);
    const std::string out = os::utf8Of(b.dir / "building.xlsx");
    for (auto _ : state)
        summary::writeSummaryXlsx(out, table);
}
BENCHMARK(BM_SummaryExportXlsx)->Unit(benchmark::kMillisecond);

void BM_SummaryExportCsv(benchmark::State& state) {
    Building& b = building();
    summary::SummaryTable table = open(b);
    for (auto _ : state)
        benchmark::DoNotOptimize(summary::summaryCsv(table));
}
BENCHMARK(BM_SummaryExportCsv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
