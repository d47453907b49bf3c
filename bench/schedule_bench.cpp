// A room schedule of 500 rooms read and previewed, as a CSV file and as an
// Excel workbook (the file read, the sheet made, every row set into a record
// and checked); one change planned across 200 rooms' project files and
// written. The files are made once in a temporary folder.
#include "model/input_catalogue.h"
#include "model/project_file.h"
#include "os/os.h"
#include "roomimport/schedule_import.h"
#include "summary/room_change.h"
#include "xlsx_maker.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace brumalo;

namespace {

// Each preview must return exactly this many rooms, one per data row.
constexpr int kScheduleRooms = 500;
constexpr int kChangedRooms = 200;

// Column headings in the order each row's values follow; they form row 0 of the workbook and the
// first line of the CSV file.
const char* const kHeading[] = {"Номер",
                                "Наименование",
                                "Высота, м",
                                "Длина стены 1 (мм)",
                                "Длина стены 2 (мм)",
                                "Тип ограждения (пол)",
                                "Температура воздуха в помещении",
                                "Число одновременно присутствующих людей",
                                "Санитарная норма",
                                "Суммарная мощность электрических приборов, кВт",
                                "Объект"};

struct Files {
    std::filesystem::path dir;
    std::string csv, xlsx;
    std::vector<std::string> rooms;

    Files() {
        // A random number in the folder's name keeps it apart from the folders of other runs.
        dir = std::filesystem::temp_directory_path() /
              ("brumalo-schedule-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        std::string text;
        std::vector<test::XlsxCell> cells;
        const int columns = static_cast<int>(std::size(kHeading));
        for (int c = 0; c < columns; ++c) {
            text += std::string(c ? ";" : "") + kHeading[c];
            cells.push_back({0, c, std::string(kHeading[c])});
        }
        text += "\n";
        // Rows 1 to 500 vary the number, the name, the first wall length (4010 to 9000 mm) and the
        // people (k mod 12, so 0 to 11). The sanitary norm alternates between да and нет, and
        // decimals are written with a comma, as in 3,2.
        for (int k = 1; k <= kScheduleRooms; ++k) {
            const std::vector<std::string> row = {std::to_string(100 + k),
                                                  "Помещение " + std::to_string(k),
                                                  "3,2",
                                                  std::to_string(4000 + k * 10),
                                                  "5000",
                                                  "Внешнее (на грунте)",
                                                  "24",
                                                  std::to_string(k % 12),
                                                  k % 2 ? "да" : "нет",
                                                  "1,5",
                                                  "Корпус А"};
            for (int c = 0; c < columns; ++c) {
                text += (c ? ";" : "") + row[static_cast<std::size_t>(c)];
                cells.push_back({k, c, row[static_cast<std::size_t>(c)]});
            }
            text += "\n";
        }
        csv = os::utf8Of(dir / "ведомость.csv");
        // The CSV text goes to disk as its raw UTF-8 bytes, with fields separated by semicolons.
        model::writeWholeFile(csv,
                              {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
        const std::string book = test::makeXlsx(cells);
        xlsx = os::utf8Of(dir / "ведомость.xlsx");
        model::writeWholeFile(xlsx,
                              {reinterpret_cast<const unsigned char*>(book.data()), book.size()});
        // The change benchmark edits these 200 project files, each holding a default-constructed
        // record.
        for (int k = 0; k < kChangedRooms; ++k) {
            rooms.push_back(os::utf8Of(dir / ("room " + std::to_string(k) + ".rcf")));
            model::writeProjectFile(rooms.back(), model::ProjectRecord{});
        }
    }
    ~Files() {
        // The error-code overload lets a failed removal pass silently at exit instead of throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Made on the first call from any benchmark and shared from then on; the folder is removed when
// the static is destroyed at exit.
Files& files() {
    static Files f;
    return f;
}

void preview(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        const roomimport::ImportPreview p = roomimport::readScheduleFile(file, {});
        // Besides the count, the last row must come back ticked; an unticked row counts as
        // refused.
        if (p.rooms.size() != kScheduleRooms || !p.rooms.back().ticked) {
            state.SkipWithError("rows lost or refused");
            break;
        }
        benchmark::DoNotOptimize(p.rooms.data());
    }
}

void BM_ScheduleCsvPreview(benchmark::State& state) {
    preview(state, files().csv);
}
BENCHMARK(BM_ScheduleCsvPreview)->Unit(benchmark::kMillisecond);

void BM_ScheduleXlsxPreview(benchmark::State& state) {
    preview(state, files().xlsx);
}
BENCHMARK(BM_ScheduleXlsxPreview)->Unit(benchmark::kMillisecond);

// Each pass sets another value, so every file is written.
void BM_ChangePlannedAndWritten(benchmark::State& state) {
    const model::Input& height = *model::findInput("Высота");
    // Being static, the value keeps rising across every run of this function, so each pass sets a
    // height no file holds yet: 2501, 2502 and so on.
    static int value = 2500; // runs of the function go on from the last value
    for (auto _ : state) {
        const auto plan = summary::planChange(files().rooms, height, std::to_string(++value),
                                              model::kInternational, nullptr);
        const summary::ChangeResult result = summary::writeChanges(plan);
        // Every one of the 200 files must be reported written, or the run stops with an error.
        if (result.written.size() != kChangedRooms) {
            state.SkipWithError("files not written");
            break;
        }
    }
}
BENCHMARK(BM_ChangePlannedAndWritten)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
