/*
 * Converts one insulation layer's thickness from millimetres to the chosen units and writes it
 * after "×" with the unit's suffix.
 */
#include "model/layer_text.h"

#include "model/number_text.h"
#include "model/units.h"

namespace brumalo::model {

std::string layerThicknessText(std::int32_t thicknessMm, std::int16_t unitSystem) {
    if (thicknessMm <= 0)
        return {};
    const double shown = toDisplay(Kind::Length, thicknessMm, unitSystem);
    const int decimals = unitSystem == kAmerican ? 1 : 0;
    return "× " + formatFixed(shown, decimals) + std::string(suffixOf(Kind::Length, unitSystem));
}

} // namespace brumalo::model
