#pragma once
// The fill operations: choosing a picklist entry copies its row into the
// cache slot that the calculation reads.

#include "model/caches.h"
#include "refdb/ref_table.h"

#include <string_view>

namespace brumalo::refdb {

inline constexpr std::string_view kNorthern = "Северное полушарие";
inline constexpr std::string_view kSouthern = "Южное полушарие";

// "(нет)" zeroes slot i (0..6); a name copies "thickness" and "htk".
void FillIsolData(Caches& caches, RefTable& isol, int i, std::string_view text);
// "(нет)" zeroes slot b (1..8); a name copies "u" and "shgc", a solar heat gain
// coefficient below 0.01 held as 0.
void FillFenData(Caches& caches, RefTable& fen, int b, std::string_view text);
// A city copies "geolat", "hwtemp", "hwhum"; the default entry takes the
// defaults of `hemisphere` (latitude ±45, 35 °C, 50 %), and changes nothing
// when no hemisphere is chosen.
void FillCityData(Caches& caches, RefTable& city, std::string_view text,
                  std::string_view hemisphere);

} // namespace brumalo::refdb
