#pragma once
// The openings of a space's external walls and roof as the record's eight
// apertures (gbxml_apertures.cpp).

#include "roomimport/gbxml_map.h"

#include <vector>

namespace brumalo::roomimport::gbxml {

struct PlacedOpening {
    const Opening* opening;
    int place;      // lists::InstPlace position: 0..3 the plan's walls 1..4, 6 the ceiling
    double azimuth; // of its wall, ° from true north (unused on the roof)
};

// Writes the apertures of `openings` into room.record (whose plan is set):
// identical sizes of one place share an aperture with a count, more than
// eight are merged keeping each place's glazed area, doors only with a door
// product; the glazed area and the doors are counted into `facts`, what was
// assumed into room.notes.
void placeApertures(const std::vector<PlacedOpening>& openings, const MapContext& context,
                    SpaceFacts& facts, ImportedRoom& room);

} // namespace brumalo::roomimport::gbxml
