#pragma once
// What the fuzz targets share: a temporary folder of their own, and the way a
// finding is reported — a line on standard error, then abort(), which
// libFuzzer records together with the input that caused it. A crash, a
// sanitizer report and an exception that escapes the target (std::terminate)
// are findings as well.

#include "calc/result_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace brumalo::fuzz {

[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "\nFINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// A folder of this process under $TMPDIR (or /tmp), removed at a normal exit.
inline const std::string& scratchFolder() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/brumalo-fuzz-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr)
            finding("no temporary folder under " + tmpl);
        return tmpl;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

// A new file each time: rewriting one in place makes some file systems
// flush it to the disk at every close.
inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    ::unlink(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush())
        finding("cannot write " + path);
}

// A result cell as the results view shows it: empty (the row does not apply)
// or a number in a display pattern — digits, at most one point, a minus in
// front; never "inf", "nan" or an exponent.
[[nodiscard]] inline bool shownNumber(std::string_view text) {
    if (text.empty())
        return true;
    std::size_t k = text.front() == '-' ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        return k > from;
    };
    if (!digits())
        return false;
    if (k < text.size() && text[k] == '.') {
        ++k;
        if (!digits())
            return false;
    }
    return k == text.size();
}

// Every value and share cell of the results.
inline void checkCells(const calc::ResultTable& table, std::string_view context) {
    for (int i = 0; i < 2 * calc::kRowCount; ++i)
        if (!shownNumber(table.cell(i)))
            finding(std::string(context) + ": the cell " +
                    std::string(calc::ResultTable::cellName(i)) + " shows \"" + table.cell(i) +
                    "\"");
}

} // namespace brumalo::fuzz
