// The import of a building model: a gbXML export of 200 spaces (about
// 10 MB, bench/gbxml_sample.h) read, mapped to project records and shown as
// the preview's cells, as the import window does it. The reference tables
// are loaded once, as the program holds them.
#include "gbxml_sample.h"
#include "refdb/ref_table.h"
#include "roomimport/gbxml_import.h"

#include <benchmark/benchmark.h>

using namespace brumalo;

namespace {

void BM_GbxmlRead200Spaces(benchmark::State& state) {
    static const std::string xml = bench::makeGbxml(200);
    static refdb::RefTables tables = [] {
        refdb::RefTables t;
        (void)t.loadAll(BRUMALO_PROGRAM_DIR "/brumalorf.mdb");
        return t;
    }();
    roomimport::ImportOptions options;
    options.tables = &tables;
    for (auto _ : state) {
        const roomimport::ImportPreview preview = roomimport::readGbxml(xml, options);
        if (preview.rooms.size() != 200 || !preview.problems.empty()) {
            state.SkipWithError("the sample did not import whole");
            break;
        }
        benchmark::DoNotOptimize(preview.rooms.back().cells);
    }
    state.counters["MB"] = static_cast<double>(xml.size()) / 1.0e6;
}
BENCHMARK(BM_GbxmlRead200Spaces)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
