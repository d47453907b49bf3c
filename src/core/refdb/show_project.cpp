#include "refdb/show_project.h"

#include "model/errors.h"
#include "model/lists.h"
#include "model/text.h"
#include "refdb/fill.h"

namespace brumalo::refdb {

namespace {

using model::Kind;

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
    try {
        return model::parseText(kind, model::displayText(kind, stored, unitSystem), unitSystem);
    } catch (const OverflowError&) {
        return 0; // the field empties itself, which stores 0
    }
}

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
        r.WallHeight = reshown(Kind::Length, r.WallHeight, us);
        auto& len = r.WallLength;
        for (int i = 1; i <= 2; ++i) {
            len[i] = reshown(Kind::Length, len[i], us);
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
            len[i] = reshown(Kind::Length, len[i], us);
            if (subtractionOverflows(len[i - 2], len[i]))
                len[i] = 0;
        }
        for (int i = 0; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.isolShown[k] = shownName(tables.isol, r.IsolName[k]);
            FillIsolData(s.caches, tables.isol, i, s.isolShown[k]);
            r.IsolCount[k] = reshown(Kind::Count, r.IsolCount[k], us);
            checkPosition(r.IntPos[k], lists::intPosList(i).size(), indexed("IntPos", i));
            r.IntTemp[k] = reshown(Kind::Temperature, r.IntTemp[k], us);
        }
        for (auto& share : r.SolarPercent)
            share = reshown(Kind::Percentage, share, us);

        // Apertures.
        for (int b = 1; b <= 8; ++b) {
            const auto k = static_cast<std::size_t>(b);
            s.fenShown[k] = shownName(tables.fen, r.FenName[k]);
            FillFenData(s.caches, tables.fen, b, s.fenShown[k]);
            checkPosition(r.InstPlace[k], lists::InstPlace.size(), indexed("InstPlace", b));
            r.ApertHeight[k] = reshown(Kind::Length, r.ApertHeight[k], us);
            r.ApertWidth[k] = reshown(Kind::Length, r.ApertWidth[k], us);
            r.FenNumber[k] = reshown(Kind::Count, r.FenNumber[k], us);
            checkPosition(r.ExtShade[k], lists::ExtShade.size(), indexed("ExtShade", b));
            r.ShadePercent[k] = reshown(Kind::Percentage, r.ShadePercent[k], us);
            checkPosition(r.IntShade[k], lists::IntShade.size(), indexed("IntShade", b));
        }

        // Regime. A check box holds 0, 1 or 2 (greyed).
        r.RoomHum = reshown(Kind::Percentage, r.RoomHum, us);
        r.VentRate = reshown(Kind::AirChangeRate, r.VentRate, us);
        checkPosition(r.SanNormFlag, 3, "SanNormFlag");
        checkPosition(r.RoomAmb, lists::RoomAmb.size(), "RoomAmb");
        r.VentHum = reshown(Kind::Percentage, r.VentHum, us);
        s.cityShown = shownName(tables.city, r.CityName);
        FillCityData(s.caches, tables.city, s.cityShown, "");
        checkPosition(r.Utopia, lists::Utopia.size(), "Utopia");
        if (s.cityShown == model::kDefaultCity)
            FillCityData(s.caches, tables.city, s.cityShown,
                         lists::Utopia[static_cast<std::size_t>(r.Utopia)]);
        checkPosition(r.Cracks, lists::Cracks.size(), "Cracks");
        r.People = reshown(Kind::Count, r.People, us);
        checkPosition(r.Activity, lists::Activity.size(), "Activity");
        r.Electric = reshown(Kind::Power, r.Electric, us);
        r.MiscGains = reshown(Kind::Percentage, r.MiscGains, us);
        checkPosition(r.MiscDetFlag, 3, "MiscDetFlag");
        r.Safety = reshown(Kind::Percentage, r.Safety, us);
        r.RoomTemp = reshown(Kind::Temperature, r.RoomTemp, us);
        r.VentTemp = reshown(Kind::Temperature, r.VentTemp, us);
        r.GroundTemp = reshown(Kind::Temperature, r.GroundTemp, us);
        r.SanNorm = reshown(Kind::AirFlow, r.SanNorm, us);
        r.Nonelectric = reshown(Kind::HeatFlow, r.Nonelectric, us);
    } catch (const Error& e) {
        throw DataError(std::string(fileName) + "\n" + e.what());
    }
    return s;
}

} // namespace brumalo::refdb
