#pragma once
// The numeric entry fields of the input views, described once: the control's
// name, the quantity kind it shows, the range kept when the field is left (in
// stored units) and the record field it writes. The views build their entry
// fields from this table, and the headless showing of a project re-shows the
// same fields the same way, so the two cannot drift apart.

#include "model/field_captions.h"
#include "model/lists.h"
#include "model/project_record.h"
#include "model/units.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace brumalo::model {

// The largest value of the fields without a range of their own.
inline constexpr std::int32_t kFieldMax = 999999999;

// The record field a control writes; `index` is the control's index in its
// control array (ignored by a single field).
using FieldAccess = std::int32_t& (*)(ProjectRecord&, int index);

// The access of a record member: a single value, or the element of a record
// array that the control's index selects.
template <auto Member> auto& recordField(ProjectRecord& r, int index) {
    auto& member = r.*Member;
    using T = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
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

// A fixed drop-down list bound to the record: its control name, the record
// field's name, the Russian label of its row in the view (what a failure
// text names), its entries and the position it stores.
struct ListDef {
    const char* name;
    const char* field;
    const char* label;
    lists::List (*entries)(int index);
    std::int16_t& (*position)(ProjectRecord&, int index);
};

// The entries of a list that is the same for every control of its array.
template <const auto& Entries> lists::List sameEntries(int) {
    return Entries;
}

namespace fields {

// Structure view.
inline constexpr ListDef WallOrientList{"cboWallOrient", "WallOrient", "Ориентация стены 1",
                                        &sameEntries<lists::WallOrient>,
                                        &recordField<&ProjectRecord::WallOrient>};
inline constexpr ListDef RoomLayoutList{"cboRoomLayout", "RoomLayout", "Конфигурация помещения",
                                        &sameEntries<lists::RoomLayout>,
                                        &recordField<&ProjectRecord::RoomLayout>};
inline constexpr ListDef RoomConstrList{"cboRoomConstr", "RoomConstr", "Конструкция помещения",
                                        &sameEntries<lists::RoomConstr>,
                                        &recordField<&ProjectRecord::RoomConstr>};
inline constexpr ListDef IntPosList{"cboIntPos", "IntPos", "Тип ограждения", &lists::intPosList,
                                    &recordField<&ProjectRecord::IntPos>};
// Fenestration view.
inline constexpr ListDef InstPlaceList{"cboInstPlace", "InstPlace", "Место установки",
                                       &sameEntries<lists::InstPlace>,
                                       &recordField<&ProjectRecord::InstPlace>};
inline constexpr ListDef ExtShadeList{"cboExtShade", "ExtShade", "Внешнее затенение",
                                      &sameEntries<lists::ExtShade>,
                                      &recordField<&ProjectRecord::ExtShade>};
inline constexpr ListDef IntShadeList{"cboIntShade", "IntShade", "Внутреннее затенение",
                                      &sameEntries<lists::IntShade>,
                                      &recordField<&ProjectRecord::IntShade>};
// Regime view.
inline constexpr ListDef RoomAmbList{"cboRoomAmb", "RoomAmb", "Вентиляция помещения",
                                     &sameEntries<lists::RoomAmb>,
                                     &recordField<&ProjectRecord::RoomAmb>};
inline constexpr ListDef UtopiaList{"cboUtopia", "Utopia", "Полушарие", &sameEntries<lists::Utopia>,
                                    &recordField<&ProjectRecord::Utopia>};
inline constexpr ListDef CracksList{"cboCracks", "Cracks", "Инфильтрация",
                                    &sameEntries<lists::Cracks>,
                                    &recordField<&ProjectRecord::Cracks>};
inline constexpr ListDef ActivityList{"cboActivity", "Activity", "Уровень активности",
                                      &sameEntries<lists::Activity>,
                                      &recordField<&ProjectRecord::Activity>};

// The check boxes the record keeps as positions 0..2 (unchecked, checked,
// greyed), by the labels the view shows.
inline constexpr const char* SanNormFlagLabel = "Санитарная норма";
inline constexpr const char* MiscDetFlagLabel = "Эксплуатационные теплопритоки: подробно";

} // namespace fields

// The label of list `def` for element `index` of its control array, in the
// words of the view: "Тип ограждения (потолок)", "Место установки (проём 3)";
// a single list (index −1) has its label alone.
[[nodiscard]] inline std::string listLabel(const ListDef& def, int index) {
    return elementLabel(
        def.label, std::string_view(def.field) == "IntPos" ? Element::Enclosure : Element::Aperture,
        index);
}

// A picklist of reference-table names bound to the record: its control name
// and the fixed-width name field it stores the chosen entry into.
struct PicklistDef {
    const char* name;
    std::size_t width;
    std::string& (*field)(ProjectRecord&, int index);
};

namespace fields {

inline constexpr PicklistDef IsolNameList{"cboIsolName", kIsolNameWidth,
                                          &recordField<&ProjectRecord::IsolName>};
inline constexpr PicklistDef FenNameList{"cboFenName", kFenNameWidth,
                                         &recordField<&ProjectRecord::FenName>};
inline constexpr PicklistDef CityNameList{"cboCityName", kCityNameWidth,
                                          &recordField<&ProjectRecord::CityName>};

} // namespace fields

} // namespace brumalo::model
