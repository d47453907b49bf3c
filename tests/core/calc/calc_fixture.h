#pragma once
// A project for calculation tests: a record, its caches and the input the
// calculation reads. Starts as a reset project in the default northern
// climate (latitude 45, 35 °C, 50 %).

#include "calc/calc_input.h"
#include "model/caches.h"
#include "model/project_record.h"

struct CalcProject {
    brumalo::model::ProjectRecord r;
    brumalo::Caches c;
    CalcProject() { c.city = {45, 35, 50}; }
    [[nodiscard]] brumalo::calc::CalcInput input(std::int16_t units = 0) const {
        return brumalo::calc::makeCalcInput(r, c, units);
    }
    // The rectangular room of the worked examples: 6000 × 4000 × 3000 mm,
    // "Средняя" construction, room 24 °C / 50 %, neighbouring rooms at 24 °C.
    static CalcProject room6x4() {
        CalcProject p;
        p.r.WallLength = {0, 6000, 4000, 6000, 4000};
        p.r.WallHeight = 3000;
        p.r.RoomConstr = 1;
        p.r.RoomTemp = 24;
        p.r.RoomHum = 50;
        p.r.IntTemp.fill(24);
        return p;
    }
};
