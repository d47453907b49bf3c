#pragma once
// What an enclosure's insulation layers come to, shown beside their count.

#include <cstdint>
#include <string>

namespace brumalo::model {

// The thickness of one layer of the chosen insulation, shown after the layer
// count: "× 50 мм"; in American units to a tenth of an inch ("× 2.0 in"),
// as a layer is a few inches thick and whole inches would hide the
// difference between products. Empty for no insulation (thickness 0 or
// below, as "(нет)" caches it).
[[nodiscard]] std::string layerThicknessText(std::int32_t thicknessMm, std::int16_t unitSystem);

} // namespace brumalo::model
