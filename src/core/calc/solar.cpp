#include "calc/solar.h"

#include "calc/checked.h"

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
    if (orientation == "Зенит")
        return 640;
    if (orientation == "Юг")
        return latitude > 0 ? equatorFacing(latitude) : 0;
    if (orientation == "Юго-Восток")
        return diagonal(latitude, 419, 244);
    if (orientation == "Юго-Запад")
        return diagonal(latitude, 477, 267);
    if (orientation == "Восток")
        return 465;
    if (orientation == "Запад")
        return 558;
    if (orientation == "Северо-Восток")
        return diagonal(latitude, 244, 419);
    if (orientation == "Северо-Запад")
        return diagonal(latitude, 267, 477);
    if (orientation == "Север")
        return latitude < 0 ? equatorFacing(latitude) : 0;
    return 0;
}

} // namespace brumalo::calc
