#include "refdb/collation.h"

#include "model/text.h"

#include <cstdint>
#include <string>

namespace brumalo::refdb {

namespace {

struct Key {
    int cls;         // 0 punctuation, 1 digit, 2 Cyrillic, 3 Latin, 4 other
    std::uint32_t w; // weight within the class
    int upper;       // 1 for a capital letter (the tie-breaker)
    auto operator<=>(const Key&) const = default;
};

Key keyOf(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return {1, static_cast<std::uint32_t>(c - U'0'), 0};
    if (c >= U'a' && c <= U'z')
        return {3, static_cast<std::uint32_t>(c - U'a'), 0};
    if (c >= U'A' && c <= U'Z')
        return {3, static_cast<std::uint32_t>(c - U'A'), 1};
    int upper = 0;
    if (c >= 0x0410 && c <= 0x042F) { // А..Я
        c += 0x20;
        upper = 1;
    } else if (c >= 0x0400 && c <= 0x040F) { // Ё and the other capitals
        c += 0x50;
        upper = 1;
    }
    if (c == 0x0451) // ё: between е and ж
        return {2, (0x0435 - 0x0430) * 2 + 1, upper};
    if (c >= 0x0430 && c <= 0x044F)
        return {2, (c - 0x0430) * 2, upper};
    if (c >= 0x0450 && c <= 0x04FF)
        return {2, 100 + (c - 0x0450), upper};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F))
        return {0, c, 0};
    return {4, c, 0};
}

} // namespace

bool nameLess(std::string_view a, std::string_view b) {
    const std::u32string ca = model::decodeUtf8(a);
    const std::u32string cb = model::decodeUtf8(b);
    // Primary: letters without regard to case.
    const std::size_t n = std::min(ca.size(), cb.size());
    for (std::size_t k = 0; k < n; ++k) {
        const Key ka = keyOf(ca[k]), kb = keyOf(cb[k]);
        if (ka.cls != kb.cls)
            return ka.cls < kb.cls;
        if (ka.w != kb.w)
            return ka.w < kb.w;
    }
    if (ca.size() != cb.size())
        return ca.size() < cb.size();
    // Secondary: lowercase first; last: the bytes.
    for (std::size_t k = 0; k < n; ++k) {
        const int ua = keyOf(ca[k]).upper, ub = keyOf(cb[k]).upper;
        if (ua != ub)
            return ua < ub;
    }
    return a < b;
}

} // namespace brumalo::refdb
