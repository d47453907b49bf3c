/*
 * Holds one calculated row per room of a summary and the totals over them. runRow fills a row by
 * running its project file into the shared m_run and copying the figures, converted to the unit
 * system and rounded as shown. A failed run leaves the row without figures but with a note. fill,
 * updateRow, insertRow, removeRow and setFactor each end in computeTotals; moveRow and setLabel do
 * not call it. The kColumns table drives headings, units, decimals and which columns are summed.
 * sortedOrder gives a display order without moving the rows.
 */
#include "summary/summary_table.h"

#include "calc/equipment.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/units.h"
#include "refdb/collation.h"
#include "summary/summary_file.h"

#include <algorithm>
#include <cmath>

namespace brumalo::summary {

namespace {

using calc::Qty;
using K = ColumnKind;

// Entries must follow the Column enum's order, because columnDef indexes this array by the enum
// value. An empty caption makes captionOf take the heat row's caption from the calculation.
constexpr std::array<ColumnDef, kColumnCount> kColumns = {{
    {Column::Label, "label", "Помещение", K::Text, Qty::Text, 0, false},
    {Column::City, "city", "Город", K::Text, Qty::Text, 0, false},
    {Column::FloorArea, "floorArea", "Площадь пола", K::Figure, Qty::Area, 1, true},
    {Column::Volume, "volume", "Объём", K::Figure, Qty::Volume, 1, true},
    {Column::EnclosureTemp, "enclosureTemp", "", K::Heat, Qty::Heat, 1, true},
    {Column::EnclosureSolar, "enclosureSolar", "", K::Heat, Qty::Heat, 1, true},
    {Column::ApertureTemp, "apertureTemp", "", K::Heat, Qty::Heat, 1, true},
    {Column::ApertureSolar, "apertureSolar", "", K::Heat, Qty::Heat, 1, true},
    {Column::Air, "air", "", K::Heat, Qty::Heat, 1, true},
    {Column::Internal, "internal", "", K::Heat, Qty::Heat, 1, true},
    {Column::Margin, "margin", "", K::Heat, Qty::Heat, 1, true},
    {Column::CoolingLoad, "coolingLoad", "Холодильная нагрузка", K::Heat, Qty::Heat, 1, true},
    {Column::LoadPerArea, "loadPerArea", "Нагрузка на площадь", K::Figure, Qty::HeatFlux, 1, false},
    {Column::Equipment, "equipment", "Типоразмер", K::Text, Qty::Text, 0, false},
    {Column::Warnings, "warnings", "Предупреждения", K::Count, Qty::Count, 0, true},
    {Column::Note, "note", "Примечание", K::Text, Qty::Text, 0, false},
}};

// The result rows the heat columns show, EnclosureTemp … CoolingLoad.
constexpr std::array<calc::Row, 8> kHeatRows = {calc::Row::EnclosureTemp, calc::Row::EnclosureSolar,
                                                calc::Row::ApertureTemp,  calc::Row::ApertureSolar,
                                                calc::Row::Air,           calc::Row::Internal,
                                                calc::Row::Margin,        calc::Row::CoolingLoad};

constexpr std::size_t at(Column c) {
    return static_cast<std::size_t>(c);
}

// A missing value gives an empty cell, not "0".
std::string numberText(const std::optional<double>& v, int decimals) {
    return v ? model::formatFixed(*v, decimals) : std::string();
}

// The class's name as the equipment line gives it ("07", "12"), or a short note.
std::string equipmentText(const calc::EquipmentSize& size) {
    // A class below 10 gets a leading zero, so 7 prints as "07". With no class found, zero or less
    // watts means no unit is needed, and anything else exceeds the largest class.
    if (size.unit)
        return (size.unit->kBtuh < 10 ? "0" : "") + std::to_string(size.unit->kBtuh);
    if (size.watts <= 0)
        return "не нужен";
    return "больше " + std::to_string(calc::kEquipmentClasses.back().kBtuh);
}

} // namespace

const std::array<ColumnDef, kColumnCount>& columns() {
    return kColumns;
}

const ColumnDef& columnDef(Column column) {
    return kColumns[at(column)];
}

std::string_view unitOf(Column column, std::int16_t unitSystem) {
    const ColumnDef& def = columnDef(column);
    // Text and Count columns have no unit, so headingOf adds no parentheses for them.
    if (def.kind == K::Text || def.kind == K::Count)
        return {};
    return calc::unitIn(def.qty, unitSystem);
}

std::string_view captionOf(Column column) {
    const ColumnDef& def = columnDef(column);
    if (!def.caption.empty())
        return def.caption;
    // The heat columns must stay contiguous from EnclosureTemp: ApertureTemp, two columns on,
    // takes kHeatRows[2].
    return calc::rowCaption(kHeatRows[at(column) - at(Column::EnclosureTemp)]);
}

std::string headingOf(Column column, std::int16_t unitSystem) {
    const std::string_view unit = unitOf(column, unitSystem);
    std::string text(captionOf(column));
    if (!unit.empty())
        text += " (" + std::string(unit) + ")";
    return text;
}

double roundShown(double value, int decimals) {
    bool overflow = false;
    return model::parseCDecimal(model::formatFixed(value, decimals).c_str(), overflow);
}

std::string Row::text(Column c) const {
    switch (c) {
    case Column::Label:
        return label;
    case Column::City:
        return city;
    case Column::Equipment:
        return equipment;
    case Column::Note:
        return note;
    default:
        // Every other column is numeric and uses its column's decimals; Warnings, with 0 decimals,
        // prints as a whole count.
        return numberText(number(c), columnDef(c).decimals);
    }
}

std::string Totals::text(Column c) const {
    if (c == Column::Label)
        return caption();
    return numberText(number(c), columnDef(c).decimals);
}

std::string Totals::missingText() const {
    // "из 21 помещения", "из 5 помещений"
    const bool one = rooms % 10 == 1 && rooms % 100 != 11;
    return "нет " + std::to_string(missing) + " из " + std::to_string(rooms) +
           (one ? " помещения" : " помещений");
}

std::string Totals::caption() const {
    return missing == 0 ? "Итого" : "Итого (неполные: " + missingText() + ")";
}

std::string factorText(double factor) {
    return calc::traceNumber(factor);
}

SummaryTable::SummaryTable(refdb::RefTables& tables, std::int16_t unitSystem)
    : m_tables(tables), m_unitSystem(unitSystem) {}

void SummaryTable::fill(const std::vector<RoomRef>& rooms, std::optional<double> factor) {
    // Rows are rebuilt from scratch in the given order, each run in turn through the same m_run.
    m_rows.assign(rooms.size(), Row{});
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        m_rows[k].label = rooms[k].label;
        m_rows[k].path = rooms[k].path;
        runRow(m_rows[k]);
    }
    m_totals.factor = factor;
    computeTotals();
}

