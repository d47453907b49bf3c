#pragma once
// Workbooks made for the tests with libxlsxwriter (the library the summary's
// export uses): cells given by row, column and text or number. The library
// writes through the C library, so the workbook is made in the system's temp
// folder under a plain name and its bytes returned. (Used by the tests and
// the schedule benchmark.)

#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace brumalo::test {

struct XlsxCell {
    int row, col;
    std::variant<std::string, double> value;
};

// The bytes of a workbook of one sheet named `sheetName` holding `cells`
// (empty when the library failed). A text beginning "rich:" is written as a
// rich string of two runs, the first bold (the rest split in the middle).
inline std::string makeXlsx(const std::vector<XlsxCell>& cells,
                            const std::string& sheetName = "Лист1") {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string name = "brumalo-test-" + std::to_string(std::random_device{}()) + ".xlsx";
    const std::string file = os::cLibraryPath(folder) +
                             static_cast<char>(std::filesystem::path::preferred_separator) + name;
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book)
        return {};
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (const XlsxCell& c : cells) {
        const auto row = static_cast<lxw_row_t>(c.row);
        const auto col = static_cast<lxw_col_t>(c.col);
        if (const auto* d = std::get_if<double>(&c.value)) {
            worksheet_write_number(sheet, row, col, *d, nullptr);
        } else {
            const std::string& s = std::get<std::string>(c.value);
            if (s.starts_with("rich:")) { // two runs, the first bold
                const std::string text = s.substr(5);
                const std::string a = text.substr(0, text.size() / 2);
                const std::string b = text.substr(text.size() / 2);
                lxw_rich_string_tuple first{bold, const_cast<char*>(a.c_str())};
                lxw_rich_string_tuple second{nullptr, const_cast<char*>(b.c_str())};
                lxw_rich_string_tuple* runs[] = {&first, &second, nullptr};
                worksheet_write_rich_string(sheet, row, col, runs, nullptr);
            } else {
                worksheet_write_string(sheet, row, col, s.c_str(), nullptr);
            }
        }
    }
    std::string bytes;
    if (workbook_close(book) == LXW_NO_ERROR) {
        try {
            const std::vector<unsigned char> read =
                model::readWholeFile(os::utf8Of(folder / name), std::size_t(1) << 30);
            bytes.assign(read.begin(), read.end());
        } catch (const Error&) {
        }
    }
    std::error_code ec;
    std::filesystem::remove(folder / name, ec);
    return bytes;
}

} // namespace brumalo::test
