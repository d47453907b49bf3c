#pragma once
// The output writers the commands share: text padded into columns, and JSON
// strings written directly into a line.

#include <cstddef>
#include <string>
#include <string_view>

namespace brumalo::cli {

// `text` padded with spaces to `width` characters (left or right aligned).
[[nodiscard]] std::string pad(std::string_view text, std::size_t width, bool right);

// Appends `text` as a JSON string, escaped as nlohmann::json writes it.
void appendJsonString(std::string& out, std::string_view text);

} // namespace brumalo::cli
