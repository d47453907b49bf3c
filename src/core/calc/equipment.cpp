/*
 * Turns a cooling load in watts into kW, BTU/h and refrigeration tons, and picks a standard
 * air-conditioner class. It also writes the two display lines that report the result.
 */
#include "calc/equipment.h"

#include "model/number_text.h"
#include "model/units.h"

namespace brumalo::calc {

EquipmentSize sizeEquipment(double watts) {
    EquipmentSize s;
    s.watts = watts;
    s.kW = watts / 1000;
    s.btuh = model::toDisplay(model::Kind::HeatGain, watts, model::kAmerican);
    // Tons come from the BTU/h figure, so they follow the program's own unit factor.
    s.tons = s.btuh / kBtuhPerTon;
    // The classes ascend, so the first one at or above the load is the smallest that covers it.
    // For example, 3520 W skips 3500 and takes 5000 W ("18"). Loads of 0 W or less, and loads
    // above 14000 W, leave unit empty.
    if (watts > 0)
        for (const EquipmentClass& c : kEquipmentClasses)
            if (watts <= c.watts) {
                s.unit = c;
                break;
            }
    return s;
}

std::string EquipmentSize::loadText() const {
    return "Нагрузка с запасом: " + model::formatFixed(kW, 2) + " кВт · " +
           model::formatFixed(btuh, 0) + " BTU/h · " + model::formatFixed(tons, 2) + " т холода";
}

std::string EquipmentSize::choiceText() const {
    if (unit)
        return "Наименьший подходящий типоразмер кондиционера: " +
               model::formatFixed(unit->watts / 1000.0, 1) + " кВт («" +
               (unit->kBtuh < 10 ? "0" : "") + std::to_string(unit->kBtuh) + "», " +
               std::to_string(unit->kBtuh) + " тыс. BTU/h)";
    if (watts <= 0)
        return "Нагрузки на охлаждение нет: кондиционер не нужен.";
    const EquipmentClass& largest = kEquipmentClasses.back();
    return "Нагрузка больше наибольшего типоразмера бытовых кондиционеров (" +
           model::formatFixed(largest.watts / 1000.0, 1) +
           " кВт): нужны несколько кондиционеров или полупромышленная система.";
}

} // namespace brumalo::calc
