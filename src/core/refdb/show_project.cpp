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

std::optional<std::int32_t> reshownValue(Kind kind, std::int32_t stored, std::int16_t unitSystem) {
    // In international units a whole number is shown as itself and read back
    // unchanged.
    if (unitSystem != model::kAmerican && model::decimalsOf(kind) == 0)
        return stored;
    try {
        return model::parseText(kind, model::displayText(kind, stored, unitSystem), unitSystem);
    } catch (const OverflowError&) {
        return std::nullopt;
    }
}

std::int32_t reshown(Kind kind, std::int32_t stored, std::int16_t unitSystem) {
    return reshownValue(kind, stored, unitSystem).value_or(0); // an emptied field stores 0
}

bool ShownProject::isEmptied(const model::FieldDef& def, int index) const {
    for (const Emptied& e : emptied)
        if (e.index == index && std::string_view(e.field) == def.name)
            return true;
    return false;
}

namespace {

// The field re-shown in place (element `index` of a control array, -1 for a
// single field); a number that overflows the field empties it, storing 0.
void reshow(ShownProject& s, const model::FieldDef& def, std::int16_t unitSystem, int index = -1) {
    // In international units a whole number is shown as itself: nothing to do.
    if (unitSystem != model::kAmerican && model::decimalsOf(def.kind) == 0)
        return;
    std::int32_t& v = def.field(s.record, index < 0 ? 0 : index);
    if (const auto shown = reshownValue(def.kind, v, unitSystem)) {
        v = *shown;
    } else {
        v = 0;
        s.emptied.push_back({def.name, index});
    }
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
        reshow(s, F::WallHeight, us);
        auto& len = r.WallLength;
        for (int i = 1; i <= 2; ++i) {
            reshow(s, F::WallLength, us, i);
            if (rectangular) // the length copy onto wall 3 or 4
                len[i + 2] = len[i];
            // The notch length of wall i + 4; when it overflows the field
            // empties itself, storing 0 (and copying the empty text).
            if (subtractionOverflows(len[i], len[i + 2])) {
                len[i] = 0;
                s.emptied.push_back({F::WallLength.name, i});
                if (rectangular) {
                    len[i + 2] = 0;
                    s.emptied.push_back({F::LWallLength.name, i + 2});
                }
            } else if (rectangular && s.isEmptied(F::WallLength, i)) {
                s.emptied.push_back({F::LWallLength.name, i + 2}); // the empty text copied
            }
        }
        for (int i = 3; i <= 4; ++i) {
            if (!rectangular || !s.isEmptied(F::LWallLength, i))
                reshow(s, F::LWallLength, us, i);
            if (subtractionOverflows(len[i - 2], len[i])) {
                len[i] = 0;
                s.emptied.push_back({F::LWallLength.name, i});
            }
        }
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.isolShown[k] = shownName(tables.isol, r.IsolName[k]);
            FillIsolData(s.caches, tables.isol, i, s.isolShown[k]);
            reshow(s, F::IsolCount, us, i);
            checkPosition(r.IntPos[k], lists::intPosList(i).size(), indexed("IntPos", i));
            reshow(s, F::IntTemp, us, i);
        }
        for (int i = 0; i <= 5; ++i)
            reshow(s, F::SolarPercent, us, i);

        // Apertures.
        for (int b = 1; b <= 8; ++b) {
            const auto k = static_cast<std::size_t>(b);
            s.fenShown[k] = shownName(tables.fen, r.FenName[k]);
            FillFenData(s.caches, tables.fen, b, s.fenShown[k]);
            checkPosition(r.InstPlace[k], lists::InstPlace.size(), indexed("InstPlace", b));
            reshow(s, F::ApertHeight, us, b);
            reshow(s, F::ApertWidth, us, b);
            reshow(s, F::FenNumber, us, b);
            checkPosition(r.ExtShade[k], lists::ExtShade.size(), indexed("ExtShade", b));
            reshow(s, F::ShadePercent, us, b);
            checkPosition(r.IntShade[k], lists::IntShade.size(), indexed("IntShade", b));
        }

        // Regime. A check box holds 0, 1 or 2 (greyed).
        reshow(s, F::RoomHum, us);
        reshow(s, F::VentRate, us);
        checkPosition(r.SanNormFlag, 3, "SanNormFlag");
        checkPosition(r.RoomAmb, lists::RoomAmb.size(), "RoomAmb");
        reshow(s, F::VentHum, us);
        s.cityShown = shownName(tables.city, r.CityName);
        FillCityData(s.caches, tables.city, s.cityShown, "");
        checkPosition(r.Utopia, lists::Utopia.size(), "Utopia");
        if (s.cityShown == model::kDefaultCity)
            FillCityData(s.caches, tables.city, s.cityShown,
                         lists::Utopia[static_cast<std::size_t>(r.Utopia)]);
        checkPosition(r.Cracks, lists::Cracks.size(), "Cracks");
        reshow(s, F::People, us);
        checkPosition(r.Activity, lists::Activity.size(), "Activity");
        reshow(s, F::Electric, us);
        reshow(s, F::MiscGains, us);
        checkPosition(r.MiscDetFlag, 3, "MiscDetFlag");
        reshow(s, F::Safety, us);
        reshow(s, F::RoomTemp, us);
        reshow(s, F::VentTemp, us);
        reshow(s, F::GroundTemp, us);
        reshow(s, F::SanNorm, us);
        reshow(s, F::Nonelectric, us);
    } catch (const Error& e) {
        throw DataError(std::string(fileName) + "\n" + e.what());
    }
    return s;
}

} // namespace brumalo::refdb
