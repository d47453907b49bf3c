#pragma once
// Caches of the chosen reference rows. The calculation never reads the
// database: it reads these, which the fill operations keep describing the
// entries chosen in the picklists. All values in international units.

#include <array>
#include <cstdint>
#include <string>

namespace brumalo {

// The chosen insulation of one enclosure; zeros for "(нет)".
struct IsolData {
    std::int32_t Thickness = 0; // standard layer thickness, mm
    double Htk = 0;             // thermal conductivity, W/(m·°C)
    bool operator==(const IsolData&) const = default;
};

// The chosen fenestration product of one aperture; zeros for "(нет)".
struct FenData {
    double U = 0;    // overall heat transfer coefficient, W/(m²·°C)
    double Shgc = 0; // solar heat gain coefficient, fraction; held as 0 below 0.01
    bool operator==(const FenData&) const = default;
};

// The summer design climate of the chosen city or of the default parameters.
struct CityData {
    std::int32_t GeoLat = 0; // latitude, whole degrees, south negative
    std::int32_t HwTemp = 0; // summer design air temperature, °C
    std::int32_t HwHum = 0;  // summer design relative humidity, %
    bool operator==(const CityData&) const = default;
};

// What the figures of the chosen city rest on: the basis its row of the city
// table names (refdb/city_basis.h), Unknown for a row that names none (a
// database from before rows kept their basis) and for the default climate.
enum class ClimateBasis : std::uint8_t { Unknown, Sp131, Snip2301, Ashrae2013, UserChanged };

// All caches together: insulation by enclosure 0..6, products by aperture
// 1..8 (element 0 unused), and the climate. Zero when the program starts.
struct Caches {
    std::array<IsolData, 7> isol{};
    std::array<FenData, 9> fen{};
    CityData city{};
    ClimateBasis cityBasis = ClimateBasis::Unknown; // filled with `city`
    bool operator==(const Caches&) const = default;
};

// The names the picklists show, kept with the caches filled from the same
// selections: the stored name without its trailing spaces, or the list's
// extra entry for a name the table does not hold. What the calculation and
// the warnings read as the chosen names.
struct ShownNames {
    std::array<std::string, 7> isol; // enclosures 0..6
    std::array<std::string, 9> fen;  // apertures 1..8 (element 0 unused)
    std::string city;
};

} // namespace brumalo
