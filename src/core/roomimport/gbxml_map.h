#pragma once
// One gbXML space as a project record (gbxml_map.cpp): the rules that turn
// the model's surfaces into the record's rectangular plan, enclosure kinds
// and apertures, and what the preview shows of the space.

#include "roomimport/gbxml_model.h"
#include "roomimport/room_files.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace brumalo::roomimport::gbxml {

// What the import decided for the whole file.
struct MapContext {
    const ImportOptions& options;
    std::string windowProduct; // empty: windows stay out (no product known)
    std::string cityName;      // empty: the template's city
};

// What the model says of a space, as the preview's cells show it.
struct SpaceFacts {
    double floorArea = 0; // m²
    double height = 0;    // mm, as taken into the record
    // External wall area facing each compass direction (lists::WallOrient
    // order, each wall by its nearest), m².
    std::array<double, 8> facade{};
    int windows = 0;
    double windowArea = 0; // m²
    // Glazed area of the windows of each compass direction (walls, as
    // facade), and of the roof, m².
    std::array<double, 8> glazing{};
    double roofGlazing = 0;
    int doors = 0;
    double doorArea = 0;
    double roofArea = 0;   // external ceiling, m²
    double groundArea = 0; // floor on the ground or over a crawl space, m²
};

// The room of `space`, bounded by `surfaces` (those naming it); none when the
// space has no floor area to be found (a problem of `room` then says so).
[[nodiscard]] std::optional<SpaceFacts> mapSpace(const Space& space,
                                                 const std::vector<const Surface*>& surfaces,
                                                 const MapContext& context, ImportedRoom& room);

// The position in lists::WallOrient of the compass direction nearest to
// `azimuth` (degrees from north).
[[nodiscard]] int nearestCompass(double azimuth);

} // namespace brumalo::roomimport::gbxml
