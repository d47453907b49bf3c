#pragma once
// The commands of brumalo-cli, one file each (command_*.cpp), and what they
// share: the exit status of a failed run and the reference tables. runCli
// (cli_app.cpp) reads the command line into these options and calls one.

#include "project/run_project.h"
#include "refdb/ref_table.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace brumalo::cli {

// new FILE: writes an untitled, reset project to FILE.
[[nodiscard]] int cmdNew(const std::string& file, std::ostream& err);

// show FILE: prints the project record as one JSON object.
[[nodiscard]] int cmdShow(const std::string& file, std::ostream& out, std::ostream& err);

struct CalcOptions {
    std::vector<std::string> files;
    std::string db;
    std::string units = "si";
    bool json = false;
    bool trace = false;
    bool warnings = false;
};
// calc FILE…: runs every project file and prints its results.
[[nodiscard]] int cmdCalc(const CalcOptions& opt, const std::string& programDir, std::ostream& out,
                          std::ostream& err);

struct SummaryOptions {
    std::vector<std::string> files;
    std::string db;
    std::string units = "si";
    bool json = false;
    bool csv = false;
    std::string xlsx;
};
// summary FILE.rcs | FILE.rcf…: prints the summary table of the rooms.
[[nodiscard]] int cmdSummary(const SummaryOptions& opt, const std::string& programDir,
                             std::ostream& out, std::ostream& err);

struct ImportOptions {
    std::string file;         // a building model (.xml, .gbxml) or a room schedule (.csv, .xlsx)
    std::string out;          // the folder the project files go to
    std::string templateFile; // what the file does not say (default: the reset record)
    std::string summary;      // the summary to write, listing the rooms ("" for none)
    std::string spaces;       // the rooms to write, by id, separated by ","; "" the ticked ones
    std::string windowProduct;
    std::string doorProduct;
    std::string db;
    std::string units = "si"; // of the printed preview
    bool overwrite = false;   // write over files that exist
    bool dryRun = false;      // print the preview only
};
// import FILE --out FOLDER: the rooms of FILE as project files and a summary.
[[nodiscard]] int cmdImport(const ImportOptions& opt, const std::string& programDir,
                            std::ostream& out, std::ostream& err);

struct SetOptions {
    std::vector<std::string> args; // project files and NAME=VALUE, in any order
    std::string db;
};
// set FILE.rcf… NAME=VALUE…: changes inputs of every project file.
[[nodiscard]] int cmdSet(const SetOptions& opt, const std::string& programDir, std::ostream& out,
                         std::ostream& err);

// The exit status of a run that failed at `stage`.
[[nodiscard]] int exitCodeOf(project::RunFailure::Stage stage);

// Loads the reference tables from `db`, or without it from the program
// folder's database; returns kOk, or kDatabaseError (told on `err`).
[[nodiscard]] int loadTables(const std::string& db, const std::string& programDir,
                             refdb::RefTables& tables, std::ostream& err);

} // namespace brumalo::cli
