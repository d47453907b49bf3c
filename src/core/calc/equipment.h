#pragma once
// Equipment size: the cooling load with its margin (the total of the category
// table) in kW, BTU/h and refrigeration tons, and the smallest standard
// capacity class of room air conditioners that covers it.
//
// The classes are the usual nominal cooling capacities of split and window
// units, each known by its name in thousands of BTU/h ("07", "09", "12" …).
// A class covers a load when its capacity is at least the load. A load above
// the largest class, or no load at all, gets a plain note instead.

#include <array>
#include <optional>
#include <string>

namespace brumalo::calc {

struct EquipmentClass {
    int watts; // nominal cooling capacity, W
    int kBtuh; // the class's name: nominal capacity in thousands of BTU/h
};

inline constexpr std::array<EquipmentClass, 9> kEquipmentClasses = {{
    {2000, 7},
    {2600, 9},
    {3500, 12},
    {5000, 18},
    {7000, 24},
    {8000, 28},
    {10000, 36},
    {12500, 42},
    {14000, 48},
}};

// British thermal units per hour in one refrigeration ton.
inline constexpr double kBtuhPerTon = 12000;

struct EquipmentSize {
    double watts = 0; // the load, W
    double kW = 0;
    double btuh = 0; // by the program's own factor, as the result table shows BTU/h
    double tons = 0; // refrigeration tons (12000 BTU/h each)
    // The smallest class that covers the load; none for a load above the
    // largest class or for no load (0 W or less).
    std::optional<EquipmentClass> unit;

    // "Нагрузка с запасом: 3.52 кВт · 12014 BTU/h · 1.00 т холода"
    [[nodiscard]] std::string loadText() const;
    // The class chosen, or the note that takes its place.
    [[nodiscard]] std::string choiceText() const;
};

// Sizes a load given in watts (finite).
[[nodiscard]] EquipmentSize sizeEquipment(double watts);

} // namespace brumalo::calc
