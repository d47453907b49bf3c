// Fuzz target: the gbXML import on any text of up to 256 KB, with a small
// reference database, in both unit systems. Findings besides crashes: an
// exception escaping the reader (bad input is a problem in the preview,
// never an exception), a room whose record holds a value its entry field
// refuses (a height or wall below 2,000 mm, an aperture below 25 mm or with
// no count, a list position its list lacks), cells that do not match the
// columns, and a room the calculation cannot show.
#include "fuzz_support.h"
#include "model/fields.h"
#include "project/run_project.h"
#include "reference_db.h"
#include "roomimport/gbxml_import.h"

using namespace brumalo;

namespace {

struct Setup {
    refdb::RefTables tables;

    Setup() {
        const std::string db = test::buildStandardDatabase(fuzz::scratchFolder() + "/ref.mdb");
        if (!tables.loadAll(db).empty())
            fuzz::finding("the small reference database does not load");
    }
};

void checkRecord(const model::ProjectRecord& r, const std::string& id) {
    const auto at_least = [&](std::int32_t value, std::int32_t least, const char* field) {
        if (value < least)
            fuzz::finding("room " + id + ": " + field + " " + std::to_string(value));
    };
    at_least(r.WallHeight, model::fields::WallHeight.min, "WallHeight");
    for (int k = 1; k <= 4; ++k)
        at_least(r.WallLength[k], model::fields::WallLength.min, "WallLength");
    for (int i = 1; i <= 8; ++i) {
        at_least(r.ApertHeight[i], model::fields::ApertHeight.min, "ApertHeight");
        at_least(r.ApertWidth[i], model::fields::ApertWidth.min, "ApertWidth");
        at_least(r.FenNumber[i], 1, "FenNumber");
        if (r.InstPlace[i] < 0 || r.InstPlace[i] > 6)
            fuzz::finding("room " + id + ": InstPlace " + std::to_string(r.InstPlace[i]));
    }
    at_least(r.People, 0, "People");
    at_least(r.Electric, 0, "Electric");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size > 256 * 1024)
        return 0;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    for (const std::int16_t units : {model::kInternational, model::kAmerican}) {
        roomimport::ImportOptions options;
        options.tables = &setup.tables;
        options.unitSystem = units;
        options.doorProduct = units == model::kAmerican ? setup.tables.fen.entries().back() : "";
        const roomimport::ImportPreview preview = roomimport::readGbxml(xml, options);
        for (const roomimport::ImportedRoom& room : preview.rooms) {
            if (room.cells.size() != preview.columns.size())
                fuzz::finding("room " + room.id + ": cells and columns differ");
            checkRecord(room.record, room.id);
            const project::ProjectRun run =
                project::runProject(room.record, setup.tables, units, room.fileName);
            if (run.failure && run.failure->stage == project::RunFailure::Stage::Show)
                fuzz::finding("room " + room.id + " cannot be shown: " + run.failure->text);
            if (!run.failure)
                fuzz::checkCells(run.table, "room " + room.id);
        }
    }
    return 0;
}
