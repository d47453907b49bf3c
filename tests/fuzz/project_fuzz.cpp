// Fuzz target: a project file of 0 to 2,000 bytes as the program opens it —
// read from a file, shown in both unit systems on a small reference database
// and calculated. Findings besides crashes: a file that cannot be read, a
// record that is not what its bytes say, an exception other than the
// failure of showing (DataError, which the program reports before it resets
// the project), and a result cell that is not a number as the view shows it.
#include "calc/calculation.h"
#include "fuzz_support.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "project/run_project.h"
#include "reference_db.h"

#include <span>

using namespace brumalo;

namespace {

struct Setup {
    std::string file;
    refdb::RefTables tables;

    Setup() : file(fuzz::scratchFolder() + "/project.rcf") {
        const std::string db = test::buildStandardDatabase(fuzz::scratchFolder() + "/ref.mdb");
        if (!tables.loadAll(db).empty())
            fuzz::finding("the small reference database does not load");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size > 2000)
        return 0;
    fuzz::writeFile(setup.file, data, size);
    model::ProjectRecord record;
    try {
        record = model::readProjectFile(setup.file);
    } catch (const FileError& e) {
        fuzz::finding(std::string("an existing file cannot be read: ") + e.what());
    }
    // The file form is exact: every byte of the record comes back, and bytes
    // beyond the file's end read as zero.
    if (!(record == model::decodeRecord(std::span<const unsigned char>(data, size))))
        fuzz::finding("the file reads differently from its bytes");
    const model::RecordBytes bytes = model::encodeRecord(record);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k] != (k < size ? data[k] : 0))
            fuzz::finding("byte " + std::to_string(k) + " of the record does not write back");

    for (const std::int16_t units : {model::kInternational, model::kAmerican}) {
        const char* where = units == model::kAmerican ? "American units" : "international units";
        try {
            const project::ProjectRun run =
                project::runProject(record, setup.tables, units, setup.file);
            // A value the views cannot show: the program warns and resets.
            if (run.failure && run.failure->stage == project::RunFailure::Stage::Show)
                continue;
            fuzz::checkCells(run.table, where);
        } catch (const std::exception& e) {
            fuzz::finding(std::string("the run of a project threw: ") + e.what());
        }
    }
    return 0;
}
