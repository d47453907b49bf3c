#pragma once
// ProjectRecord: every input of one calculation.
//
// Data flow: the input views write a field the moment its control changes; the
// calculation reads the fields; the refresh writes them back into the views; the
// project file (project_file.h) is this record written whole in a fixed
// 1236-byte form. Values are always whole numbers in international units,
// whatever unit system the views show (units.h converts at entry and display).
//
// Arrays keep the indexes of the controls they serve: enclosure arrays 0..6
// (0 = walls 5 and 6 of an L-shaped room, 1..4 = walls 1 to 4, 5 = ceiling,
// 6 = floor), aperture arrays 1..8 with element 0 unused, WallLength 1..4 with
// element 0 unused. Text fields hold exactly their width in characters
// (UTF-8 in memory), padded with spaces or cut; use setText().

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::model {

inline constexpr std::size_t kIsolNameWidth = 20;
inline constexpr std::size_t kFenNameWidth = 25;
inline constexpr std::size_t kCityNameWidth = 30;
inline constexpr std::size_t kInfoWidth = 255;
inline constexpr std::size_t kRecordSize = 1236; // bytes of the file form

// The extra first entries of the name lists: no insulation / no product, and
// the built-in default climate.
inline constexpr std::string_view kNone = "(нет)";
inline constexpr std::string_view kDefaultCity = "(параметры по умолчанию)";

struct ProjectRecord {
    // Room construction, index into "Лёгкая", "Средняя", "Массивная".
    std::int16_t RoomConstr = 0;
    // Room plan, index into "Прямоугольная", "Г-образная".
    std::int16_t RoomLayout = 0;
    // Orientation of wall 1, index into the eight compass directions
    // ("Север", "Восток", "Юг", "Запад", "Северо-Восток", ...).
    std::int16_t WallOrient = 0;
    // Room height, mm (one height for all walls).
    std::int32_t WallHeight = 2000;
    // Lengths of walls 1..4, mm (element 0 unused). In the rectangular plan
    // walls 3 and 4 equal walls 1 and 2.
    std::array<std::int32_t, 5> WallLength{0, 2000, 2000, 1000, 1000};
    // Insulation product of each enclosure 0..6, or "(нет)"; 20 characters.
    std::array<std::string, 7> IsolName;
    // Number of insulation layers of each enclosure 0..6.
    std::array<std::int32_t, 7> IsolCount{1, 1, 1, 1, 1, 1, 1};
    // Kind of each enclosure 0..6 (what lies beyond it), list index.
    std::array<std::int16_t, 7> IntPos{};
    // Air temperature beyond each enclosure of kind "Внутреннее", °C.
    std::array<std::int32_t, 7> IntTemp{25, 25, 25, 25, 25, 25, 25};
    // Share of solar radiation reaching each external enclosure 0..5, %.
    std::array<std::int32_t, 6> SolarPercent{100, 100, 100, 100, 100, 100};
    // Fenestration product of each aperture 1..8, or "(нет)"; 25 characters.
    std::array<std::string, 9> FenName;
    // Where each aperture 1..8 sits: 0..5 "Стена 1".."Стена 6", 6 "Потолок".
    std::array<std::int16_t, 9> InstPlace{};
    // Height of one aperture 1..8, mm.
    std::array<std::int32_t, 9> ApertHeight{0, 25, 25, 25, 25, 25, 25, 25, 25};
    // Width of one aperture 1..8, mm.
    std::array<std::int32_t, 9> ApertWidth{0, 25, 25, 25, 25, 25, 25, 25, 25};
    // Number of identical apertures 1..8.
    std::array<std::int32_t, 9> FenNumber{0, 1, 1, 1, 1, 1, 1, 1, 1};
    // Exterior shading of each aperture 1..8, list index.
    std::array<std::int16_t, 9> ExtShade{};
    // Shaded share of an aperture with exterior shading "Сплошная тень", %.
    std::array<std::int32_t, 9> ShadePercent{0, 1, 1, 1, 1, 1, 1, 1, 1};
    // Interior shading of each aperture 1..8, list index.
    std::array<std::int16_t, 9> IntShade{};
    // Room air temperature set point, °C.
    std::int32_t RoomTemp = 25;
    // Room air relative humidity, %.
    std::int32_t RoomHum = 50;
    // Ventilation rate, air changes per hour of the room volume.
    std::int32_t VentRate = 0;
    // "Санитарная норма": the per-person minimum of outside air applies (0/1).
    std::int16_t SanNormFlag = 0;
    // Room ventilation, index into "Естественная", "Механическая".
    std::int16_t RoomAmb = 0;
    // Supply air temperature of mechanical ventilation, °C.
    std::int32_t VentTemp = 25;
    // Supply air relative humidity of mechanical ventilation, %.
    std::int32_t VentHum = 50;
    // Ground temperature under the floor, °C.
    std::int32_t GroundTemp = 25;
    // Chosen city, or "(параметры по умолчанию)"; 30 characters.
    std::string CityName;
    // Hemisphere of the default climate: 0 northern, 1 southern.
    std::int16_t Utopia = 0;
    // Infiltration, index into "(нет)" and the three air-tightness classes.
    std::int16_t Cracks = 0;
    // Number of people present at one time.
    std::int32_t People = 0;
    // Degree of activity, index into "Низкий", "Умеренный", "Высокий".
    std::int16_t Activity = 0;
    // Minimum outside air supply per person, m³/h.
    std::int32_t SanNorm = 20;
    // Daily average total power of electric appliances, W.
    std::int32_t Electric = 0;
    // Daily average total gain from miscellaneous sources, kJ/h.
    std::int32_t Nonelectric = 0;
    // Operational gains as one percentage (when MiscDetFlag is 0), %.
    std::int32_t MiscGains = 0;
    // "Подробно": 1 = operational gains in detail, 0 = as MiscGains.
    std::int16_t MiscDetFlag = 1;
    // Safety margin, %.
    std::int32_t Safety = 0;
    // Free texts about the customer and the project; 255 characters each.
    std::string CustomerInfo;
    std::string ProjectInfo;

    // A record holding the reset values.
    ProjectRecord();

    bool operator==(const ProjectRecord&) const = default;
};

// Sets every field to its reset value.
void resetRecord(ProjectRecord& record);

// Stores `text` into a fixed-width text field (cut or padded with spaces).
void setText(std::string& field, std::string_view text, std::size_t width);

// Calls the visitor once per field, in file order, with the field's name, its
// first element and element count (arrays from their lowest used index):
//   v.i16(name, std::int16_t* first, count)
//   v.i32(name, std::int32_t* first, count)
//   v.text(name, std::string* first, count, width)
// Works on a const record too (pointers to const). This table is the one
// description of the file form, the JSON form and the field names.
template <class Record, class Visitor> void visitFields(Record& r, Visitor&& v) {
    v.i16("RoomConstr", &r.RoomConstr, 1);
    v.i16("RoomLayout", &r.RoomLayout, 1);
    v.i16("WallOrient", &r.WallOrient, 1);
    v.i32("WallHeight", &r.WallHeight, 1);
    v.i32("WallLength", &r.WallLength[1], 4);
    v.text("IsolName", &r.IsolName[0], 7, kIsolNameWidth);
    v.i32("IsolCount", &r.IsolCount[0], 7);
    v.i16("IntPos", &r.IntPos[0], 7);
    v.i32("IntTemp", &r.IntTemp[0], 7);
    v.i32("SolarPercent", &r.SolarPercent[0], 6);
    v.text("FenName", &r.FenName[1], 8, kFenNameWidth);
    v.i16("InstPlace", &r.InstPlace[1], 8);
    v.i32("ApertHeight", &r.ApertHeight[1], 8);
    v.i32("ApertWidth", &r.ApertWidth[1], 8);
    v.i32("FenNumber", &r.FenNumber[1], 8);
    v.i16("ExtShade", &r.ExtShade[1], 8);
    v.i32("ShadePercent", &r.ShadePercent[1], 8);
    v.i16("IntShade", &r.IntShade[1], 8);
    v.i32("RoomTemp", &r.RoomTemp, 1);
    v.i32("RoomHum", &r.RoomHum, 1);
    v.i32("VentRate", &r.VentRate, 1);
    v.i16("SanNormFlag", &r.SanNormFlag, 1);
    v.i16("RoomAmb", &r.RoomAmb, 1);
    v.i32("VentTemp", &r.VentTemp, 1);
    v.i32("VentHum", &r.VentHum, 1);
    v.i32("GroundTemp", &r.GroundTemp, 1);
    v.text("CityName", &r.CityName, 1, kCityNameWidth);
    v.i16("Utopia", &r.Utopia, 1);
    v.i16("Cracks", &r.Cracks, 1);
    v.i32("People", &r.People, 1);
    v.i16("Activity", &r.Activity, 1);
    v.i32("SanNorm", &r.SanNorm, 1);
    v.i32("Electric", &r.Electric, 1);
    v.i32("Nonelectric", &r.Nonelectric, 1);
    v.i32("MiscGains", &r.MiscGains, 1);
    v.i16("MiscDetFlag", &r.MiscDetFlag, 1);
    v.i32("Safety", &r.Safety, 1);
    v.text("CustomerInfo", &r.CustomerInfo, 1, kInfoWidth);
    v.text("ProjectInfo", &r.ProjectInfo, 1, kInfoWidth);
}

} // namespace brumalo::model
