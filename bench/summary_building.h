#pragma once
// A building of 1,000 rooms for the summary's benchmarks: copies of the two
// example projects in a temporary folder ("rooms/room-<k>.rcf", the office
// and the office with warnings in turn) and the summary file "building.rcs"
// listing them with the factor 0.8; the reference tables of the shipped
// database "Российская Федерация", loaded once as the program holds them.
#include "os/os.h"
#include "refdb/ref_table.h"
#include "summary/summary_file.h"

#include <filesystem>
#include <random>
#include <string>

namespace brumalo::bench {

namespace fs = std::filesystem;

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

inline Building& building() {
    static Building b;
    return b;
}

} // namespace brumalo::bench
