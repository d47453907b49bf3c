#pragma once
// Records as a damaged or foreign file gives them: random bytes decoded as a
// project record, optionally with every list position drawn inside its list
// so that the numbers get as far as being shown.

#include "model/fields.h"
#include "model/project_file.h"

#include <random>

namespace brumalo::test {

inline model::ProjectRecord randomRecord(std::mt19937& gen, bool listsInRange) {
    model::RecordBytes bytes;
    for (auto& b : bytes)
        b = static_cast<unsigned char>(gen());
    model::ProjectRecord r = model::decodeRecord(bytes);
    if (!listsInRange)
        return r;
    namespace F = model::fields;
    auto pick = [&](const model::ListDef& def, int index) {
        const auto n = def.entries(index).size();
        def.position(r, index) = static_cast<std::int16_t>(gen() % n);
    };
    pick(F::RoomConstrList, -1);
    pick(F::RoomLayoutList, -1);
    pick(F::WallOrientList, -1);
    for (int i = 0; i <= 6; ++i)
        pick(F::IntPosList, i);
    for (int b = 1; b <= 8; ++b) {
        pick(F::InstPlaceList, b);
        pick(F::ExtShadeList, b);
        pick(F::IntShadeList, b);
    }
    pick(F::RoomAmbList, -1);
    pick(F::UtopiaList, -1);
    pick(F::CracksList, -1);
    pick(F::ActivityList, -1);
    // The two check boxes: unchecked, checked or greyed.
    r.SanNormFlag = static_cast<std::int16_t>(gen() % 3);
    r.MiscDetFlag = static_cast<std::int16_t>(gen() % 3);
    return r;
}

} // namespace brumalo::test
