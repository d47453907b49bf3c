// The preview of a gbXML file: the file-wide choices (the city, the glazing
// product), one room per space, and the cells the preview shows of each.
#include "model/errors.h"
#include "model/lists.h"
#include "model/project_file.h"
#include "model/units.h"
#include "refdb/ref_table.h"
#include "roomimport/gbxml_import.h"
#include "roomimport/gbxml_map.h"

#include <algorithm>
#include <unordered_map>

namespace brumalo::roomimport {

namespace {

using namespace gbxml;

// The largest gbXML file read (models of whole campuses run to hundreds of MB).
constexpr std::size_t kMaxFileSize = std::size_t{512} * 1024 * 1024;

// Millimetres in one foot, for the height cell when the preview shows American units.
constexpr double kFootMm = 304.8;
// Square metres in one square foot; areaText divides by it, so 9.290304 m² shows as 100,0 in
// American units.
constexpr double kSquareFootM2 = 0.09290304;

// Eleven headers in the order cellsOf returns its cells, so a column added here needs its cell
// there at the same place; only the area and height headers and the power suffix depend on the
// unit system.
std::vector<std::string> columnsFor(std::int16_t units) {
    const bool us = units == model::kAmerican;
    return {"Пространство",
            "Этаж",
            us ? "Площадь, ft²" : "Площадь, м²",
            us ? "Высота, ft" : "Высота, м",
            "Наружные стены",
            "Окна",
            "Двери",
            "Кровля / грунт",
            "Люди",
            std::string("Оборудование,") + std::string(model::suffixOf(model::Kind::Power, units)),
            "Допущения"};
}

// Only trailing spaces are removed; leading blanks and other whitespace stay.
std::string trimmedName(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

// An area in the preview's units, with one decimal.
std::string areaText(double m2, std::int16_t units) {
    return decimalText(units == model::kAmerican ? m2 / kSquareFootM2 : m2, 1);
}
std::string areaUnit(std::int16_t units) {
    return units == model::kAmerican ? " ft²" : " м²";
}

// A count of zero shows a dash whatever the area, so zero-area openings still show when counted.
std::string countAndArea(int count, double m2, std::int16_t units) {
    if (count == 0)
        return "—";
    return std::to_string(count) + " шт., " + areaText(m2, units) + areaUnit(units);
}

// Builds the row from the room's label, notes and record (people, electric power) and from the
// facts the mapping measured.
std::vector<std::string> cellsOf(const ImportedRoom& room, const Space& s, const SpaceFacts& f,
                                 std::int16_t units) {
    std::string facade;
    // Only directions with a positive wall area are listed, joined by "; ", with the unit written
    // once at the end, as in "A 12,5; B 8,0 м²" where A and B are the WallOrientShort names.
    for (std::size_t k = 0; k < f.facade.size(); ++k)
        if (f.facade[k] > 0)
            facade += (facade.empty() ? "" : "; ") + std::string(lists::WallOrientShort[k]) + " " +
                      areaText(f.facade[k], units);
    facade = facade.empty() ? "—" : facade + areaUnit(units);
    std::string over;
    if (f.roofArea > 0)
        over = "кровля " + areaText(f.roofArea, units);
    if (f.groundArea > 0)
        over += (over.empty() ? "" : "; ") + std::string("грунт ") + areaText(f.groundArea, units);
    over = over.empty() ? "—" : over + areaUnit(units);
    std::string notes;
    for (const std::string& n : room.notes)
        notes += (notes.empty() ? "" : "; ") + n;
    // The record height is in mm: 3000 mm shows as 3,00 in metres or 9,84 in feet.
    const double height = units == model::kAmerican ? f.height / kFootMm : f.height / 1000.0;
    return {room.label,
            s.storey,
            areaText(f.floorArea, units),
            decimalText(height, 2),
            facade,
            countAndArea(f.windows, f.windowArea, units),
            countAndArea(f.doors, f.doorArea, units),
            over,
            std::to_string(room.record.People),
            model::formatValue(model::Kind::Power, room.record.Electric, units),
            notes};
}

// The glazing product of the windows: the template's, the caller's, the
// tables' first; empty when there is none.
std::string windowProductOf(const ImportOptions& o) {
    // Index 1 of the template's FenName is the name taken as its own product; the kNone text
    // counts as no product.
    std::string own = trimmedName(o.templ.FenName[1]);
    if (!own.empty() && own != model::kNone)
        return own;
    if (!o.windowProduct.empty())
        return o.windowProduct;
    // The tables' product is the entry at position 1; position 0 is never chosen, so a table of
    // one entry yields none.
    if (o.tables && o.tables->fen.entries().size() > 1)
        return o.tables->fen.entries()[1];
    return {};
}

// The city of the file's location (the whole name, else its part before a
// comma) when the tables hold it; empty otherwise, with a note saying so.
std::string cityOf(const Document& doc, const ImportOptions& o, std::vector<std::string>& notes) {
    // An empty location name gives no city and no note.
    if (doc.locationName.empty())
        return {};
    const std::string name = doc.locationName;
    // With no comma, find gives npos and the head is the whole name trimmed; "Town, Region" gives
    // "Town".
    const std::string head = trimmedName(name.substr(0, name.find(',')));
    if (o.tables) {
        // The whole name is tried before its head, and a city is found only when tables are given.
        for (const std::string& candidate : {name, head})
            if (!candidate.empty() && o.tables->city.holds(candidate))
                return candidate;
    }
    // The note is added when the tables are absent too.
    notes.push_back("Город «" + name + "» не найден в справочнике: принят город образца «" +
                    trimmedName(o.templ.CityName) + "».");
    return {};
}

} // namespace

// Parses the document, then maps each space with the surfaces that name it; only spaces that yield
// facts become preview rooms.
ImportPreview readGbxml(std::string_view xml, const ImportOptions& options) {
    ImportPreview preview;
    preview.columns = columnsFor(options.unitSystem);
    Document doc = readDocument(xml, options.progress);
    preview.problems = doc.problems;
    preview.notes = doc.notes;
    // An unreadable file still returns the columns, with the problems and notes read so far but no
    // rooms.
    if (!doc.usable)
        return preview;

    // The braced initializers run left to right, so a missing-city note from cityOf precedes the
    // window and city notes added below.
    MapContext context{options, windowProductOf(options), cityOf(doc, options, preview.notes)};
    if (!context.windowProduct.empty())
        preview.notes.push_back("Окна: продукт остекления «" + context.windowProduct + "».");
    if (!context.cityName.empty())
        preview.notes.push_back("Город: «" + context.cityName + "».");

    // Pointers into doc.surfaces, which stays unchanged and alive until this function returns.
    std::unordered_map<std::string, std::vector<const Surface*>> bySpace;
    for (const Surface& f : doc.surfaces)
        for (const Adjacent& a : f.adjacent) {
            std::vector<const Surface*>& list = bySpace[a.spaceId];
            // A surface naming the same space in consecutive AdjacentSpaceId entries is listed
            // once for it; a surface between two spaces is listed for each.
            if (list.empty() || list.back() != &f)
                list.push_back(&f);
        }
    // Static, so the reference handed to mapSpace outlives the call for spaces that no surface
    // names.
    static const std::vector<const Surface*> kNoSurfaces;
    for (const Space& s : doc.spaces) {
        ImportedRoom room;
        room.id = s.id;
        room.label = s.name.empty() ? s.id : s.name;
        room.fileName = s.number.empty() ? room.label : s.number + " " + room.label;
        const auto found = bySpace.find(s.id);
        const std::optional<SpaceFacts> facts =
            mapSpace(s, found == bySpace.end() ? kNoSurfaces : found->second, context, room);
        // A space without facts is dropped and its problems move to the file's list; a kept room
        // keeps its problems on itself.
        if (!facts) {
            preview.problems.insert(preview.problems.end(), room.problems.begin(),
                                    room.problems.end());
            continue;
        }
        room.cells = cellsOf(room, s, *facts, options.unitSystem);
        preview.rooms.push_back(std::move(room));
    }
    return preview;
}

ImportPreview readGbxmlFile(const std::string& path, const ImportOptions& options) {
    // The byte limit guards against reading files larger than kMaxFileSize whole.
    const std::vector<unsigned char> bytes = model::readWholeFile(path, kMaxFileSize);
    return readGbxml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     options);
}

} // namespace brumalo::roomimport