void SummaryTable::updateRow(std::size_t index) {
    Row& row = m_rows.at(index);
    // Only label and path survive the reset, so no figure, note or failure from the previous run
    // remains before the rerun.
    row = Row{std::move(row.label), std::move(row.path), {}, {}, {}, {}, {}, {}};
    runRow(row);
    computeTotals();
}

void SummaryTable::insertRow(std::size_t index, const RoomRef& room) {
    Row row;
    row.label = room.label;
    row.path = room.path;
    runRow(row);
    // An index past the end is clamped, so the row is appended.
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_rows.size())),
                  std::move(row));
    computeTotals();
}

void SummaryTable::removeRow(std::size_t index) {
    // An out-of-range index throws InternalError here, where the other row methods rely on at().
    if (index >= m_rows.size())
        throw InternalError("summary: no row " + std::to_string(index) + " to remove");
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    computeTotals();
}

void SummaryTable::moveRow(std::size_t from, std::size_t to) {
    // to is applied to the vector after removal and clamped: moving row 0 to 5 in a table of three
    // puts it last. The totals are not recomputed.
    Row row = std::move(m_rows.at(from));
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(from));
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(std::min(to, m_rows.size())),
                  std::move(row));
}

void SummaryTable::setLabel(std::size_t index, std::string label) {
    m_rows.at(index).label = std::move(label);
}

void SummaryTable::setFactor(std::optional<double> factor) {
    m_totals.factor = factor;
    computeTotals();
}

// 1. Read and run the project file as `brumalo-cli calc` does; a file cut
//    short is calculated with its zeros and noted.
// 2. Take the displayed values of its figures (takeFigures).
void SummaryTable::runRow(Row& row) {
    // m_run is overwritten on each call, and its fields are read right after. The short-file note
    // is set first, so a failure replaces it through fail.
    project::runProjectFile(row.path, m_tables, m_unitSystem, {.warnings = true}, m_run);
    row.note = m_run.shortFile;
    if (m_run.failure) {
        fail(row, *m_run.failure);
        return;
    }
    try {
        takeFigures(row);
    } catch (const CalcError& e) {
        // A figure the display cannot show (not finite): no figures at all.
        row = Row{std::move(row.label), std::move(row.path), {}, {}, {}, {}, {}, {}};
        fail(row, {project::RunFailure::Stage::Calculation, e.what()});
    }
}

void SummaryTable::fail(Row& row, const project::RunFailure& failure) {
    row.failure = RowFailure{failure.stage, failure.reason(row.path)};
    row.note = row.failure->reason;
}

