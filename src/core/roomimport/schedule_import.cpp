/*
 * Turns a Sheet into an ImportPreview. importSchedule reads the first row as headings through
 * readHeading and keeps each input column, and the room name, room number and area columns, at
 * most once; it then makes one ImportedRoom per non-blank row, starting from a copy of
 * options.templ. Each non-empty cell goes through setCell, which converts a number in the
 * heading's unit to the stored unit (readCellNumber) and hands its text to model::setInput in the
 * international system. The area column is used through setArea only when the row gave no wall
 * length. The problems and notes gathered on a room make its "Замечания" cell, and a room is
 * ticked only when it has no problems.
 */
#include "roomimport/schedule_import.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/text.h"
#include "refdb/record_names.h"
#include "roomimport/schedule_heading.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace brumalo::roomimport {

namespace {

using model::Input;

// A heading kept for reading the rows: `at` indexes each row through cellOf, and `h` tells what
// the column sets.
struct Column {
    std::size_t at;      // its place in the row
    std::string heading; // as written
    Heading h;
};

// Guillemets around a heading or a cell in the messages.
std::string inQuotes(std::string_view s) {
    return "«" + std::string(s) + "»";
}

// A number as the program shows it: the decimal comma.
std::string shown(double value, int decimals) {
    std::string s = model::formatFixed(value, decimals);
    // Assumes formatFixed writes a point; for example, 12.5 with one decimal is shown as "12,5".
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The shortest text of a number that reads back the same (the point).
std::string plainNumber(double value) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back the same double, so 2500.0
    // becomes "2500". 64 chars hold any double, so res.ptr always ends inside buf.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Rows may be shorter than the heading, so a place past a row's end reads as an empty cell. The
// string is static so that the returned reference stays valid.
const std::string& cellOf(const std::vector<std::string>& row, std::size_t at) {
    static const std::string empty;
    return at < row.size() ? row[at] : empty;
}

// The number of a cell written in the column's unit, in the stored unit; a
// problem (naming `what`) when the cell holds no number, or more than the
// number and the column's unit.
std::optional<std::string> readCellNumber(std::string_view cell, const Column& col,
                                          const std::string& what, double& stored) {
    const std::string_view text = model::trimBlanks(cell);
    try {
        // rest views into text, so the part read as the number is the span from text's start to
        // rest's start.
        const model::EnteredNumber read = model::readEnteredNumber(text);
        const std::string_view number =
            text.substr(0, static_cast<std::size_t>(read.rest.data() - text.data()));
        // A cell counts as a number only if the part read holds a digit.
        const bool digits =
            std::any_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::string_view rest = model::trimBlanks(read.rest);
        // Only a repeat of the heading's unit may follow the number, compared upper-cased against
        // unitText. Any other trailing text is reported as "не число".
        if (!digits || (!rest.empty() && model::toUpper(rest) != col.h.unitText))
            return what + ": " + inQuotes(text) + " — не число.";
        stored = toStoredUnit(read.value, col.h.unit);
    } catch (const OverflowError&) {
        stored = HUGE_VAL;
    }
    if (!std::isfinite(stored))
        return what + ": " + inQuotes(text) + " — слишком большое число.";
    return std::nullopt;
}

// Sets the input of `col` from `cell`; a problem leaves `room` as it was.
void setCell(ImportedRoom& room, const Column& col, std::string_view cell,
             const ImportOptions& options) {
    const Input& in = *col.h.input;
    // Without a heading unit, the cell goes to setInput exactly as written, decimal comma
    // included.
    std::string text(cell);
    if (col.h.unit) {
        double stored = 0;
        if (auto problem = readCellNumber(cell, col, in.caption, stored)) {
            room.problems.push_back(*problem);
            return;
        }
        // With a unit, the converted value goes on as plain point text: a cell "2,5" under a
        // heading with factor 1000 becomes "2500".
        text = plainNumber(stored);
    }
    // setInput has already changed the record when checkName rejects a name, so this copy is what
    // restores it.
    const model::ProjectRecord before = room.record;
    if (auto problem = model::setInput(room.record, in, text, model::kInternational)) {
        room.problems.push_back(*problem);
        return;
    }
    // With reference tables given, a set value is also checked against them by refdb::checkName.
    if (options.tables)
        if (auto problem = refdb::checkName(room.record, in, *options.tables)) {
            room.problems.push_back(*problem);
            room.record = before;
        }
}

// A square plan of the floor area in `cell` (m² stored).
void setArea(ImportedRoom& room, const Column& col, std::string_view cell) {
    double area = 0;
    if (auto problem = readCellNumber(cell, col, "Площадь", area)) {
        room.problems.push_back(*problem);
        return;
    }
    // Zero or a negative area gives no plan, so it is reported and the record is left as it was.
    if (area <= 0) {
        room.problems.push_back("Площадь: " + inQuotes(model::trimBlanks(cell)) + " — не больше нуля.");
        return;
    }
    // Works on a copy, so a wall length that setInput refuses leaves both walls and the layout as
    // they were.
    model::ProjectRecord r = room.record;
    const bool wasRectangular = r.RoomLayout == model::kRectangularPlan;
    r.RoomLayout = model::kRectangularPlan;
    // The side of the square in mm: 16 m² gives sqrt 4 m, so "4000".
    const std::string side = plainNumber(std::sqrt(area) * 1000.0); // mm
    for (const char* wall : {"WallLength[1]", "WallLength[2]"})
        if (auto problem =
                model::setInput(r, *model::findInput(wall), side, model::kInternational)) {
            room.problems.push_back("Площадь " + shown(area, 1) + " м²: " + *problem);
            return;
        }
    room.record = r;
    room.notes.push_back("план — квадрат по площади " + shown(area, 1) + " м²" +
                         (wasRectangular ? "" : " (план образца — Г-образный)"));
}

// A separator is added only once out holds text, so an empty first part adds none: {"", "a"} joins
// to "a".
std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : std::string(sep)) + p;
    return out;
}

