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

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

using namespace brumalo;
namespace fs = std::filesystem;

namespace {

constexpr int kRooms = 1000;

struct Building {
    fs::path dir;
    std::string summaryPath;
    refdb::RefTables tables;

    Building() {
        dir = fs::temp_directory_path() /
              ("brumalo-summary-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "rooms");
        (void)tables.loadAll(BRUMALO_PROGRAM_DIR "/brumalorf.mdb");
        const fs::path examples = fs::path(BRUMALO_SOURCE_DIR) / "docs" / "examples";
        summary::Document doc;
        doc.factorText = "0.8";
        for (int k = 0; k < kRooms; ++k) {
            const std::string name = "room-" + std::to_string(k) + ".rcf";
            fs::copy_file(examples / (k % 2 ? "office-warnings.rcf" : "office.rcf"),
                          dir / "rooms" / name);
            doc.rooms.push_back({"Помещение " + std::to_string(k), "rooms/" + name});
        }
        summaryPath = os::utf8Of(dir / "building.rcs");
        summary::writeSummaryFile(summaryPath, doc);
    }
    ~Building() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Building& building() {
    static Building b;
    return b;
}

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
