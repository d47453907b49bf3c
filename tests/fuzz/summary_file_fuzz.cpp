// Fuzz target: the summary file reader (.rcs, a text users and scripts edit)
// on any text — read from a file as the program opens it and parsed directly,
// written again and read back, and its rooms' paths resolved and stored as
// the summary window does. Findings besides crashes: an exception other than
// our DataError or FileError, a file read that differs from the text parsed,
// a usable factor outside 0.1 … 1.0, a factor whose problem and value
// disagree, and rooms or a factor lost by writing the document and reading it
// again.
#include "fuzz_support.h"
#include "model/errors.h"
#include "summary/summary_file.h"

#include <cmath>
#include <optional>
#include <string>

using namespace brumalo;

namespace {

void checkFactor(const summary::Document& doc, std::string_view context) {
    const std::optional<double> factor = doc.factor();
    if (factor && !(std::isfinite(*factor) && *factor >= summary::kFactorMin &&
                    *factor <= summary::kFactorMax))
        fuzz::finding(std::string(context) + ": the factor " + std::to_string(*factor) +
                      " is out of range");
    if (summary::factorProblem(doc.factorText).empty() != factor.has_value())
        fuzz::finding(std::string(context) + ": the factor's problem and value disagree");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::string file = fuzz::scratchFolder() + "/сводка.rcs";

    std::optional<summary::Parsed> parsed;
    try {
        parsed = summary::parseSummary(text);
    } catch (const DataError&) {
    }
    fuzz::writeFile(file, data, size);
    try {
        const summary::Parsed read = summary::readSummaryFile(file);
        if (!parsed || read.document != parsed->document ||
            read.problems.size() != parsed->problems.size())
            fuzz::finding("the file read differs from the text parsed");
    } catch (const DataError&) {
        if (parsed)
            fuzz::finding("the file was refused while its text parsed");
    } catch (const FileError&) {
        // Larger than a summary file can be.
    }
    if (!parsed)
        return 0;

    const summary::Document& doc = parsed->document;
    checkFactor(doc, "read");
    for (const summary::Problem& p : parsed->problems)
        if (p.line < 2 || p.text.empty())
            fuzz::finding("a problem without its line or text");

    // Written and read again: every room as it was, and the same factor.
    summary::Parsed again;
    try {
        again = summary::parseSummary(summary::formatSummary(doc));
    } catch (const DataError& e) {
        fuzz::finding(std::string("a written summary does not read back: ") + e.what());
    }
    if (again.document.rooms != doc.rooms)
        fuzz::finding("the rooms changed on writing and reading again");
    if (again.document.factor() != doc.factor())
        fuzz::finding("the factor changed on writing and reading again");
    checkFactor(again.document, "read again");

    // The paths as the window resolves them and stores them again.
    for (const summary::Room& room : doc.rooms) {
        try {
            const std::string resolved = summary::resolveRoomPath(file, room.path);
            (void)summary::storedRoomPath(file, resolved);
            (void)summary::defaultLabel(resolved);
        } catch (const Error&) {
        }
    }
    return 0;
}
