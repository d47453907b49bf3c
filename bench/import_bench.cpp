// The import of a building model: a gbXML export of 200 spaces (about
// 10 MB, bench/gbxml_sample.h) read, mapped to project records and shown as
// the preview's cells, as the import window does it. The reference tables
// are loaded once, as the program holds them.
#include "gbxml_sample.h"
#include "model/input_catalogue.h"
#include "os/os.h"
#include "refdb/ref_table.h"
#include "roomimport/gbxml_import.h"
#include "summary/room_change.h"
#include "summary/summary.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <pugixml.hpp>

using namespace brumalo;

namespace {

namespace fs = std::filesystem;

refdb::RefTables& shippedTables() {
    static refdb::RefTables tables = [] {
        refdb::RefTables t;
        (void)t.loadAll(BRUMALO_PROGRAM_DIR "/brumalorf.mdb");
        return t;
    }();
    return tables;
}

// The 200 rooms of the sample model, as the preview holds them.
const roomimport::ImportPreview& samplePreview() {
    static const roomimport::ImportPreview preview = [] {
        roomimport::ImportOptions options;
        options.tables = &shippedTables();
        return roomimport::readGbxml(bench::makeGbxml(200), options);
    }();
    return preview;
}

// A fresh folder in the system's temporary folder, removed with the object.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("brumalo-bench-" + std::to_string(os::processId()));
    ScratchFolder() { fs::remove_all(path); }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_GbxmlRead200Spaces(benchmark::State& state) {
    static const std::string xml = bench::makeGbxml(200);
    roomimport::ImportOptions options;
    options.tables = &shippedTables();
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

// The floor of the import: the same file only parsed by pugixml, as the
// reader parses it, nothing mapped.
void BM_GbxmlParseOnly(benchmark::State& state) {
    static const std::string xml = bench::makeGbxml(200);
    for (auto _ : state) {
        pugi::xml_document doc;
        const auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default,
                                            pugi::encoding_auto);
        if (!parsed) {
            state.SkipWithError("the sample did not parse");
            break;
        }
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_GbxmlParseOnly)->Unit(benchmark::kMillisecond);

// The 200 previewed rooms written as project files into a new folder, with
// their summary: what "Импортировать" does after the preview.
void BM_WriteImported200Rooms(benchmark::State& state) {
    const auto& rooms = samplePreview().rooms;
    ScratchFolder scratch;
    int run = 0;
    for (auto _ : state) {
        const std::string folder = os::utf8Of(scratch.path / std::to_string(++run));
        const auto result = roomimport::writeRooms(rooms, folder, folder + "/здание.rcs", nullptr);
        if (result.written.size() != rooms.size() || !result.summary) {
            state.SkipWithError("the rooms were not all written");
            break;
        }
    }
}
BENCHMARK(BM_WriteImported200Rooms)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Изменить у выбранных...": one input planned and written across the 200
// rooms of a summary, their rows run again, as one undo step.
void BM_SummaryChange200Rooms(benchmark::State& state) {
    ScratchFolder scratch;
    const std::string folder = os::utf8Of(scratch.path / "rooms");
    const auto written = roomimport::writeRooms(samplePreview().rooms, folder, "", nullptr);
    summary::Summary s(shippedTables(), 0);
    (void)s.add(written.written);
    const model::Input& people = *model::findInput("People");
    int value = 0;
    for (auto _ : state) {
        const auto changes = summary::planChange(written.written, people,
                                                 std::to_string(10 + (++value % 2)), 0,
                                                 &shippedTables());
        const auto failures = s.editRooms(changes, "Люди");
        if (!failures.empty()) {
            state.SkipWithError("a file was not written");
            break;
        }
    }
}
BENCHMARK(BM_SummaryChange200Rooms)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
