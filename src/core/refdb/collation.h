#pragma once
// The alphabetical order of the picklists: Russian alphabet order with "ё"
// right after "е", letters compared without regard to case; punctuation and
// blanks first, then digits, Cyrillic, Latin, anything else. Equal names in
// that order fall back to lowercase before uppercase, then to their bytes, so
// the order is total and stable.

#include <string_view>

namespace brumalo::refdb {

[[nodiscard]] bool nameLess(std::string_view a, std::string_view b);

} // namespace brumalo::refdb
