#include "model/lists.h"

#include "model/errors.h"

namespace brumalo::lists {

List intPosList(int enclosure) {
    if (enclosure == 5)
        return IntPosCeiling;
    if (enclosure == 6)
        return IntPosFloor;
    return IntPosWall;
}

std::string_view entry(List list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

void checkPosition(std::int32_t value, std::size_t size, const std::string& field) {
    if (value >= 0 && static_cast<std::size_t>(value) < size)
        return;
    std::string text = "Недопустимое значение";
    if (!field.empty())
        text += " поля «" + field + "»";
    text += ": " + std::to_string(value);
    text +=
        size == 0 ? " (список пуст)." : " (допустимо от 0 до " + std::to_string(size - 1) + ").";
    throw DataError(text);
}

int indexOfText(List list, std::string_view text) {
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] == text)
            return static_cast<int>(k);
    return -1;
}

std::array<std::string_view, 7> wallOrientations(std::string_view wall1) {
    // The list holds the four cardinal directions clockwise (north, east,
    // south, west), then the four diagonal ones clockwise from north-east:
    // turning a wall 90° clockwise is the next entry of its group of four.
    std::array<std::string_view, 7> out{};
    for (int wall = 2; wall <= 6; ++wall)
        out[static_cast<std::size_t>(wall)] = wallOrientation(wall1, wall);
    return out;
}

std::string_view wallOrientation(std::string_view wall1, int wall) {
    const int k = indexOf(WallOrient, wall1);
    if (k < 0 || wall < 1 || wall > 6)
        return {};
    // Walls 1..4 turn 0..3 quarters; walls 5 and 6 face as walls 3 and 4.
    const int quarters = wall <= 4 ? wall - 1 : wall - 3;
    const int group = k / 4 * 4;
    return WallOrient[static_cast<std::size_t>(group + (k - group + quarters) % 4)];
}

std::string_view compassSign(std::string_view orientation) {
    const int k = indexOf(WallOrient, orientation);
    return k < 0 ? std::string_view{} : WallOrientShort[static_cast<std::size_t>(k)];
}

int compassDegrees(std::string_view orientation) {
    static constexpr std::array<int, 8> degrees = {0, 90, 180, 270, 45, 135, 225, 315};
    return byEntry(WallOrient, degrees, orientation, -1);
}

int wallOfPlace(std::int32_t position) {
    if (position < 0 || position >= static_cast<std::int32_t>(InstPlace.size()))
        return -1;
    return position == 6 ? 0 : position + 1; // "Потолок" is the list's last entry
}

} // namespace brumalo::lists
