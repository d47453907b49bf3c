/*
 * Replays what showing a project in the window does to a stored record. Each numeric field passes
 * through its display text and is read back in the chosen unit system, and each list position is
 * checked against its list. Each reference name is replaced for display by a held name or the
 * extra entry, from which FillIsolData, FillFenData and FillCityData fill the caches. A field
 * whose shown number overflows is set to 0 and recorded in emptied, which later steps consult. Any
 * Error raised on the way is rethrown as a DataError headed by the file name.
 */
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
    // True when a - b does not fit in 32 bits, for example INT32_MIN - 1; the difference itself is
    // discarded.
    return __builtin_sub_overflow(a, b, &r);
}

using lists::checkPosition;

// The name the list shows for a stored name.
// A name ends at its first NUL character (the missing bytes of a file cut
// short): what precedes it is the name, and no NUL is ever shown.
std::string shownName(const RefTable& table, const std::string& stored) {
    const std::string name(model::untilNul(stored));
    // A held name is shown without its trailing spaces; a name the table does not hold is shown as
    // the extra entry.
    return table.holds(name) ? std::string(model::trimRight(name))
                             : std::string(table.layout().extra);
}

} // namespace

std::optional<std::int32_t> reshownValue(Kind kind, std::int32_t stored, std::int16_t unitSystem) {
    // In international units a whole number is shown as itself and read back
    // unchanged.
    if (unitSystem != model::kAmerican && model::decimalsOf(kind) == 0)
        return stored;
    try {
        // Every other case goes to display text and back, so the display's rounding ends up in the
        // stored value. An OverflowError from either step means the shown text does not fit the
        // field.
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
    // A single field is reached as element 0; the -1 is kept only for the emptied entry.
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
    // The calculation receives the shown names rather than the file's names, so it sees what the
    // lists show.
    return calc::CalcInput{record, caches, unitSystem, isolShown, fenShown};
}

ShownProject showProject(const model::ProjectRecord& stored, RefTables& tables,
                         std::int16_t unitSystem, std::string_view fileName) {
    ShownProject s;
    // Works on a copy, so the caller's stored record is left unchanged.
    s.record = stored;
    auto& r = s.record;
    const auto us = unitSystem;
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
        reshow(s, F::WallHeight, us);
        auto& len = r.WallLength;
        // Walls 1 and 2 are reshown and, in a rectangular plan, copied onto walls 3 and 4 before
        // the notch check, so that the check sees the copied values.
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
        // A copy that already carries an emptied mark is not reshown, which keeps its 0. The notch
        // of wall i - 2 against wall i is then checked, and on overflow only wall i is emptied.
        for (int i = 3; i <= 4; ++i) {
            if (!rectangular || !s.isEmptied(F::LWallLength, i))
                reshow(s, F::LWallLength, us, i);
            if (subtractionOverflows(len[i - 2], len[i])) {
                len[i] = 0;
                s.emptied.push_back({F::LWallLength.name, i});
            }
        }
        // Seven enclosures, 0 to 6, each with an insulation name, a count, an internal position
        // and a temperature. The caches are filled from the shown name, so an unknown name fills
        // as the extra entry.
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.isolShown[k] = shownName(tables.isol, r.IsolName[k]);
            FillIsolData(s.caches, tables.isol, i, s.isolShown[k]);
            reshow(s, F::IsolCount, us, i);
            checkPosition(r.IntPos[k], lists::intPosList(i).size(),
                          model::listLabel(F::IntPosList, i));
            reshow(s, F::IntTemp, us, i);
        }
        for (int i = 0; i <= 5; ++i)
            reshow(s, F::SolarPercent, us, i);

        // Apertures.
        for (int b = 1; b <= 8; ++b) {
            // Apertures are numbered 1 to 8, which is why fenShown[0] stays empty.
            const auto k = static_cast<std::size_t>(b);
            s.fenShown[k] = shownName(tables.fen, r.FenName[k]);
            FillFenData(s.caches, tables.fen, b, s.fenShown[k]);
            checkPosition(r.InstPlace[k], lists::InstPlace.size(),
                          model::listLabel(F::InstPlaceList, b));
            reshow(s, F::ApertHeight, us, b);
            reshow(s, F::ApertWidth, us, b);
            reshow(s, F::FenNumber, us, b);
            checkPosition(r.ExtShade[k], lists::ExtShade.size(),
                          model::listLabel(F::ExtShadeList, b));
            reshow(s, F::ShadePercent, us, b);
            checkPosition(r.IntShade[k], lists::IntShade.size(),
                          model::listLabel(F::IntShadeList, b));
        }

        // Regime. A check box holds 0, 1 or 2 (greyed).
        reshow(s, F::RoomHum, us);
        reshow(s, F::VentRate, us);
        checkPosition(r.SanNormFlag, 3, F::SanNormFlagLabel);
        checkPosition(r.RoomAmb, lists::RoomAmb.size(), model::listLabel(F::RoomAmbList, -1));
        reshow(s, F::VentHum, us);
        s.cityShown = shownName(tables.city, r.CityName);
        // The city caches are filled first with an empty second argument. Only when the shown city
        // is the default entry are they filled again with the chosen Utopia list entry, after its
        // position has been checked.
        FillCityData(s.caches, tables.city, s.cityShown, "");
        checkPosition(r.Utopia, lists::Utopia.size(), model::listLabel(F::UtopiaList, -1));
        if (s.cityShown == model::kDefaultCity)
            FillCityData(s.caches, tables.city, s.cityShown,
                         lists::Utopia[static_cast<std::size_t>(r.Utopia)]);
        checkPosition(r.Cracks, lists::Cracks.size(), model::listLabel(F::CracksList, -1));
        reshow(s, F::People, us);
        checkPosition(r.Activity, lists::Activity.size(), model::listLabel(F::ActivityList, -1));
        reshow(s, F::Electric, us);
        reshow(s, F::MiscGains, us);
        checkPosition(r.MiscDetFlag, 3, F::MiscDetFlagLabel);
        reshow(s, F::Safety, us);
        reshow(s, F::RoomTemp, us);
        reshow(s, F::VentTemp, us);
        reshow(s, F::GroundTemp, us);
        reshow(s, F::SanNorm, us);
        reshow(s, F::Nonelectric, us);
    } catch (const Error& e) {
        // The file name heads every list-position or conversion error; exceptions not derived from
        // Error pass through unchanged.
        throw DataError(std::string(fileName) + "\n" + e.what());
    }
    return s;
}

} // namespace brumalo::refdb
