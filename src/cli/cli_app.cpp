#include "cli_app.h"

#include "calc/trace.h"
#include "calc/warnings.h"
#include "model/app_state.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/project_file.h"
#include "model/text.h"
#include "model/units.h"
#include "os/os.h"
#include "project/run_project.h"
#include "summary/summary_export.h"
#include "summary/summary_file.h"
#include "summary/summary_table.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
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

// Loads the reference tables from --db or the program folder's database;
// returns kOk or kDatabaseError (told on `err`).
int loadTables(const std::string& db, const std::string& programDir, refdb::RefTables& tables,
               std::ostream& err) {
    const std::string dbPath =
        db.empty() ? programDir + "/" + std::string(model::CisDatabaseFile) : db;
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

int cmdCalc(const CalcOptions& opt, const std::string& programDir, std::ostream& out,
            std::ostream& err) {
    const std::int16_t units = opt.units == "us" ? model::kAmerican : model::kInternational;
    refdb::RefTables tables;
    if (const int status = loadTables(opt.db, programDir, tables, err))
        return status;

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
        const project::ProjectRun run =
            project::runProject(record, tables, units, file,
                                {.trace = opt.trace ? &trace : nullptr, .warnings = opt.warnings});
        for (const calc::InputWarning& w : run.warnings)
            err << "brumalo-cli: " << file << ": предупреждение: " << w.text << '\n';
        if (run.failure) {
            if (run.failure->stage == project::RunFailure::Stage::Show) {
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

struct SummaryOptions {
    std::vector<std::string> files;
    std::string db;
    std::string units = "si";
    bool json = false;
    bool csv = false;
    std::string xlsx;
};

bool isSummaryFile(const std::string& file) {
    std::string ext = os::utf8Of(os::pathFromUtf8(file).extension());
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return ext == summary::kExtension;
}

int exitCodeOf(summary::RowFailure::Kind kind) {
    switch (kind) {
    case summary::RowFailure::Kind::File:
        return kFileError;
    case summary::RowFailure::Kind::Show:
        return kCannotShow;
    case summary::RowFailure::Kind::Calculation:
        return kCalcError;
    }
    return kCalcError;
}

// The table as plain text: a heading row, the rooms, the totals, then the
// factor and the system load.
void printSummary(std::ostream& out, const summary::SummaryTable& table) {
    using summary::Column;
    constexpr int n = summary::kColumnCount;
    std::array<std::size_t, n> width{};
    std::array<std::string, n> headings;
    for (int c = 0; c < n; ++c) {
        headings[c] = summary::headingOf(static_cast<Column>(c), table.unitSystem());
        width[c] = model::charCount(headings[c]);
    }
    auto widen = [&](auto&& textOf) {
        for (int c = 0; c < n; ++c)
            width[c] = std::max(width[c], model::charCount(textOf(static_cast<Column>(c))));
    };
    for (const summary::Row& row : table.rows())
        widen([&](Column c) { return row.text(c); });
    widen([&](Column c) { return table.totals().text(c); });
    auto line = [&](auto&& textOf) {
        std::string text;
        for (int c = 0; c < n; ++c) {
            const auto column = static_cast<Column>(c);
            const bool right = summary::columnDef(column).kind != summary::ColumnKind::Text;
            if (c > 0)
                text += "  ";
            text += pad(textOf(column), width[c], right);
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line([&](Column c) { return headings[static_cast<std::size_t>(c)]; });
    for (const summary::Row& row : table.rows())
        line([&](Column c) { return row.text(c); });
    line([&](Column c) { return table.totals().text(c); });
    const summary::Totals& totals = table.totals();
    out << '\n'
        << summary::kFactorCaption << ": " << summary::factorValueText(totals) << '\n'
        << summary::systemLoadHeading(table) << ": " << summary::systemLoadText(totals) << '\n';
}

Json summaryJson(const summary::SummaryTable& table, const std::string& factorText) {
    using summary::Column;
    const std::int16_t us = table.unitSystem();
    Json columns = Json::array();
    for (const summary::ColumnDef& def : summary::columns()) {
        Json column = {{"key", def.key}, {"caption", summary::captionOf(def.column)}};
        if (const std::string_view unit = summary::unitOf(def.column, us); !unit.empty())
            column["unit"] = unit;
        if (def.kind != summary::ColumnKind::Text)
            column["decimals"] = def.decimals;
        columns.push_back(std::move(column));
    }
    auto cells = [](Json& into, auto&& numberOf) {
        for (const summary::ColumnDef& def : summary::columns())
            if (def.kind != summary::ColumnKind::Text)
                if (const std::optional<double>& v = numberOf(def.column))
                    into[std::string(def.key)] = *v;
    };
    Json rooms = Json::array();
    for (const summary::Row& row : table.rows()) {
        Json room = {{"label", row.label}, {"file", row.path}};
        if (!row.failure) {
            room["city"] = row.city;
            cells(room, [&](Column c) { return row.number(c); });
            room["equipment"] = row.equipment;
        } else {
            room["failure"] = {{"status", exitCodeOf(row.failure->kind)},
                               {"reason", row.failure->reason}};
        }
        if (!row.note.empty() && !row.failure)
            room["note"] = row.note;
        rooms.push_back(std::move(room));
    }
    const summary::Totals& t = table.totals();
    Json totals = {{"caption", t.caption()}, {"rooms", t.rooms}, {"missing", t.missing}};
    cells(totals, [&](Column c) { return t.number(c); });
    Json json = {{"units", us == model::kAmerican ? "us" : "si"},
                 {"columns", std::move(columns)},
                 {"rooms", std::move(rooms)},
                 {"totals", std::move(totals)},
                 {"factorText", factorText}};
    json["factor"] = t.factor ? Json(*t.factor) : Json(nullptr);
    json["systemLoad"] = t.systemLoad ? Json(*t.systemLoad) : Json(nullptr);
    return json;
}

int cmdSummary(const SummaryOptions& opt, const std::string& programDir, std::ostream& out,
               std::ostream& err) {
    int status = kOk;
    std::vector<summary::RoomRef> rooms;
    summary::Document document;
    const bool fromSummary = opt.files.size() == 1 && isSummaryFile(opt.files[0]);
    if (fromSummary) {
        const std::string& file = opt.files[0];
        try {
            summary::Parsed parsed = summary::readSummaryFile(file);
            for (const summary::Problem& p : parsed.problems)
                err << "brumalo-cli: " << file << ": " << p.text << '\n';
            if (!parsed.problems.empty())
                status = kFileError;
            document = std::move(parsed.document);
        } catch (const Error& e) {
            err << "brumalo-cli: " << e.what() << '\n';
            return kFileError;
        }
        rooms = summary::roomsOf(document, file);
    } else {
        for (const std::string& file : opt.files) {
            if (isSummaryFile(file)) {
                err << "brumalo-cli: файл сводки (" << summary::kExtension
                    << ") задают один, без файлов проектов\n";
                return kUsage;
            }
            rooms.push_back({summary::defaultLabel(file), file});
        }
    }

    refdb::RefTables tables;
    if (const int dbStatus = loadTables(opt.db, programDir, tables, err))
        return dbStatus;
    summary::SummaryTable table(tables,
                                opt.units == "us" ? model::kAmerican : model::kInternational);
    table.fill(rooms, document.factor());
    for (const summary::Row& row : table.rows()) {
        if (row.failure)
            status = std::max(status, exitCodeOf(row.failure->kind));
        if (!row.note.empty())
            err << "brumalo-cli: " << row.note << '\n';
    }
    if (table.totals().missing > 0)
        err << "brumalo-cli: итоги неполные: в них " << table.totals().missingText() << '\n';

    if (!opt.xlsx.empty()) {
        try {
            summary::writeSummaryXlsx(opt.xlsx, table);
        } catch (const Error& e) {
            err << "brumalo-cli: " << e.what() << '\n';
            return std::max<int>(status, kFileError);
        }
    }
    if (opt.json)
        out << summaryJson(table, document.factorText)
                   .dump(2, ' ', false, Json::error_handler_t::replace)
            << '\n';
    else if (opt.csv)
        out << summary::summaryCsv(table);
    else if (opt.xlsx.empty())
        printSummary(out, table);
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

    SummaryOptions summaryOpt;
    auto* summaryCmd = app.add_subcommand(
        "summary", "Вывести сводку по помещениям: файл сводки FILE.rcs или проекты FILE.rcf….");
    summaryCmd->add_option("FILE", summaryOpt.files, "файл сводки (.rcs) или файлы проектов (.rcf)")
        ->required();
    summaryCmd->add_option("--db", summaryOpt.db,
                           "база данных справочников (по умолчанию brumalo.mdb в папке программы)");
    summaryCmd
        ->add_option("--units", summaryOpt.units,
                     "единицы: si (международные) или us (американские)")
        ->check(CLI::IsMember({"si", "us"}));
    auto* summaryJsonFlag =
        summaryCmd->add_flag("--json", summaryOpt.json, "вывести сводку одним объектом JSON");
    summaryCmd
        ->add_flag(
            "--csv", summaryOpt.csv,
            "вывести сводку в формате CSV (UTF-8 с BOM, разделитель «;», десятичная запятая)")
        ->excludes(summaryJsonFlag);
    summaryCmd->add_option("--xlsx", summaryOpt.xlsx,
                           "записать сводку в книгу Excel (.xlsx) с этим именем");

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
    if (summaryCmd->parsed())
        return cmdSummary(summaryOpt, programDir, out, err);
    return kUsage;
}

} // namespace brumalo::cli