void SummaryTable::takeFigures(Row& row) const {
    const auto figure = [&](double value, Column c) {
        // Converts from the calculation's units into the table's unit system, then rounds to the
        // column's decimals, so sums use the shown values.
        row.numbers[at(c)] = roundShown(calc::inUnitSystem(value, columnDef(c).qty, m_unitSystem),
                                        columnDef(c).decimals);
    };
    row.city = m_run.shown.names.city;
    const double area = m_run.floorArea;
    figure(area, Column::FloorArea);
    figure(m_run.volume, Column::Volume);
    for (std::size_t k = 0; k < kHeatRows.size(); ++k) {
        const std::optional<double>& watts = m_run.figures.of(kHeatRows[k]);
        // A result row the run did not produce leaves its cell empty, which computeTotals skips.
        if (!watts)
            continue;
        // The cell exactly as the results view writes it.
        row.numbers[at(Column::EnclosureTemp) + k] =
            roundShown(model::toDisplay(model::Kind::HeatGain, *watts, m_unitSystem), 1);
    }
    const std::optional<double>& load = m_run.figures.of(calc::Row::CoolingLoad);
    // The load per area is divided before conversion and then converted as a heat flux, e.g. 3000
    // W over 40 m² gives 75; a zero area leaves the cell empty.
    if (load && area > 0)
        figure(*load / area, Column::LoadPerArea);
    if (const std::optional<calc::EquipmentSize> size = m_run.equipment())
        row.equipment = equipmentText(*size);
    // The warning count is stored as a number so that the summed Warnings column can total it.
    row.numbers[at(Column::Warnings)] = static_cast<double>(m_run.warnings.size());
    row.warnings.clear();
    for (const calc::InputWarning& w : m_run.warnings)
        row.warnings.push_back(w.text);
}

void SummaryTable::computeTotals() {
    Totals t;
    // Only the factor is carried over; every other total is rebuilt from the rows.
    t.factor = m_totals.factor;
    t.rooms = static_cast<int>(m_rows.size());
    for (const ColumnDef& def : kColumns) {
        if (!def.summed)
            continue;
        double sum = 0;
        bool any = false;
        for (const Row& row : m_rows) {
            if (const std::optional<double>& v = row.numbers[at(def.column)]) {
                sum += *v;
                any = true;
            }
        }
        // A column with no value in any row stays empty rather than showing 0; otherwise 12.3 plus
        // 45.6 is stored as 57.9.
        if (any)
            t.numbers[at(def.column)] = roundShown(sum, def.decimals);
    }
    for (const Row& row : m_rows)
        if (row.failure)
            ++t.missing;
    const std::optional<double>& load = t.number(Column::CoolingLoad);
    const std::optional<double>& area = t.number(Column::FloorArea);
    // LoadPerArea is not summed but derived from the totals: 6000 over 80 gives 75.
    if (load && area && *area > 0)
        t.numbers[at(Column::LoadPerArea)] = roundShown(*load / *area, 1);
    // The system load is the factor times the total load, rounded: 0.85 times 21475.5 is
    // 18253.675, stored as 18253.7. Without a factor or a load it stays empty.
    if (load && t.factor)
        t.systemLoad = roundShown(*t.factor * *load, 1);
    m_totals = t;
}

std::vector<std::size_t> SummaryTable::sortedOrder(Column column, bool ascending) const {
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    const bool text = columnDef(column).kind == K::Text;
    // Whether a goes before b, ignoring direction; rooms without figures last.
    const auto before = [&](std::size_t a, std::size_t b) {
        const Row& ra = m_rows[a];
        const Row& rb = m_rows[b];
        // Failed rows go last in both directions, because this test ignores ascending.
        if (ra.failure.has_value() != rb.failure.has_value())
            return !ra.failure;
        if (text) {
            const std::string ta = ra.text(column), tb = rb.text(column);
            // The direction is reversed by swapping the arguments to nameLess.
            return ascending ? refdb::nameLess(ta, tb) : refdb::nameLess(tb, ta);
        }
        const std::optional<double>& na = ra.number(column);
        const std::optional<double>& nb = rb.number(column);
        if (na.has_value() != nb.has_value())
            return na.has_value(); // empty cells after the numbers
        if (!na)
            return false;
        return ascending ? *na < *nb : *nb < *na;
    };
    // A stable sort keeps the table order among rows that compare equal.
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

std::vector<RoomRef> roomsOf(const Document& document, const std::string& summaryPath) {
    std::vector<RoomRef> rooms;
    rooms.reserve(document.rooms.size());
    for (const Room& room : document.rooms)
        rooms.push_back({room.label, resolveRoomPath(summaryPath, room.path)});
    return rooms;
}

} // namespace brumalo::summary
