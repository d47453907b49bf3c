#include "cli_app.h"

#include "model/app_state.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "model/text.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <ostream>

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
    try {
        record = model::readProjectFile(file);
    } catch (const FileError& e) {
        err << "brumalo-cli: " << e.what() << '\n';
        return kFileError;
    }
    Json json = Json::object();
    model::visitFields(record, JsonWriter{json});
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kOk;
}

} // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Brumalo 2.0r — расчёт теплопритоков помещения без окна программы.",
                 "brumalo-cli"};
    app.set_version_flag("--version", "brumalo-cli 2.0r");
    app.require_subcommand(1);

    std::string newFile;
    auto* newCmd = app.add_subcommand("new", "Записать новый (сброшенный) проект в FILE.");
    newCmd->add_option("FILE", newFile, "файл проекта (.rcf)")->required();

    std::string showFile;
    auto* showCmd = app.add_subcommand("show", "Показать запись проекта FILE в виде JSON.");
    showCmd->add_option("FILE", showFile, "файл проекта (.rcf)")->required();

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
    return kUsage;
}

} // namespace brumalo::cli
