/*
 * Decides whether a rooms file is a building model or a schedule and hands it to the matching
 * reader. A known extension, compared without ASCII case against a fixed table, decides first.
 * Only for another extension does readRoomsFile read the file and pass its first bytes to
 * sourceOf, which sends "PK" content to schedules, a leading "<" to models and everything else to
 * schedules.
 */
#include "roomimport/import_file.h"

#include "model/project_file.h"
#include "os/os.h"
#include "roomimport/gbxml_import.h"
#include "roomimport/schedule_import.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace brumalo::roomimport {

namespace {

constexpr std::array<std::pair<std::string_view, Source>, 4> kExtensions = {{
    {".xml", Source::BuildingModel},
    {".gbxml", Source::BuildingModel},
    {".csv", Source::Schedule},
    {".xlsx", Source::Schedule},
}};

constexpr std::size_t kHeadBytes = 64;

// The source an extension names, if it names one.
std::optional<Source> sourceOfExtension(const std::string& path) {
    std::string ext = os::utf8Of(os::pathFromUtf8(path).extension());
    // Only ASCII capitals are lowered, so ".GBXML" matches ".gbxml".
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    for (const auto& [extension, source] : kExtensions)
        if (ext == extension)
            return source;
    return std::nullopt;
}

} // namespace

Source sourceOf(const std::string& path, std::string_view head) {
    if (const auto source = sourceOfExtension(path))
        return *source;
    if (head.starts_with("PK"))
        return Source::Schedule;
    // Leading whitespace and the bytes of a UTF-8 byte-order mark are skipped before looking for
    // "<"; an empty or all-blank head gives a schedule.
    const auto first = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string_view::npos && head[first] == '<' ? Source::BuildingModel
                                                                   : Source::Schedule;
}

ImportPreview readRoomsFile(const std::string& path, const ImportOptions& options) {
    std::string head;
    // With a known extension the head stays empty and the file is not read here.
    if (!sourceOfExtension(path)) {
        const auto bytes = model::readWholeFile(path, std::size_t{1} << 31);
        head.assign(bytes.begin(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kHeadBytes)));
    }
    return sourceOf(path, head) == Source::BuildingModel ? readGbxmlFile(path, options)
                                                         : readScheduleFile(path, options);
}

} // namespace brumalo::roomimport
