/*
 * Shared helpers for the commands: turning the stage at which a project run failed into an exit
 * status, and loading the reference tables from a database path. Problems are reported on the
 * error stream rather than thrown.
 */
#include "commands.h"

#include "cli_app.h"
#include "model/program_files.h"

#include <exception>
#include <ostream>

namespace brumalo::cli {

int exitCodeOf(project::RunFailure::Stage stage) {
    switch (stage) {
    case project::RunFailure::Stage::File:
        return kFileError;
    case project::RunFailure::Stage::Show:
        return kCannotShow;
    case project::RunFailure::Stage::Calculation:
        return kCalcError;
    }
    // Reached only for a stage value outside the three named ones, which is then treated as a
    // calculation error.
    return kCalcError;
}

int loadTables(const std::string& db, const std::string& programDir, refdb::RefTables& tables,
               std::ostream& err) {
    const std::string dbPath =
        db.empty() ? programDir + "/" + std::string(model::CisDatabaseFile) : db;
    // The open only proves the file can be opened and its result is discarded; failures of single
    // tables after this are printed but still return kOk.
    try {
        (void)refdb::openDatabase(dbPath);
    } catch (const std::exception& e) {
        err << "brumalo-cli: не удалось открыть базу данных «" << dbPath << "»: " << e.what()
            << '\n';
        return kDatabaseError;
    }
    for (const std::string& failure : tables.loadAll(dbPath))
        err << "brumalo-cli: " << failure << '\n';
    return kOk;
}

} // namespace brumalo::cli
