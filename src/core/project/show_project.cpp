#include "project/show_project.h"

#include "model/input_catalogue.h"

#include "model/errors.h"
#include "model/fields.h"
#include "model/input_catalogue.h"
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

// Checks a list position; the list's label (naming the field) is made only
// for a position that fails.
void checkListPosition(std::int32_t value, std::size_t size, const model::ListDef& list,
                       int index) {
    if (value < 0 || static_cast<std::size_t>(value) >= size)
        checkPosition(value, size, model::listLabel(list, index));
}

// A check box holds 0, 1 or 2 (greyed).
void checkBoxValue(std::int32_t value, const char* label) {
    if (value < 0 || value > 2)
        checkPosition(value, 3, label);
}

// The name the list shows for a stored name.
// A name ends at its first NUL character (the missing bytes of a file cut
// short): what precedes it is the name, and no NUL is ever shown.
std::string shownName(const refdb::RefTable& table, const std::string& stored) {
    const std::string_view name = model::untilNul(stored);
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
        checkListPosition(r.RoomConstr, lists::RoomConstr.size(), F::RoomConstrList, -1);
        checkListPosition(r.RoomLayout, lists::RoomLayout.size(), F::RoomLayoutList, -1);
        checkListPosition(r.WallOrient, lists::WallOrient.size(), F::WallOrientList, -1);
        // The lengths keep their stored values; only the notch they make
        // is checked. In the rectangular plan walls 3 and 4 take the lengths
        // of walls 1 and 2, so there is no notch.
        model::keepPlanRule(r);
        auto& len = r.WallLength;
        for (int i = 1; i <= 2; ++i) {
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
            checkListPosition(r.IntPos[k], lists::intPosList(i).size(), F::IntPosList, i);
        }

        // Apertures.
        for (int b = 1; b <= 8; ++b) {
            const auto k = static_cast<std::size_t>(b);
            s.names.fen[k] = shownName(tables.fen, r.FenName[k]);
            FillFenData(s.caches, tables.fen, b, s.names.fen[k]);
            checkListPosition(r.InstPlace[k], lists::InstPlace.size(), F::InstPlaceList, b);
            checkListPosition(r.ExtShade[k], lists::ExtShade.size(), F::ExtShadeList, b);
            checkListPosition(r.IntShade[k], lists::IntShade.size(), F::IntShadeList, b);
        }

        // Regime. A check box holds 0, 1 or 2 (greyed).
        checkBoxValue(r.SanNormFlag, F::SanNormFlagLabel);
        checkListPosition(r.RoomAmb, lists::RoomAmb.size(), F::RoomAmbList, -1);
        s.names.city = shownName(tables.city, r.CityName);
        refdb::FillCityData(s.caches, tables.city, s.names.city, "");
        checkListPosition(r.Utopia, lists::Utopia.size(), F::UtopiaList, -1);
        if (s.names.city == model::kDefaultCity)
            refdb::FillCityData(s.caches, tables.city, s.names.city,
                                lists::Utopia[static_cast<std::size_t>(r.Utopia)]);
        checkListPosition(r.Cracks, lists::Cracks.size(), F::CracksList, -1);
        checkListPosition(r.Activity, lists::Activity.size(), F::ActivityList, -1);
        checkBoxValue(r.MiscDetFlag, F::MiscDetFlagLabel);
    } catch (const Error& e) {
        throw DataError(std::string(fileName) + "\n" + e.what());
    }
    return s;
}

} // namespace brumalo::project
