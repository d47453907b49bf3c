// calc FILE…: every project file run as the program would show it
// (project::runProjectFile), its results printed as two tables or as one JSON
// object a line, with the audit trail when asked; the warnings and failures
// go to the error stream.
#include "cli_app.h"
#include "commands.h"
#include "model/text.h"
#include "model/units.h"
#include "os/os.h"
#include "output.h"

#include "calc/trace.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>

#include <nlohmann/json.hpp>
#include <ostream>

namespace brumalo::cli {

namespace {

using Json = nlohmann::ordered_json;

void printTable(std::ostream& out, const calc::ResultTable& t, calc::Row first, calc::Row last,
                const std::string& heading) {
    constexpr std::size_t kCaption = 27, kValue = 24, kShare = 10;
    out << pad("", kCaption, false) << pad(heading, kValue, true) << pad("Доля (%)", kShare, true)
        << '\n';
    for (int r = static_cast<int>(first); r <= static_cast<int>(last); ++r) {
        const auto row = static_cast<calc::Row>(r);
        out << pad(calc::rowCaption(row), kCaption, false) << pad(t.value(row), kValue, true)
            << pad(t.share(row), kShare, true) << '\n';
    }
}

// The trail of every row that has one, as readable text.
void printTrace(std::ostream& out, const calc::Trace& trace) {
    out << "Подробный расчёт\n";
    for (int r = 0; r < calc::kRowCount; ++r) {
        const auto row = static_cast<calc::Row>(r);
        if (!trace.of(row).steps.empty() || !trace.of(row).shown.empty())
            out << calc::traceText(trace, row);
    }
    out << '\n';
}

// The trail of every row under its value cell's name: the steps with their
// figures in the method's units, and each step as shown in the unit system.
Json traceJson(const calc::Trace& trace) {
    Json rows = Json::object();
    for (int r = 0; r < calc::kRowCount; ++r) {
        const auto row = static_cast<calc::Row>(r);
        const calc::Trail& trail = trace.of(row);
        const std::vector<calc::TraceLine> lines = calc::traceLines(trail, trace.unitSystem);
        Json steps = Json::array();
        for (std::size_t k = 0; k < trail.steps.size(); ++k) {
            const calc::TraceStep& s = trail.steps[k];
            Json step = {{"label", s.label}};
            if (s.qty == calc::Qty::Text) {
                if (!s.text.empty())
                    step["text"] = s.text;
            } else {
                step["symbol"] = s.symbol;
                if (!s.formula.empty())
                    step["formula"] = s.formula;
                if (!s.numbers.empty())
                    step["numbers"] = s.numbers;
                step["value"] = s.value;
                step["unit"] = calc::methodUnit(s.qty);
                step["shown"] = lines[k].expression;
            }
            steps.push_back(std::move(step));
        }
        Json item = {{"caption", calc::rowCaption(row)},
                     {"steps", std::move(steps)},
                     {"value", trail.shown},
                     {"share", trail.shareShown}};
        if (!trail.shareNumbers.empty())
            item["shareFrom"] = trail.shareNumbers;
        rows[std::string(calc::ResultTable::cellName(2 * r))] = std::move(item);
    }
    if (trace.failure)
        rows["failure"] = *trace.failure;
    return rows;
}

// Each cell's key as it opens its member of a line: "{\"name\":" for the
// first, ",\"name\":" for the others.
std::array<std::string, calc::ResultTable::kCellCount> cellKeys() {
    std::array<std::string, calc::ResultTable::kCellCount> keys;
    for (int i = 0; i < calc::ResultTable::kCellCount; ++i) {
        std::string key(1, i > 0 ? ',' : '{');
        appendJsonString(key, calc::ResultTable::cellName(i));
        key += ':';
        keys[static_cast<std::size_t>(i)] = std::move(key);
    }
    return keys;
}

// Many files on a terminal: one line of progress, rewritten in place.
class Progress {
public:
    Progress(std::ostream& err, std::size_t total)
        : m_err(err), m_total(total),
          m_shown(&err == &std::cerr && total > 1 && os::stderrIsTerminal()) {}

    void fileDone(bool last = false) {
        if (!last)
            ++m_done;
        if (!m_shown)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!last && now - m_lastShown < std::chrono::milliseconds(200))
            return;
        m_lastShown = now;
        const double seconds = std::chrono::duration<double>(now - m_started).count();
        m_err << "\rbrumalo-cli: " << m_done << " из " << m_total << " файлов, "
              << static_cast<long long>(seconds > 0 ? m_done / seconds : 0) << " в секунду"
              << (last ? "\n" : "") << std::flush;
    }

private:
    std::ostream& m_err;
    std::size_t m_total;
    bool m_shown;
    std::size_t m_done = 0;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_lastShown = m_started;
};

} // namespace

int cmdCalc(const CalcOptions& opt, const std::string& programDir, std::ostream& out,
            std::ostream& err) {
    const std::int16_t units = opt.units == "us" ? model::kAmerican : model::kInternational;
    refdb::RefTables tables;
    if (const int status = loadTables(opt.db, programDir, tables, err))
        return status;

    Progress progress(err, opt.files.size());
    const std::array<std::string, calc::ResultTable::kCellCount> keys = cellKeys();
    // Kept from file to file, so that a file's run and line reuse the memory
    // of the one before.
    project::FileRun run;
    calc::Trace trace;
    std::string line;
    int status = kOk;
    for (const std::string& file : opt.files) {
        progress.fileDone();
        if (opt.trace)
            trace = calc::Trace{};
        project::runProjectFile(file, tables, units,
                                {.trace = opt.trace ? &trace : nullptr, .warnings = opt.warnings},
                                run);
        if (!run.shortFile.empty())
            err << "brumalo-cli: " << run.shortFile << '\n';
        for (const calc::InputWarning& w : run.warnings)
            err << "brumalo-cli: " << file << ": предупреждение: " << w.text << '\n';
        if (run.failure) {
            err << "brumalo-cli: " << run.failure->reason(file) << '\n';
            status = std::max(status, exitCodeOf(run.failure->stage));
            continue;
        }
        const calc::ResultTable& table = run.table;
        if (opt.json) {
            // One compact object a line, written directly: the cells are texts
            // the program made itself (valid UTF-8), so only escaping is needed.
            // The trail carries names from the project file, so it goes
            // through the JSON library, which mends invalid UTF-8.
            line.clear();
            // With several files each object names its own, first (a name
            // not in UTF-8 is mended, as the trail's texts are).
            if (opt.files.size() > 1) {
                line += "{\"file\":";
                appendJsonString(line, model::toUtf8(model::decodeUtf8(file)));
                line += ',';
            }
            for (int i = 0; i < calc::ResultTable::kCellCount; ++i) {
                const std::string& key = keys[static_cast<std::size_t>(i)];
                line.append(key, opt.files.size() > 1 && i == 0 ? 1 : 0);
                appendJsonString(line, table.cell(i));
            }
            if (opt.trace) {
                line += ",\"trace\":";
                line += traceJson(trace).dump(-1, ' ', false, Json::error_handler_t::replace);
            }
            line += "}\n";
            out << line;
        } else {
            out << file << '\n';
            printTable(out, table, calc::kFirstLoadsRow, calc::kLastLoadsRow, table.gainsHeading());
            out << '\n';
            printTable(out, table, calc::kFirstCategoryRow, calc::kLastCategoryRow,
                       table.loadsHeading());
            out << '\n';
            if (opt.trace)
                printTrace(out, trace);
        }
    }
    progress.fileDone(true);
    return status;
}

} // namespace brumalo::cli
