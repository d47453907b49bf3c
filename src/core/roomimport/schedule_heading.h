#pragma once
// A room schedule's column heading read: which input of the record it names
// and in what unit its numbers are written ("Высота, м", "Длина стены 1
// (мм)", "RoomTemp [°F]"), or that it names the room or gives its floor area.
// A heading without a unit means the input's unit of the international
// system, the unit the project file stores it in.

#include "model/input_catalogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace brumalo::roomimport {

// A unit a heading may name: its factor to the stored unit of `kind` (stored
// = written × factor), or a temperature in °F.
struct HeadingUnit {
    model::Kind kind;
    double factor;
    bool fahrenheit = false;
};

struct Heading {
    enum class What {
        Unknown, // nothing the import knows: the column is left out
        Input,   // a record input
        RoomName, // "Помещение", "Наименование", "Название": the room's name
        RoomNumber, // "Номер": put before the name
        Area,       // "Площадь": the floor area, m² stored (a square plan)
    };
    What what = What::Unknown;
    const model::Input* input = nullptr;
    // The unit written in the heading; none when it gives none.
    std::optional<HeadingUnit> unit;
    // The unit as written ("м"), what a cell may repeat after its number.
    std::string unitText;
    // Why a heading that names an input cannot be taken (a unit of another
    // quantity); empty otherwise.
    std::string problem;
};

[[nodiscard]] Heading readHeading(std::string_view heading);

// The written number in the stored unit: `unit` applied, or (none) the
// value as it is.
[[nodiscard]] double toStoredUnit(double written, const std::optional<HeadingUnit>& unit);

} // namespace brumalo::roomimport
