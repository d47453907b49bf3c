#pragma once
// The fixed drop-down lists of the input views, defined once. The views fill
// their lists from these; the record stores a position in them; the
// calculation maps a position back to the entry's text and branches on it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brumalo::lists {

using List = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 8> WallOrient = {
    "Север", "Восток", "Юг", "Запад", "Северо-Восток", "Юго-Восток", "Юго-Запад", "Северо-Запад"};
inline constexpr std::array<std::string_view, 2> RoomLayout = {"Прямоугольная", "Г-образная"};
inline constexpr std::array<std::string_view, 3> RoomConstr = {"Лёгкая", "Средняя", "Массивная"};
// Kinds of enclosure: walls 0..4, the ceiling (one more entry), the floor.
inline constexpr std::array<std::string_view, 4> IntPosWall = {
    "Внутреннее", "Внешнее (светлое)", "Внешнее (среднее)", "Внешнее (тёмное)"};
inline constexpr std::array<std::string_view, 5> IntPosCeiling = {
    "Внутреннее", "Внешнее (светлое)", "Внешнее (среднее)", "Внешнее (тёмное)",
    "Внешнее (чердачное)"};
inline constexpr std::array<std::string_view, 3> IntPosFloor = {
    "Внутреннее", "Внешнее (с подпольем)", "Внешнее (на грунте)"};
inline constexpr std::array<std::string_view, 7> InstPlace = {
    "Стена 1", "Стена 2", "Стена 3", "Стена 4", "Стена 5", "Стена 6", "Потолок"};
inline constexpr std::array<std::string_view, 8> ExtShade = {"(нет)",
                                                             "Сплошная тень",
                                                             "Навес (светлая ткань)",
                                                             "Навес (тёмная ткань)",
                                                             "Ставни-жалюзи (под 45°)",
                                                             "Ставни-жалюзи (под 90°)",
                                                             "Шторы-жалюзи (под 45°)",
                                                             "Шторы-жалюзи (под 90°)"};
inline constexpr std::array<std::string_view, 5> IntShade = {
    "(нет)", "Шторы-жалюзи (под 45°)", "Шторы-жалюзи (под 90°)", "Гардины (светлая ткань)",
    "Гардины (тёмная ткань)"};
inline constexpr std::array<std::string_view, 2> RoomAmb = {"Естественная", "Механическая"};
inline constexpr std::array<std::string_view, 4> Cracks = {
    "(нет)", "Высокая воздухопроницаемость ограждений", "Средняя воздухопроницаемость ограждений",
    "Низкая воздухопроницаемость ограждений"};
inline constexpr std::array<std::string_view, 3> Activity = {"Низкий", "Умеренный", "Высокий"};
inline constexpr std::array<std::string_view, 2> Utopia = {"Северное полушарие", "Южное полушарие"};

// Entries the program branches on one by one, named by their place in the
// list so that no text is written twice.
inline constexpr std::string_view Rectangular = RoomLayout[0]; // "Прямоугольная"
inline constexpr std::string_view LShaped = RoomLayout[1];     // "Г-образная"
inline constexpr std::string_view Internal = IntPosWall[0]; // "Внутреннее", every kind list
inline constexpr std::string_view OnGround = IntPosFloor[2]; // "Внешнее (на грунте)"
inline constexpr std::string_view Attic = IntPosCeiling[4]; // "Внешнее (чердачное)"
inline constexpr std::string_view Wall5 = InstPlace[4];     // "Стена 5"
inline constexpr std::string_view Wall6 = InstPlace[5];     // "Стена 6"
inline constexpr std::string_view SolidShade = ExtShade[1]; // "Сплошная тень"
inline constexpr std::string_view NaturalAir = RoomAmb[0];  // "Естественная"
inline constexpr std::string_view MechanicalAir = RoomAmb[1]; // "Механическая"
// The orientation of a ceiling for the sun: not a wall's, so not in the list.
inline constexpr std::string_view Zenith = "Зенит";

// The position of `text` in `list`, comparing the texts only.
[[nodiscard]] int indexOfText(List list, std::string_view text);
// The position of `text` in `list`, or -1 when it is not one of its entries.
[[nodiscard]] inline int indexOf(List list, std::string_view text) {
    // The texts the calculation asks about are mostly the list's own entries
    // (entry() hands them out): those are found by their address first.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k].data() == text.data() && list[k].size() == text.size())
            return static_cast<int>(k);
    return indexOfText(list, text);
}

// The value given to the entry `text` of `list` (one value per entry, in
// the list's order, so the sizes must agree), or `otherwise` for a text that
// is not an entry (a list with nothing selected).
template <class T, std::size_t N>
[[nodiscard]] T byEntry(const std::array<std::string_view, N>& list, const std::array<T, N>& values,
                        std::string_view text, T otherwise) {
    const int k = indexOf(list, text);
    return k < 0 ? otherwise : values[static_cast<std::size_t>(k)];
}

// The kind-of-enclosure list of enclosure i (0..6).
[[nodiscard]] List intPosList(int enclosure);

// The entry at `index`, or "" when the index is outside the list (a list
// with nothing selected shows no text).
[[nodiscard]] std::string_view entry(List list, int index);

// Throws DataError when `value` is not a position of a list of `size`
// entries; the description names `field`.
void checkPosition(std::int32_t value, std::size_t size, const std::string& field);

// The orientation of wall `wall` (1..6) of a room whose wall 1 faces `wall1`:
// wall 1 faces as chosen, walls 2, 3, 4 turned 90°, 180°, 270° clockwise,
// walls 5 and 6 facing as walls 3 and 4. Empty for another wall or a text
// outside the list. The one rule the calculation and the views both use.
[[nodiscard]] std::string_view wallOrientation(std::string_view wall1, int wall);
// The same for walls 2..6 (elements 2..6; 0 and 1 empty).
[[nodiscard]] std::array<std::string_view, 7> wallOrientations(std::string_view wall1);

// The short compass sign of an orientation of the list ("Северо-Восток" →
// "СВ"), in the list's order; empty for any other text.
inline constexpr std::array<std::string_view, 8> WallOrientShort = {"С",  "В",  "Ю",  "З",
                                                                    "СВ", "ЮВ", "ЮЗ", "СЗ"};
[[nodiscard]] std::string_view compassSign(std::string_view orientation);
// The direction an orientation of the list faces, degrees clockwise from
// north (0, 45, … 315); -1 for any other text.
[[nodiscard]] int compassDegrees(std::string_view orientation);

// The wall an aperture stands in, from its position in the place list:
// "Стена 1".."Стена 6" 1..6, "Потолок" 0, a position outside the list -1.
[[nodiscard]] int wallOfPlace(std::int32_t position);

} // namespace brumalo::lists
