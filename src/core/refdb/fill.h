#pragma once
// The fill operations: choosing a picklist entry copies its row into the
// cache slot that the calculation reads.

#include "model/caches.h"
#include "model/lists.h"
#include "refdb/ref_table.h"

#include <array>
#include <cstdint>
#include <string>

#include <string_view>

namespace brumalo::refdb {

inline constexpr std::string_view kNorthern = lists::Utopia[0];
inline constexpr std::string_view kSouthern = lists::Utopia[1];

// The default climate ("(параметры по умолчанию)") of each hemisphere: a
// latitude of 45°, 35 °C and 50 % relative humidity.
struct DefaultClimate {
    std::string_view hemisphere;
    CityData climate;
};
inline constexpr std::array<DefaultClimate, 2> kDefaultClimates = {{
    {kNorthern, {45, 35, 50}},
    {kSouthern, {-45, 35, 50}},
}};
// The default climate of `hemisphere`; none for a text that names none.
[[nodiscard]] const CityData* defaultClimate(std::string_view hemisphere);
// Its caption beside the hemisphere list, the same in both unit systems:
// "гш: 45°сев; темп: 35°C (95°F); ов: 50%"; empty for no hemisphere.
[[nodiscard]] std::string defaultClimateCaption(std::string_view hemisphere);
// A latitude (whole degrees, south negative) as the regime view and the
// report show it: "55° с. ш.", "34° ю. ш.".
[[nodiscard]] std::string latitudeText(std::int32_t geoLat);

// "(нет)" zeroes slot i (0..6); a name copies "thickness" and "htk".
void FillIsolData(Caches& caches, RefTable& isol, int i, std::string_view text);
// "(нет)" zeroes slot b (1..8); a name copies "u" and "shgc", a solar heat gain
// coefficient below 0.01 held as 0.
void FillFenData(Caches& caches, RefTable& fen, int b, std::string_view text);
// A city copies "geolat", "hwtemp", "hwhum" and the basis of its row; the
// default entry takes the default climate of `hemisphere` (of no basis), and
// changes nothing when no hemisphere is chosen.
void FillCityData(Caches& caches, RefTable& city, std::string_view text,
                  std::string_view hemisphere);

} // namespace brumalo::refdb