// Cells holding only blanks count as empty too, so such a row makes no room.
bool blank(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const std::string& c) { return model::trimBlanks(c).empty(); });
}

bool isWallLength(const Column& c) {
    // Matches every wall input by its field name, whatever its index.
    return c.h.what == Heading::What::Input && c.h.input->ref.field == "WallLength";
}

} // namespace

ImportPreview importSchedule(const Sheet& sheet, const ImportOptions& options) {
    ImportPreview preview;
    // With no heading row there is nothing to match, so the preview holds only this problem.
    if (sheet.rows.empty()) {
        preview.problems.push_back("В таблице нет ни одной строки.");
        return preview;
    }
    // The heading: each column matched once, the inputs in record order.
    const std::vector<std::string>& heading = sheet.rows.front();
    std::vector<Column> columns;
    std::vector<std::string> leftOut;
    std::optional<Column> nameColumn, numberColumn, areaColumn;
    for (std::size_t at = 0; at < heading.size(); ++at) {
        const std::string text(model::trimBlanks(heading[at]));
        // An empty heading is skipped without being named among the columns left out.
        if (text.empty())
            continue;
        Column col{at, text, readHeading(text)};
        // Two headings naming the same input share the same catalogue pointer.
        const auto sameInput = [&](const Column& c) { return c.h.input == col.h.input; };
        // Points at the slot of a room-name, room-number or area heading; a null pointer means any
        // other heading.
        std::optional<Column>* single = col.h.what == Heading::What::RoomName     ? &nameColumn
                                        : col.h.what == Heading::What::RoomNumber ? &numberColumn
                                        : col.h.what == Heading::What::Area       ? &areaColumn
                                                                                  : nullptr;
        // The checks run in order: unknown heading, unusable unit, then repeat. The first column
        // of a repeated kind is kept, and each later one is listed as repeating another.
        if (col.h.what == Heading::What::Unknown)
            leftOut.push_back(inQuotes(text));
        else if (!col.h.problem.empty())
            leftOut.push_back(inQuotes(text) + " (" + col.h.problem + ")");
        else if ((single && *single) || (col.h.what == Heading::What::Input &&
                                         std::any_of(columns.begin(), columns.end(), sameInput)))
            leftOut.push_back(inQuotes(text) + " (повторяет другой столбец)");
        else if (single)
            *single = col;
        else
            columns.push_back(std::move(col));
    }
    const std::vector<Input>& all = model::inputs();
    // Orders by each input's index in model::inputs(), so values are set and shown in catalogue
    // order whatever the sheet's column order.
    std::sort(columns.begin(), columns.end(), [&](const Column& a, const Column& b) {
        return a.h.input - all.data() < b.h.input - all.data();
    });
    for (const std::optional<Column>* c : {&numberColumn, &nameColumn, &areaColumn})
        if (*c)
            preview.notes.push_back(
                "Столбец " + inQuotes((*c)->heading) + " — " +
                ((*c)->h.what == Heading::What::Area ? "площадь помещения" : "имя помещения"));
    for (const Column& c : columns)
        preview.notes.push_back("Столбец " + inQuotes(c.heading) + " → " +
                                inQuotes(c.h.input->caption));
    if (!leftOut.empty())
        preview.notes.push_back("Не учтены столбцы: " + joined(leftOut, ", ") + ".");
    // Reported as a problem, yet the rows are still read, each becoming a copy of the template.
    if (columns.empty() && !areaColumn)
        preview.problems.push_back("Ни один столбец не назван как входные данные помещения: "
                                   "все значения — из образца.");

    // The preview's columns: the room label, one per matched input, then the remarks. Each room's
    // cells below follow the same order.
    preview.columns.push_back("Помещение");
    for (const Column& c : columns)
        preview.columns.push_back(c.h.input->caption);
    preview.columns.push_back("Замечания");

    const std::size_t total = sheet.rows.size();
    // k starts at 1 to skip the heading, so k is the row's place in the sheet.
    for (std::size_t k = 1; k < total; ++k) {
        // The callback is asked every 64 rows. Returning false stops the read, keeps the rooms
        // made so far, and names k − 1 as the last row read.
        if (options.progress && k % 64 == 0 &&
            !options.progress(static_cast<double>(k) / static_cast<double>(total))) {
            preview.problems.push_back("Чтение остановлено: прочитаны строки до " +
                                       std::to_string(k - 1) + ".");
            break;
        }
        const std::vector<std::string>& row = sheet.rows[k];
        if (blank(row))
            continue;
        ImportedRoom room;
        // The id is the sheet row index, so ids skip blank rows: the third row under the heading
        // gets "3".
        room.id = std::to_string(k);
        room.record = options.templ;
        model::keepPlanRule(room.record);
        std::vector<std::string> nameParts;
        // The number goes before the name: "101" and "Офис" give "101 Офис".
        for (const std::optional<Column>* c : {&numberColumn, &nameColumn})
            if (*c && !model::trimBlanks(cellOf(row, (*c)->at)).empty())
                nameParts.emplace_back(model::trimBlanks(cellOf(row, (*c)->at)));
        room.label = nameParts.empty() ? "Помещение " + room.id : joined(nameParts, " ");
        room.fileName = room.label;

        bool wallGiven = false;
        for (const Column& c : columns) {
            const std::string& cell = cellOf(row, c.at);
            if (model::trimBlanks(cell).empty())
                continue;
            // Set for any non-empty wall-length cell, even one that setCell then refuses, so the
            // area is left out in that case too.
            wallGiven = wallGiven || isWallLength(c);
            setCell(room, c, cell, options);
        }
        if (areaColumn && !model::trimBlanks(cellOf(row, areaColumn->at)).empty()) {
            if (wallGiven)
                room.notes.push_back("площадь не учтена: даны длины стен");
            else
                setArea(room, *areaColumn, cellOf(row, areaColumn->at));
        }
        // Notes alone do not untick a room; only problems do.
        room.ticked = room.problems.empty();
        room.cells.push_back(room.label);
        for (const Column& c : columns)
            room.cells.push_back(model::inputText(room.record, *c.h.input, options.unitSystem));
        // Problems come before notes in the remarks cell.
        std::vector<std::string> remarks = room.problems;
        remarks.insert(remarks.end(), room.notes.begin(), room.notes.end());
        room.cells.push_back(joined(remarks, "; "));
        preview.rooms.push_back(std::move(room));
    }
    // Added only when no other problem explains the empty result, such as a stopped read or a
    // sheet with only a heading.
    if (preview.rooms.empty() && preview.problems.empty())
        preview.problems.push_back("В таблице нет строк помещений под заголовком.");
    return preview;
}

ImportPreview readScheduleFile(const std::string& path, const ImportOptions& options) {
    return importSchedule(readSheetFile(path), options);
}

} // namespace brumalo::roomimport
