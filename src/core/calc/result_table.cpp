/*
 * Holds the fixed names and captions of the result cells and the rows each category groups. It
 * also provides the column list of the print table "totals". A cell's position equals its name's
 * position in kNames. Row r owns positions 2r (value) and 2r+1 (share), and the two headings
 * follow at 60 and 61. cellName, find and totalsColumns all read that one array, so ResultTable's
 * accessors and the printed columns stay aligned.
 */
#include "calc/result_table.h"

namespace brumalo::calc {

namespace {
// The order must match Row: each row's value name, then its share name. "gains" and "rloads" come
// last, at kGainsHeadingColumn and kLoadsHeadingColumn.
constexpr std::array<std::string_view, ResultTable::kCellCount> kNames = {
    "gain wall 1",  "ratio wall 1",  "gain wall 2",      "ratio wall 2",
    "gain wall 3",  "ratio wall 3",  "gain wall 4",      "ratio wall 4",
    "gain wall 0",  "ratio wall 0",  "gain ceiling",     "ratio ceiling",
    "gain floor",   "ratio floor",   "gain load 1",      "ratio load 1",
    "gain load 2",  "ratio load 2",  "gain load 3",      "ratio load 3",
    "gain load 4",  "ratio load 4",  "gain load 5",      "ratio load 5",
    "gain load 6",  "ratio load 6",  "gain load 7",      "ratio load 7",
    "gain load 8",  "ratio load 8",  "gain ventilation", "ratio ventilation",
    "gain service", "ratio service", "gain doors",       "ratio doors",
    "gain people",  "ratio people",  "gain lights",      "ratio lights",
    "gain motors",  "ratio motors",  "gain total",       "ratio total",
    "rload env",    "rlratio env",   "rload sol",        "rlratio sol",
    "rload prod",   "rlratio prod",  "rload resp",       "rlratio resp",
    "rload amb",    "rlratio amb",   "rload sup",        "rlratio sup",
    "rload safe",   "rlratio safe",  "rload total",      "rlratio total",
    "gains",        "rloads",
};
// Indexed by Row, one caption per enumerator in declaration order.
constexpr std::array<std::string_view, kRowCount> kCaptions = {
    "Через стену 1",
    "Через стену 2",
    "Через стену 3",
    "Через стену 4",
    "Через стены 5 и 6",
    "Через потолок",
    "Через пол",
    "Через проём 1",
    "Через проём 2",
    "Через проём 3",
    "Через проём 4",
    "Через проём 5",
    "Через проём 6",
    "Через проём 7",
    "Через проём 8",
    "От вентиляции",
    "Эксплуатационный",
    "От инфильтрации",
    "От людей",
    "От эл. приборов",
    "От разл. источн.",
    "Суммарный",
    "Ограждения (разн. темп.)",
    "Ограждения (солн. рад.)",
    "Проёмы (разн. темп.)",
    "Проёмы (солн. рад.)",
    "Вентиляция/инфильтрация",
    "Эксплуатационная/внутрен.",
    "Запас",
    "Суммарная",
};

} // namespace

std::string_view rowCaption(Row row) {
    return kCaptions[static_cast<std::size_t>(row)];
}

// The two solar and temperature categories of a group share the same sources. Margin, the totals
// and the source rows give an empty list.
std::vector<Row> sourcesOf(Row category) {
    switch (category) {
    case Row::EnclosureTemp:
    case Row::EnclosureSolar:
        return {kEnclosureRows.begin(), kEnclosureRows.end()};
    case Row::ApertureTemp:
    case Row::ApertureSolar:
        return {kApertureRows.begin(), kApertureRows.end()};
    case Row::Air:
        return {Row::Ventilation, Row::Infiltration};
    case Row::Internal:
        return {Row::Service, Row::People, Row::Appliances, Row::MiscSources};
    default:
        return {};
    }
}

std::string_view ResultTable::cellName(int i) {
    return kNames[static_cast<std::size_t>(i)];
}

// A linear search that returns the first matching position, or -1 for an unknown name.
int ResultTable::find(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Positions 0..61 are the cell names. The two notes fill kCustomerInfoColumn and
// kProjectInfoColumn at 62 and 63.
std::array<std::string_view, 64> totalsColumns() {
    std::array<std::string_view, 64> out{};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        out[i] = kNames[i];
    out[62] = "Customer Info";
    out[63] = "Project Info";
    return out;
}

} // namespace brumalo::calc
