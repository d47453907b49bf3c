/*
 * Copies picklist choices into the calculation's caches. The isolation, window and city fill
 * functions look the chosen name up in a RefTable and copy fixed columns of its row into one slot.
 * The default-climate helpers find a hemisphere's entry in kDefaultClimates and format it for
 * display.
 */
#include "refdb/fill.h"

#include "model/project_record.h"
#include "model/units.h"
#include "refdb/value.h"

namespace brumalo::refdb {

void FillIsolData(Caches& caches, RefTable& isol, int i, std::string_view text) {
    IsolData& slot = caches.isol[static_cast<std::size_t>(i)];
    if (text == model::kNone) {
        slot = {};
        return;
    }
    const auto& row = isol.lookup(text);
    // Columns 1 and 2 of the looked-up row become the thickness and htk, in that order.
    slot = {toInt32(row[1], "thickness"), toDouble(row[2], "htk")};
}

void FillFenData(Caches& caches, RefTable& fen, int b, std::string_view text) {
    FenData& slot = caches.fen[static_cast<std::size_t>(b)];
    if (text == model::kNone) {
        slot = {};
        return;
    }
    const auto& row = fen.lookup(text);
    slot = {toDouble(row[1], "u"), toDouble(row[2], "shgc")};
    if (slot.Shgc < 0.01)
        slot.Shgc = 0;
}

void FillCityData(Caches& caches, RefTable& city, std::string_view text,
                  std::string_view hemisphere) {
    // For the default entry with a hemisphere that defaultClimate does not know, neither branch
    // runs, so the cache keeps its previous city and basis.
    if (text != model::kDefaultCity) {
        const auto& row = city.lookup(text);
        caches.city = {toInt32(row[1], "geolat"), toInt32(row[2], "hwtemp"),
                       toInt32(row[3], "hwhum")};
        caches.cityBasis = city.basisOf(text);
    } else if (const CityData* defaults = defaultClimate(hemisphere)) {
        caches.city = *defaults;
        caches.cityBasis = ClimateBasis::Unknown;
    }
}

const CityData* defaultClimate(std::string_view hemisphere) {
    // The pointer aims into a constexpr array, so it stays valid for the whole program.
    for (const DefaultClimate& d : kDefaultClimates)
        if (d.hemisphere == hemisphere)
            return &d.climate;
    return nullptr;
}

std::string defaultClimateCaption(std::string_view hemisphere) {
    const CityData* c = defaultClimate(hemisphere);
    if (!c)
        return {};
    using model::Kind;
    // The sign of the latitude picks the hemisphere word and the magnitude is printed, so -45
    // gives "45°южн".
    return "гш: " + std::to_string(c->GeoLat < 0 ? -c->GeoLat : c->GeoLat) + "°" +
           (c->GeoLat < 0 ? "южн" : "сев") +
           "; темп: " + model::formatValue(Kind::Temperature, c->HwTemp, model::kInternational) +
           "°C (" + model::formatValue(Kind::Temperature, c->HwTemp, model::kAmerican) +
           "°F); ов: " + std::to_string(c->HwHum) + "%";
}

std::string latitudeText(std::int32_t geoLat) {
    const std::int64_t degrees = geoLat; // wide enough for the magnitude of any value
    // -34 becomes "34° ю. ш."; 0 counts as northern and gives "0° с. ш.".
    return std::to_string(degrees < 0 ? -degrees : degrees) + "° " +
           (degrees < 0 ? "ю. ш." : "с. ш.");
}

} // namespace brumalo::refdb
