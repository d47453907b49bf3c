#include "calc/solar.h"

#include "calc/checked.h"
#include "model/lists.h"

namespace brumalo::calc {

namespace {

// Irradiance on a surface facing the equator, W/m², a quadratic in |L|.
double equatorFacing(std::int32_t latitude) {
    const double absL = abs32(latitude, "модуль широты");
    const double l = latitude;
    return 21.3 * absL - 381 - 0.12 * (l * l);
}

// Diagonal orientations: value north of 20°, value south of −20°, 0 between.
double diagonal(std::int32_t latitude, double north, double south) {
    if (latitude > 20)
        return north;
    if (latitude < -20)
        return south;
    return 0;
}

} // namespace

double SolarIrradiance(std::string_view orientation, std::int32_t latitude) {
    if (orientation == lists::Zenith)
        return 640;
    // Positions in the orientation list: the four cardinal directions
    // clockwise from north, then the four diagonal ones from north-east.
    switch (lists::indexOf(lists::WallOrient, orientation)) {
    case 0: // north
        return latitude < 0 ? equatorFacing(latitude) : 0;
    case 1: // east
        return 465;
    case 2: // south
        return latitude > 0 ? equatorFacing(latitude) : 0;
    case 3: // west
        return 558;
    case 4: // north-east
        return diagonal(latitude, 244, 419);
    case 5: // south-east
        return diagonal(latitude, 419, 244);
    case 6: // south-west
        return diagonal(latitude, 477, 267);
    case 7: // north-west
        return diagonal(latitude, 267, 477);
    default:
        return 0;
    }
}

} // namespace brumalo::calc
