// Fuzz target: the reference-database loader on damaged database files. The
// input says how to damage one of three databases — the two shipped ones
// and a small one of the same layout:
//   byte 0      which database (modulo 3);
//   bytes 1-2   where to cut the file (little-endian, in 65536ths of its
//               length; 0 keeps it whole);
//   then        groups of 4 bytes: a byte offset (3 bytes, modulo the
//               length) and a mask XORed into the byte there.
// The damaged file is written to a temporary file and loaded as the views
// load it; what loads is then looked up, shown with a project choosing its
// rows and calculated in both unit systems, and browsed as an editor does.
// Findings besides crashes: an exception escaping the loader, a failure
// message without its "PATH - TABLE" line, a loaded row that the lookups or
// the caches cannot take, and a result cell that is not a shown number.
#include "calc/calculation.h"
#include "fuzz_support.h"
#include "model/errors.h"
#include "model/text.h"
#include "project/run_project.h"
#include "refdb/edit_session.h"
#include "refdb/fill.h"
#include "reference_db.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace brumalo;

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.empty())
        fuzz::finding("no database to start from at " + path);
    return bytes;
}

struct Setup {
    std::array<std::vector<std::uint8_t>, 3> bases;
    std::string file = fuzz::scratchFolder() + "/damaged.mdb";

    Setup() {
        bases[0] = readBytes(BRUMALO_PROGRAM_DIR "/brumalo.mdb");
        bases[1] = readBytes(BRUMALO_PROGRAM_DIR "/brumalorf.mdb");
        bases[2] = readBytes(test::buildStandardDatabase(fuzz::scratchFolder() + "/small.mdb"));
    }

    // Removes the file and whatever SQLite kept beside it.
    void clear() const {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(file + suffix);
    }
};

std::vector<std::uint8_t> damaged(const Setup& setup, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes = setup.bases[size > 0 ? data[0] % 3 : 0];
    if (size >= 3) {
        const std::size_t cut = data[1] | (static_cast<std::size_t>(data[2]) << 8);
        if (cut != 0)
            bytes.resize(bytes.size() * cut / 65536);
    }
    for (std::size_t k = 3; k + 4 <= size && !bytes.empty(); k += 4) {
        const std::size_t at = data[k] | (static_cast<std::size_t>(data[k + 1]) << 8) |
                               (static_cast<std::size_t>(data[k + 2]) << 16);
        bytes[at % bytes.size()] ^= data[k + 3];
    }
    return bytes;
}

// A project choosing loaded rows: the first names of each table, in turn.
model::ProjectRecord choosing(const refdb::RefTables& t, int shift) {
    model::ProjectRecord r;
    model::resetRecord(r);
    auto pick = [&](const refdb::RefTable& table, int k) {
        const auto& e = table.entries();
        return e[static_cast<std::size_t>(k + shift) % e.size()];
    };
    for (int i = 0; i <= 6; ++i)
        model::setText(r.IsolName[static_cast<std::size_t>(i)], pick(t.isol, i),
                       model::kIsolNameWidth);
    for (int b = 1; b <= 8; ++b)
        model::setText(r.FenName[static_cast<std::size_t>(b)], pick(t.fen, b),
                       model::kFenNameWidth);
    model::setText(r.CityName, pick(t.city, 1), model::kCityNameWidth);
    r.RoomLayout = static_cast<std::int16_t>(shift % 2);
    return r;
}

void useLoaded(refdb::RefTables& t) {
    Caches caches;
    // Every name loaded is found again, and its row fills the caches.
    for (refdb::RefTable* table : {&t.isol, &t.fen, &t.city}) {
        const auto& entries = table->entries();
        if (entries.empty() || entries.front() != table->layout().extra)
            fuzz::finding("a list without its extra entry first");
        for (std::size_t k = 1; k < entries.size() && k < 40; ++k) {
            try {
                if (!table->holds(entries[k]))
                    fuzz::finding("a loaded name is not held: " + entries[k]);
                switch (table->kind()) {
                case refdb::TableKind::Isol:
                    refdb::FillIsolData(caches, *table, 0, entries[k]);
                    break;
                case refdb::TableKind::Fen:
                    refdb::FillFenData(caches, *table, 1, entries[k]);
                    break;
                case refdb::TableKind::City:
                    refdb::FillCityData(caches, *table, entries[k], refdb::kNorthern);
                    break;
                }
            } catch (const Error& e) {
                fuzz::finding(std::string("a loaded row cannot fill its cache: ") + e.what());
            }
        }
    }
    for (int shift = 0; shift < 2; ++shift) {
        const model::ProjectRecord r = choosing(t, shift);
        for (const std::int16_t units : {model::kInternational, model::kAmerican}) {
            const project::ProjectRun run = project::runProject(r, t, units, "p.rcf");
            if (run.failure && run.failure->stage == project::RunFailure::Stage::Show)
                fuzz::finding("a project choosing loaded rows cannot be shown: " +
                              run.failure->text);
            fuzz::checkCells(run.table, "a project on the damaged database");
        }
    }
}

// What an editor does with the file: its own connection, moves and reads.
void browse(const std::string& path, refdb::RefTable& table) {
    if (!table.connected())
        return; // the editor opens disabled
    try {
        refdb::EditSession session(path, table.layout());
        refdb::TableCursor& cursor = session.cursor();
        int rows = 0;
        for (cursor.moveFirst(); !cursor.eof() && rows < 40; cursor.moveNext(), ++rows)
            (void)cursor.read(table.layout().columns);
        cursor.moveLast();
        (void)cursor.count();
        session.rollback();
    } catch (const std::exception&) {
        // The editor shows the failure and goes on.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setup setup;
    const std::vector<std::uint8_t> bytes = damaged(setup, data, size);
    setup.clear();
    fuzz::writeFile(setup.file, bytes.data(), bytes.size());

    refdb::RefTables tables;
    std::vector<std::string> failures;
    try {
        failures = tables.loadAll(setup.file);
    } catch (const std::exception& e) {
        fuzz::finding(std::string("the loader let an exception out: ") + e.what());
    }
    const std::string head = model::toUpper(setup.file) + " - ";
    for (const std::string& f : failures)
        if (f.compare(0, head.size(), head) != 0 || f.find('\n') == std::string::npos)
            fuzz::finding("a failure message without its first line: " + f);
    useLoaded(tables);
    for (refdb::RefTable* table : {&tables.isol, &tables.fen, &tables.city})
        browse(setup.file, *table);
    setup.clear();
    return 0;
}
