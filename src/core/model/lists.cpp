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
        text += " поля " + field;
    text += ": " + std::to_string(value);
    text +=
        size == 0 ? " (список пуст)." : " (допустимо от 0 до " + std::to_string(size - 1) + ").";
    throw DataError(text);
}

int indexOf(List list, std::string_view text) {
    // The texts the calculation asks about are mostly the list's own entries
    // (entry() hands them out): those are found by their address first.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k].data() == text.data() && list[k].size() == text.size())
            return static_cast<int>(k);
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
    const int k = indexOf(WallOrient, wall1);
    if (k < 0)
        return out;
    const int group = k / 4 * 4;
    const auto turned = [&](int quarters) {
        const int turnedIndex = group + (k - group + quarters) % 4;
        return WallOrient[static_cast<std::size_t>(turnedIndex)];
    };
    out[2] = turned(1);
    out[3] = turned(2);
    out[4] = turned(3);
    out[5] = out[3]; // walls 5 and 6 face as walls 3 and 4
    out[6] = out[4];
    return out;
}

} // namespace brumalo::lists
