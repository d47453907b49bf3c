#include "refdb/show_project.h"

#include "model/errors.h"
#include "model/fields.h"
#include "model/lists.h"
#include "model/text.h"
#include "refdb/fill.h"

namespace brumalo::refdb {

namespace {

using model::Kind;
namespace F = model::fields;

bool subtractionOverflows(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    return __builtin_sub_overflow(a, b, &r);
}

using lists::checkPosition;

std::string indexed(const char* field, int i) {
    return std::string(field) + "(" + std::to_string(i) + ")";
}

// The name the list shows for a stored name.
std::string shownName(const RefTable& table, const std::string& stored) {
    return table.holds(stored) ? std::string(model::trimRight(stored))
                               : std::string(table.layout().extra);
}

} // namespace

std::int32_t reshown(Kind kind, std::int32_t stored, std::int16_t unitSystem) {
    // In international units a whole number is shown as itself and read back
    // unchanged.
    if (unitSystem != model::kAmerican && model::decimalsOf(kind) == 0)
        return stored;
    try {
        return model::parseText(kind, model::displayText(kind, stored, unitSystem), unitSystem);
    } catch (const OverflowError&) {
        return 0; // the field empties itself, which stores 0
    }
}

namespace {

// The field re-shown in place (element `index` of a control array).
void reshow(model::ProjectRecord& r, const model::FieldDef& def, std::int16_t unitSystem,
            int index = 0) {
    std::int32_t& v = def.field(r, index);
    v = reshown(def.kind, v, unitSystem);
}

} // namespace

calc::CalcInput ShownProject::calcInput(std::int16_t unitSystem) const {
    return calc::CalcInput{record, caches, unitSystem, isolShown, fenShown};
}

ShownProject showProject(const model::ProjectRecord& stored, RefTables& tables,
                         std::int16_t unitSystem, std::string_view fileName) {
    ShownProject s;
    s.record = stored;
    auto& r = s.record;
    const auto us = unitSystem;
    try {
        // Structure: plan, construction, orientation; then the lengths.
        checkPosition(r.RoomConstr, lists::RoomConstr.size(), "RoomConstr");
        checkPosition(r.RoomLayout, lists::RoomLayout.size(), "RoomLayout");
        checkPosition(r.WallOrient, lists::WallOrient.size(), "WallOrient");
        const bool rectangular =
            lists::RoomLayout[static_cast<std::size_t>(r.RoomLayout)] == lists::RoomLayout[0];
        reshow(r, F::WallHeight, us);
        auto& len = r.WallLength;
        for (int i = 1; i <= 2; ++i) {
            reshow(r, F::WallLength, us, i);
            if (rectangular) // the length copy onto wall 3 or 4
                len[i + 2] = len[i];
            // The notch length of wall i + 4; when it overflows the field
            // empties itself, storing 0 (and copying the empty text).
            if (subtractionOverflows(len[i], len[i + 2])) {
                len[i] = 0;
                if (rectangular)
                    len[i + 2] = 0;
            }
        }
        for (int i = 3; i <= 4; ++i) {
            reshow(r, F::LWallLength, us, i);
            if (subtractionOverflows(len[i - 2], len[i]))
                len[i] = 0;
        }
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.isolShown[k] = shownName(tables.isol, r.IsolName[k]);
            FillIsolData(s.caches, tables.isol, i, s.isolShown[k]);
            reshow(r, F::IsolCount, us, i);
            checkPosition(r.IntPos[k], lists::intPosList(i).size(), indexed("IntPos", i));
            reshow(r, F::IntTemp, us, i);
        }
        for (int i = 0; i <= 5; ++i)
            reshow(r, F::SolarPercent, us, i);

        // Apertures.
        for (int b = 1; b <= 8; ++b) {
            const auto k = static_cast<std::size_t>(b);
            s.fenShown[k] = shownName(tables.fen, r.FenName[k]);
            FillFenData(s.caches, tables.fen, b, s.fenShown[k]);
            checkPosition(r.InstPlace[k], lists::InstPlace.size(), indexed("InstPlace", b));
            reshow(r, F::ApertHeight, us, b);
            reshow(r, F::ApertWidth, us, b);
            reshow(r, F::FenNumber, us, b);
            checkPosition(r.ExtShade[k], lists::ExtShade.size(), indexed("ExtShade", b));
            reshow(r, F::ShadePercent, us, b);
            checkPosition(r.IntShade[k], lists::IntShade.size(), indexed("IntShade", b));
        }

        // Regime. A check box holds 0, 1 or 2 (greyed).
        reshow(r, F::RoomHum, us);
        reshow(r, F::VentRate, us);
        checkPosition(r.SanNormFlag, 3, "SanNormFlag");
        checkPosition(r.RoomAmb, lists::RoomAmb.size(), "RoomAmb");
        reshow(r, F::VentHum, us);
        s.cityShown = shownName(tables.city, r.CityName);
        FillCityData(s.caches, tables.city, s.cityShown, "");
        checkPosition(r.Utopia, lists::Utopia.size(), "Utopia");
        if (s.cityShown == model::kDefaultCity)
            FillCityData(s.caches, tables.city, s.cityShown,
                         lists::Utopia[static_cast<std::size_t>(r.Utopia)]);
        checkPosition(r.Cracks, lists::Cracks.size(), "Cracks");
        reshow(r, F::People, us);
        checkPosition(r.Activity, lists::Activity.size(), "Activity");
        reshow(r, F::Electric, us);
        reshow(r, F::MiscGains, us);
        checkPosition(r.MiscDetFlag, 3, "MiscDetFlag");
        reshow(r, F::Safety, us);
        reshow(r, F::RoomTemp, us);
        reshow(r, F::VentTemp, us);
        reshow(r, F::GroundTemp, us);
        reshow(r, F::SanNorm, us);
        reshow(r, F::Nonelectric, us);
    } catch (const Error& e) {
        throw DataError(std::string(fileName) + "\n" + e.what());
    }
    return s;
}

} // namespace brumalo::refdb
