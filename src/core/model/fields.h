#pragma once
// The numeric entry fields of the input views, described once: the control's
// name, the quantity kind it shows, the range kept when the field is left (in
// stored units) and the record field it writes. The views build their entry
// fields from this table, and the headless showing of a project re-shows the
// same fields the same way, so the two cannot drift apart.

#include "model/project_record.h"
#include "model/units.h"

#include <cstdint>
#include <type_traits>

namespace brumalo::model {

// The largest value of the fields without a range of their own.
inline constexpr std::int32_t kFieldMax = 999999999;

// The record field a control writes; `index` is the control's index in its
// control array (ignored by a single field).
using FieldAccess = std::int32_t& (*)(ProjectRecord&, int index);

// The FieldAccess of a record member: a single whole number, or the element
// of a record array that the control's index selects.
template <auto Member> std::int32_t& recordField(ProjectRecord& r, int index) {
    auto& member = r.*Member;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::int32_t>) {
        (void)index;
        return member;
    } else {
        return member[static_cast<std::size_t>(index)];
    }
}

struct FieldDef {
    const char* name; // control name, e.g. "txtIsolCount"
    Kind kind;
    std::int32_t min, max;
    FieldAccess field;
};

namespace fields {

// Structure view.
inline constexpr FieldDef WallHeight{"txtWallHeight", Kind::Length, 2000, kFieldMax,
                                     &recordField<&ProjectRecord::WallHeight>};
// Walls 1 and 2 (and 3, 4 of a rectangular room, which copy them).
inline constexpr FieldDef WallLength{"txtWallLength", Kind::Length, 2000, kFieldMax,
                                     &recordField<&ProjectRecord::WallLength>};
// Walls 3 and 4 of an L-shaped room.
inline constexpr FieldDef LWallLength{"txtLWallLength", Kind::Length, 1000, kFieldMax,
                                      &recordField<&ProjectRecord::WallLength>};
inline constexpr FieldDef IsolCount{"txtIsolCount", Kind::Count, 1, kFieldMax,
                                    &recordField<&ProjectRecord::IsolCount>};
inline constexpr FieldDef IntTemp{"txtIntTemp", Kind::Temperature, 0, 50,
                                  &recordField<&ProjectRecord::IntTemp>};
inline constexpr FieldDef SolarPercent{"txtSolarPercent", Kind::Percentage, 0, 100,
                                       &recordField<&ProjectRecord::SolarPercent>};

// Fenestration view.
inline constexpr FieldDef ApertHeight{"txtApertHeight", Kind::Length, 25, kFieldMax,
                                      &recordField<&ProjectRecord::ApertHeight>};
inline constexpr FieldDef ApertWidth{"txtApertWidth", Kind::Length, 25, kFieldMax,
                                     &recordField<&ProjectRecord::ApertWidth>};
inline constexpr FieldDef FenNumber{"txtFenNumber", Kind::Count, 1, kFieldMax,
                                    &recordField<&ProjectRecord::FenNumber>};
inline constexpr FieldDef ShadePercent{"txtShadePercent", Kind::Percentage, 1, 100,
                                       &recordField<&ProjectRecord::ShadePercent>};

// Regime view.
inline constexpr FieldDef RoomTemp{"txtRoomTemp", Kind::Temperature, 0, 40,
                                   &recordField<&ProjectRecord::RoomTemp>};
inline constexpr FieldDef RoomHum{"txtRoomHum", Kind::Percentage, 0, 100,
                                  &recordField<&ProjectRecord::RoomHum>};
inline constexpr FieldDef VentRate{"txtVentRate", Kind::AirChangeRate, 0, kFieldMax,
                                   &recordField<&ProjectRecord::VentRate>};
inline constexpr FieldDef VentTemp{"txtVentTemp", Kind::Temperature, 0, 50,
                                   &recordField<&ProjectRecord::VentTemp>};
inline constexpr FieldDef VentHum{"txtVentHum", Kind::Percentage, 0, 100,
                                  &recordField<&ProjectRecord::VentHum>};
inline constexpr FieldDef GroundTemp{"txtGroundTemp", Kind::Temperature, 0, 50,
                                     &recordField<&ProjectRecord::GroundTemp>};
inline constexpr FieldDef People{"txtPeople", Kind::Count, 0, kFieldMax,
                                 &recordField<&ProjectRecord::People>};
inline constexpr FieldDef SanNorm{"txtSanNorm", Kind::AirFlow, 0, kFieldMax,
                                  &recordField<&ProjectRecord::SanNorm>};
inline constexpr FieldDef Electric{"txtElectric", Kind::Power, 0, kFieldMax,
                                   &recordField<&ProjectRecord::Electric>};
inline constexpr FieldDef Nonelectric{"txtNonelectric", Kind::HeatFlow, 0, kFieldMax,
                                      &recordField<&ProjectRecord::Nonelectric>};
inline constexpr FieldDef MiscGains{"txtMiscGains", Kind::Percentage, 0, 100,
                                    &recordField<&ProjectRecord::MiscGains>};
inline constexpr FieldDef Safety{"txtSafety", Kind::Percentage, 0, 100,
                                 &recordField<&ProjectRecord::Safety>};

} // namespace fields

} // namespace brumalo::model
