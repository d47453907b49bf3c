#include "cli_app.h"

#include "calc/trace.h"
#include "calc/warnings.h"
#include "model/app_state.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "model/text.h"
#include "model/units.h"
#include "os/os.h"
#include "refdb/run_project.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace brumalo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Every field under its name; arrays from their lowest index; texts without
// their trailing spaces.
struct JsonWriter {
    Json& out;
    template <class T> void put(const char* name, const T* p, std::size_t n) {
        if (n == 1) {
            out[name] = *p;
            return;
        }
        Json arr = Json::array();
        for (std::size_t k = 0; k < n; ++k)
            arr.push_back(p[k]);
        out[name] = std::move(arr);
    }
    void i16(const char* name, const std::int16_t* p, std::size_t n) { put(name, p, n); }
    void i32(const char* name, const std::int32_t* p, std::size_t n) { put(name, p, n); }
    void text(const char* name, const std::string* p, std::size_t n, std::size_t) {
        std::vector<std::string> trimmed;
        for (std::size_t k = 0; k < n; ++k)
            trimmed.emplace_back(model::trimRight(p[k]));
        put(name, trimmed.data(), n);
    }
};

int cmdNew(const std::string& file, std::ostream& err) {
    // What New followed by Save As writes: the reset record.
    model::AppState state;
    model::LoadProject(state);
    state.CurrentFileName = file;
    try {
        model::SaveProject(state);
    } catch (const FileError& e) {
        err << "brumalo-cli: " << e.what() << '\n';
        return kFileError;
    }
    return kOk;
}

int cmdShow(const std::string& file, std::ostream& out, std::ostream& err) {
    model::ProjectRecord record;
    std::size_t length = model::kRecordSize;
    try {
        record = model::readProjectFile(file, &length);
    } catch (const FileError& e) {
        err << "brumalo-cli: " << e.what() << '\n';
        return kFileError;
    }
    if (length < model::kRecordSize)
        err << "brumalo-cli: " << model::shortFileWarning(file, length) << '\n';
    Json json = Json::object();
    model::visitFields(record, JsonWriter{json});
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kOk;
}

// `text` as a JSON string, escaped as nlohmann::json writes it.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// `text` padded with spaces to `width` characters (left or right aligned).
std::string pad(std::string_view text, std::size_t width, bool right) {
    const std::size_t n = model::charCount(text);
    const std::string fill(n < width ? width - n : 0, ' ');
    return right ? fill + std::string(text) : std::string(text) + fill;
}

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

struct CalcOptions {
    std::vector<std::string> files;
    std::string db;
    std::string units = "si";
    bool json = false;
    bool trace = false;
    bool warnings = false;
};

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

