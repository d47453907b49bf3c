// Fuzz target: a room schedule on any bytes — the first byte chooses the
// reader (even: CSV, odd: Excel workbook), the rest is the file; whatever
// sheet comes out is previewed as rooms. Findings besides crashes: an
// exception other than DataError, a room whose record breaks its own rules
// (a value outside its field's range or list, walls 3 and 4 of a rectangular
// room other than walls 1 and 2), a ticked room with problems, and a room
// whose cells do not match the preview's columns.
#include "fuzz_support.h"
#include "model/errors.h"
#include "model/input_catalogue.h"
#include "roomimport/schedule_import.h"

#include <string>

using namespace brumalo;

namespace {

void checkRoom(const roomimport::ImportedRoom& room, std::size_t columns) {
    const model::ProjectRecord& r = room.record;
    if (room.cells.size() != columns)
        fuzz::finding("row " + room.id + ": cells do not match the columns");
    if (room.ticked && !room.problems.empty())
        fuzz::finding("row " + room.id + ": ticked with problems");
    if (r.RoomLayout == 0 &&
        (r.WallLength[3] != r.WallLength[1] || r.WallLength[4] != r.WallLength[2]))
        fuzz::finding("row " + room.id + ": a rectangular room with walls 3 and 4 of their own");
    for (const model::Input& in : model::inputs()) {
        if (in.type == model::InputType::Number) {
            const std::int32_t v =
                in.number->field(const_cast<model::ProjectRecord&>(r), in.ref.index);
            if (v < in.number->min || v > in.number->max)
                fuzz::finding("row " + room.id + ": " + in.name + " = " + std::to_string(v) +
                              " outside its range");
        } else if (in.type == model::InputType::List) {
            const std::int16_t p =
                in.list->position(const_cast<model::ProjectRecord&>(r), in.ref.index);
            if (p < 0 || static_cast<std::size_t>(p) >= in.entries.size())
                fuzz::finding("row " + room.id + ": " + in.name + " outside its list");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool workbook = (data[0] & 1) != 0;
    const std::span<const unsigned char> bytes(data + 1, size - 1);
    roomimport::Sheet sheet;
    try {
        sheet = workbook ? roomimport::readXlsxSheet(bytes)
                         : roomimport::readCsvSheet(std::string_view(
                               reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const DataError&) {
        return 0;
    }
    // The reset record as the template: its stored walls 3 and 4 differ
    // from walls 1 and 2, which the import must set right in every room.
    const roomimport::ImportOptions options;
    const roomimport::ImportPreview preview = roomimport::importSchedule(sheet, options);
    for (const roomimport::ImportedRoom& room : preview.rooms)
        checkRoom(room, preview.columns.size());
    return 0;
}
