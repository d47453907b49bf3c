/*
 * Turns the arguments of brumalo-cli into exactly one command and returns that command's exit
 * code. CLI11 is set up with Russian headings and help text. Each of the six subcommands (new,
 * show, calc, summary, import, set) binds its options to a local string or options struct, which
 * parsing fills in. A parse error, --help or --version goes through app.exit and becomes kOk or
 * kUsage. Otherwise the parsed subcommand is found and its command function gets the filled
 * values, with programDir passed to every command except new and show.
 */
#include "cli_app.h"

#include "commands.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string_view>
#include <vector>

namespace brumalo::cli {

namespace {

// The help speaks Russian, as the rest of the program does: CLI11's own
// headings, and the options' group, before any option or command is added.
// (The words inside the option column stay: CLI11 aligns them by bytes.)
constexpr const char* kHelpText = "Показать эту справку и завершить работу";

// Must run before any option or subcommand is added, because option_defaults and group affect only
// what is created after the call.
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

// The out and err streams are passed through to the commands. That keeps the whole run testable
// without the console.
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
    // Exactly one subcommand: none, or a second one on the same line, is a parse error and ends in
    // kUsage.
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

    ImportOptions importOpt;
    auto* importCmd = app.add_subcommand(
        "import", "Импортировать помещения из модели здания (gbXML) или таблицы (CSV, Excel) "
                  "в файлы проектов папки --out.");
    importCmd->add_option("FILE", importOpt.file, "модель здания (.xml) или таблица (.csv, .xlsx)")
        ->required();
    importCmd->add_option("--out", importOpt.out, "папка для файлов проектов")->required();
    importCmd->add_option("--template", importOpt.templateFile,
                          "проект-образец: всё, чего нет в файле (по умолчанию — новый проект)");
    importCmd->add_option("--summary", importOpt.summary, "записать сводку (.rcs) с этим именем");
    importCmd->add_option("--spaces", importOpt.spaces,
                          "только эти помещения: их идентификаторы через запятую");
    importCmd->add_option("--window-product", importOpt.windowProduct,
                          "заполнение окон, если образец его не задаёт");
    importCmd->add_option("--door-product", importOpt.doorProduct,
                          "заполнение дверей (без него двери не входят в проёмы)");
    importCmd->add_option("--db", importOpt.db,
                          "база данных справочников (по умолчанию brumalo.mdb в папке программы)");
    importCmd
        ->add_option("--units", importOpt.units, "единицы: si (международные) или us (американские)")
        ->check(CLI::IsMember({"si", "us"}));
    importCmd->add_flag("--overwrite", importOpt.overwrite, "перезаписывать существующие файлы");
    importCmd->add_flag("--dry-run", importOpt.dryRun, "только показать, что будет импортировано");

    SetOptions setOpt;
    auto* setCmd = app.add_subcommand(
        "set", "Изменить входные данные проектов FILE…: ИМЯ=ЗНАЧЕНИЕ в единицах файла.");
    // One list takes both the project files and the NAME=VALUE assignments. The parser does not
    // separate them.
    setCmd
        ->add_option("ARGS", setOpt.args,
                     "файлы проектов (.rcf) и ИМЯ=ЗНАЧЕНИЕ (WallLength[1]=6000, "
                     "\"Город=Алматы\")")
        ->required();
    setCmd->add_option("--db", setOpt.db,
                       "база данных справочников (по умолчанию brumalo.mdb в папке программы)");

    // The predicate accepts every subcommand, so each one gets the Russian help text.
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        command->set_help_flag("-h,--help", kHelpText); // made before the group was set

    // "/?" asks for the help, as Windows' own programs have it.
    std::vector<const char*> words(argv, argv + argc);
    // Only a whole word equal to "/?" is replaced, wherever it stands, so "calc /?" shows the help
    // of calc. The copy in words leaves the caller's argv untouched.
    for (const char*& word : words)
        if (std::string_view(word) == "/?")
            word = "--help";

    try {
        app.parse(static_cast<int>(words.size()), words.data());
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or version to out and an error message to err. It returns 0 for
        // help and version, which map to kOk, and any other code maps to kUsage.
        const int code = app.exit(e, out, err);
        return code == 0 ? kOk : kUsage;
    }
    // At most one of these checks can be true, because parsing allows exactly one subcommand.
    if (newCmd->parsed())
        return cmdNew(newFile, err);
    if (showCmd->parsed())
        return cmdShow(showFile, out, err);
    if (calcCmd->parsed())
        return cmdCalc(calcOpt, programDir, out, err);
    if (summaryCmd->parsed())
        return cmdSummary(summaryOpt, programDir, out, err);
    if (importCmd->parsed())
        return cmdImport(importOpt, programDir, out, err);
    if (setCmd->parsed())
        return cmdSet(setOpt, programDir, out, err);
    // Reached only if parsing succeeded but none of the six commands reports itself as parsed.
    return kUsage;
}

} // namespace brumalo::cli
