#pragma once
// Runs brumalo-cli in process, as a shell would with these arguments.

#include "cli_app.h"

#include <sstream>
#include <string>
#include <vector>

namespace brumalo::test {

struct CliRun {
    int code;
    std::string out, err;
};

// `programDir` is the folder whose reference database calc uses without
// --db; by default one that does not exist, so no user file is ever read.
inline CliRun runCli(std::vector<std::string> args,
                     const std::string& programDir = "/nonexistent") {
    args.insert(args.begin(), "brumalo-cli");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err, programDir);
    return {code, out.str(), err.str()};
}

} // namespace brumalo::test