int cmdCalc(const CalcOptions& opt, const std::string& programDir, std::ostream& out,
            std::ostream& err) {
    const std::int16_t units = opt.units == "us" ? model::kAmerican : model::kInternational;
    const std::string dbPath =
        opt.db.empty() ? programDir + "/" + std::string(model::CisDatabaseFile) : opt.db;
    try {
        (void)refdb::openDatabase(dbPath);
    } catch (const std::exception& e) {
        err << "brumalo-cli: не удалось открыть базу данных «" << dbPath << "»: " << e.what()
            << '\n';
        return kDatabaseError;
    }
    refdb::RefTables tables;
    for (const std::string& failure : tables.loadAll(dbPath))
        err << "brumalo-cli: " << failure << '\n';

    // Many files on a terminal: one line of progress, rewritten in place.
    const bool progress = &err == &std::cerr && opt.files.size() > 1 && os::stderrIsTerminal();
    const auto started = std::chrono::steady_clock::now();
    auto lastShown = started;
    std::size_t done = 0;
    auto showProgress = [&](bool last) {
        const auto now = std::chrono::steady_clock::now();
        if (!progress || (!last && now - lastShown < std::chrono::milliseconds(200)))
            return;
        lastShown = now;
        const double seconds = std::chrono::duration<double>(now - started).count();
        err << "\rbrumalo-cli: " << done << " из " << opt.files.size() << " файлов, "
            << static_cast<long long>(seconds > 0 ? done / seconds : 0) << " в секунду"
            << (last ? "\n" : "") << std::flush;
    };

    int status = kOk;
    for (const std::string& file : opt.files) {
        ++done;
        showProgress(false);
        model::ProjectRecord record;
        std::size_t length = model::kRecordSize;
        try {
            record = model::readProjectFile(file, &length);
        } catch (const FileError& e) {
            err << "brumalo-cli: " << e.what() << '\n';
            status = std::max<int>(status, kFileError);
            continue;
        }
        if (length < model::kRecordSize)
            err << "brumalo-cli: " << model::shortFileWarning(file, length) << '\n';
        calc::Trace trace;
        const refdb::ProjectRun run =
            refdb::runProject(record, tables, units, file,
                              {.trace = opt.trace ? &trace : nullptr, .warnings = opt.warnings});
        for (const calc::InputWarning& w : run.warnings)
            err << "brumalo-cli: " << file << ": предупреждение: " << w.text << '\n';
        if (run.failure) {
            if (run.failure->stage == refdb::RunFailure::Stage::Show) {
                // The text already begins with the file name and a line feed.
                std::string text = run.failure->text;
                std::replace(text.begin(), text.end(), '\n', ' ');
                err << "brumalo-cli: не удаётся показать проект " << text << '\n';
                status = std::max<int>(status, kCannotShow);
            } else {
                err << "brumalo-cli: " << file << ": " << run.failure->text << '\n';
                status = std::max<int>(status, kCalcError);
            }
            continue;
        }
        const calc::ResultTable& table = run.table;
        if (opt.json) {
            // One compact object a line, written directly: the cells are texts
            // the program made itself (valid UTF-8), so only escaping is needed.
            // The trail carries names from the project file, so it goes
            // through the JSON library, which mends invalid UTF-8.
            std::string line = "{";
            for (int i = 0; i < calc::ResultTable::kCellCount; ++i) {
                if (i > 0)
                    line += ',';
                appendJsonString(line, calc::ResultTable::cellName(i));
                line += ':';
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
    showProgress(true);
    return status;
}

// The help speaks Russian, as the rest of the program does: CLI11's own
// headings, and the options' group, before any option or command is added.
// (The words inside the option column stay: CLI11 aligns them by bytes.)
constexpr const char* kHelpText = "Показать эту справку и завершить работу";

void speakRussian(CLI::App& app) {
    const auto f = app.get_formatter();
    f->label("Usage", "Использование");
    f->label("OPTIONS", "ПАРАМЕТРЫ");
    f->label("SUBCOMMAND", "КОМАНДА");
    f->label("SUBCOMMANDS", "КОМАНДЫ");
    f->label("Positionals", "Аргументы");
    app.option_defaults()->group("Параметры");
    app.group("Команды");
    app.set_help_flag("-h,--help", kHelpText);
}

} // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const std::string& programDir) {
    CLI::App app{"Brumalo 2.0r — расчёт теплопритоков помещения без окна программы.",
                 "brumalo-cli"};
    speakRussian(app);
    // Options are written "--name" everywhere: a word that starts with "/" is
    // a file name (on Windows too, where the library would take "/name" for
    // an option).
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "brumalo-cli 2.0r",
                         "Показать версию программы и завершить работу");
    app.require_subcommand(1);

    std::string newFile;
    auto* newCmd = app.add_subcommand("new", "Записать новый (сброшенный) проект в FILE.");
    newCmd->add_option("FILE", newFile, "файл проекта (.rcf)")->required();

    std::string showFile;
    auto* showCmd = app.add_subcommand("show", "Показать запись проекта FILE в виде JSON.");
    showCmd->add_option("FILE", showFile, "файл проекта (.rcf)")->required();

    CalcOptions calcOpt;
    auto* calcCmd = app.add_subcommand(
        "calc",
        "Рассчитать проекты FILE… так, как их показала бы программа, и вывести результаты.");
    calcCmd->add_option("FILE", calcOpt.files, "файлы проектов (.rcf)")->required();
    calcCmd->add_option("--db", calcOpt.db,
                        "база данных справочников (по умолчанию brumalo.mdb в папке программы)");
    calcCmd
        ->add_option("--units", calcOpt.units, "единицы: si (международные) или us (американские)")
        ->check(CLI::IsMember({"si", "us"}));
    calcCmd->add_flag("--json", calcOpt.json, "по одному объекту JSON в строке на каждый файл");
    calcCmd->add_flag("--trace", calcOpt.trace,
                      "вывести подробный расчёт каждой строки (с --json: объект \"trace\")");
    calcCmd->add_flag("--warnings", calcOpt.warnings,
                      "вывести предупреждения об исходных данных в стандартный поток ошибок");

    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        command->set_help_flag("-h,--help", kHelpText); // made before the group was set

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? kOk : kUsage;
    }
    if (newCmd->parsed())
        return cmdNew(newFile, err);
    if (showCmd->parsed())
        return cmdShow(showFile, out, err);
    if (calcCmd->parsed())
        return cmdCalc(calcOpt, programDir, out, err);
    return kUsage;
}

} // namespace brumalo::cli
