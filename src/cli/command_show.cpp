// show FILE: the project record as one JSON object, every field under its
// name.
#include "cli_app.h"
#include "commands.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "model/project_record.h"
#include "model/text.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

namespace brumalo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Every field under its name; arrays from their lowest index; texts without
// their trailing spaces.
struct JsonWriter {
    // put writes a field of count 1 as a single value and longer fields as an array. Fields of
    // count 1 therefore never become one-element arrays.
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
    // Texts are trimmed of trailing spaces into copies, then go through put, so a single text
    // becomes a JSON string.
    void text(const char* name, const std::string* p, std::size_t n, std::size_t) {
        std::vector<std::string> trimmed;
        for (std::size_t k = 0; k < n; ++k)
            trimmed.emplace_back(model::trimRight(p[k]));
        put(name, trimmed.data(), n);
    }
};

} // namespace

int cmdShow(const std::string& file, std::ostream& out, std::ostream& err) {
    model::ProjectRecord record;
    // Length is passed by address and checked after the read. A short file only gives a warning;
    // the record is still printed and the status stays kOk.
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
    // The replace handler puts a replacement character for invalid UTF-8 in the file's texts, so
    // dump does not throw.
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kOk;
}

} // namespace brumalo::cli
