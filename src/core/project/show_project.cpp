#include "project/show_project.h"

#include "model/errors.h"
#include "model/fields.h"
#include "model/lists.h"
#include "model/text.h"
#include "refdb/fill.h"

namespace brumalo::project {

namespace {

namespace F = model::fields;

bool subtractionOverflows(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    return __builtin_sub_overflow(a, b, &r);
}

using lists::checkPosition;

// The name the list shows for a stored name.
// A name ends at its first NUL character (the missing bytes of a file cut
// short): what precedes it is the name, and no NUL is ever shown.
std::string shownName(const refdb::RefTable& table, const std::string& stored) {
    const std::string name(model::untilNul(stored));
    return table.holds(name) ? std::string(model::trimRight(name))
                             : std::string(table.layout().extra);
}

} // namespace

bool ShownProject::isEmptied(const model::FieldDef& def, int index) const {
    for (const Emptied& e : emptied)
        if (e.index == index && std::string_view(e.field) == def.name)
            return true;
    return false;
}

calc::CalcInput ShownProject::calcInput(std::int16_t unitSystem) const {
    return calc::CalcInput{record, caches, unitSystem, names.isol, names.fen};
}

ShownProject showProject(const model::ProjectRecord& stored, refdb::RefTables& tables,
                         std::string_view fileName) {
    ShownProject s;
    s.record = stored;
    auto& r = s.record;
    try {
        // Structure: plan, construction, orientation; then the lengths.
        checkPosition(r.RoomConstr, lists::RoomConstr.size(),
                      model::listLabel(F::RoomConstrList, -1));
        checkPosition(r.RoomLayout, lists::RoomLayout.size(),
                      model::listLabel(F::RoomLayoutList, -1));
        checkPosition(r.WallOrient, lists::WallOrient.size(),
                      model::listLabel(F::WallOrientList, -1));
        const bool rectangular =
            lists::RoomLayout[static_cast<std::size_t>(r.RoomLayout)] == lists::RoomLayout[0];
        // The lengths keep their stored values; only the notch they make
        // is checked. In the rectangular plan walls 3 and 4 take the lengths
        // of walls 1 and 2, so there is no notch.
        auto& len = r.WallLength;
        for (int i = 1; i <= 2; ++i) {
            if (rectangular)
                len[i + 2] = len[i];
            // The notch length of wall i + 4 overflows: the field of wall i
            // empties itself, storing 0.
            if (subtractionOverflows(len[i], len[i + 2])) {
                len[i] = 0;
                s.emptied.push_back({F::WallLength.name, i});
            }
        }
        for (int i = 3; i <= 4; ++i) {
            if (subtractionOverflows(len[i - 2], len[i])) {
                len[i] = 0;
                s.emptied.push_back({F::LWallLength.name, i});
            }
        }
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.names.isol[k] = shownName(tables.isol, r.IsolName[k]);
            FillIsolData(s.caches, tables.isol, i, s.names.isol[k]);
            checkPosition(r.IntPos[k], lists::intPosList(i).size(),
                          model::listLabel(F::IntPosList, i));
        }

        // Apertures.
        for (int b = 1; b <= 8; ++b) {
            const auto k = static_cast<std::size_t>(b);
            s.names.fen[k] = shownName(tables.fen, r.FenName[k]);
            FillFenData(s.caches, tables.fen, b, s.names.fen[k]);
            checkPosition(r.InstPlace[k], lists::InstPlace.size(),
                          model::listLabel(F::InstPlaceList, b));
            checkPosition(r.ExtShade[k], lists::ExtShade.size(),
                          model::listLabel(F::ExtShadeList, b));
            checkPosition(r.IntShade[k], lists::IntShade.size(),
                          model::listLabel(F::IntShadeList, b));
        }

        // Regime. A check box holds 0, 1 or 2 (greyed).
        checkPosition(r.SanNormFlag, 3, F::SanNormFlagLabel);
        checkPosition(r.RoomAmb, lists::RoomAmb.size(), model::listLabel(F::RoomAmbList, -1));
        s.names.city = shownName(tables.city, r.CityName);
        refdb::FillCityData(s.caches, tables.city, s.names.city, "");
        checkPosition(r.Utopia, lists::Utopia.size(), model::listLabel(F::UtopiaList, -1));
        if (s.names.city == model::kDefaultCity)
            refdb::FillCityData(s.caches, tables.city, s.names.city,
                                lists::Utopia[static_cast<std::size_t>(r.Utopia)]);
        checkPosition(r.Cracks, lists::Cracks.size(), model::listLabel(F::CracksList, -1));
        checkPosition(r.Activity, lists::Activity.size(), model::listLabel(F::ActivityList, -1));
        checkPosition(r.MiscDetFlag, 3, F::MiscDetFlagLabel);
    } catch (const Error& e) {
        throw DataError(std::string(fileName) + "\n" + e.what());
    }
    return s;
}

} // namespace brumalo::project
