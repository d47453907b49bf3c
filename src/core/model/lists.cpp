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

std::array<std::string_view, 7> wallOrientations(std::string_view wall1) {
    // Wall 1 → walls 2, 3, 4, 5, 6.
    static constexpr std::array<std::array<std::string_view, 6>, 8> kTable = {{
        {"Север", "Восток", "Юг", "Запад", "Юг", "Запад"},
        {"Восток", "Юг", "Запад", "Север", "Запад", "Север"},
        {"Юг", "Запад", "Север", "Восток", "Север", "Восток"},
        {"Запад", "Север", "Восток", "Юг", "Восток", "Юг"},
        {"Северо-Восток", "Юго-Восток", "Юго-Запад", "Северо-Запад", "Юго-Запад", "Северо-Запад"},
        {"Юго-Восток", "Юго-Запад", "Северо-Запад", "Северо-Восток", "Северо-Запад",
         "Северо-Восток"},
        {"Юго-Запад", "Северо-Запад", "Северо-Восток", "Юго-Восток", "Северо-Восток", "Юго-Восток"},
        {"Северо-Запад", "Северо-Восток", "Юго-Восток", "Юго-Запад", "Юго-Восток", "Юго-Запад"},
    }};
    std::array<std::string_view, 7> out{};
    for (const auto& row : kTable)
        if (row[0] == wall1)
            for (int w = 2; w <= 6; ++w)
                out[static_cast<std::size_t>(w)] = row[static_cast<std::size_t>(w - 1)];
    return out;
}

} // namespace brumalo::lists
