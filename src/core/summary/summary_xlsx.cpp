// The summary as an Excel workbook, through libxlsxwriter.
//
// Sheet "Сводка": row 1 the headings, row 2 the units, then one row a room,
// then the totals row; below it the factor and the system load. Cells hold
// the table's displayed values; the totals are SUM formulas over the rooms'
// cells (their cached values are the table's totals, so a reader that does not
// recompute shows the same), the load per floor area of the totals divides
// the total load by the total area, and the system load multiplies the total
// load by the factor's cell.

#include "summary/summary_export.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"

#include <filesystem>
#include <random>
#include <system_error>
#include <xlsxwriter.h>

namespace brumalo::summary {

namespace {

constexpr std::size_t at(Column c) {
    return static_cast<std::size_t>(c);
}

// A cell's A1 name.
std::string cellName(lxw_row_t row, lxw_col_t col) {
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, row, col);
    return name;
}

double columnWidth(Column c) {
    switch (c) {
    case Column::Label:
        return 28;
    case Column::City:
        return 22;
    case Column::Note:
        return 60;
    case Column::Equipment:
        return 12;
    default:
        return 14;
    }
}

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw FileError("Не удалось сохранить файл «" + path + "»: " + why + ".");
}

// A temporary file of our own in the system's temporary folder (the library
// writes its workbook to a named file), removed when it goes out of scope.
// The library opens its files with the C library's narrow functions, so it is
// given the folder's narrow name (on Windows the user's temporary folder is
// often Cyrillic, which those functions cannot read as UTF-8) and a file name
// of plain letters and digits.
struct TempFile {
    std::filesystem::path path; // as the program names it
    std::string folderForLibrary;
    std::string pathForLibrary;
    explicit TempFile(const std::string& target) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
        if (ec)
            fail(target, "не найдена папка временных файлов");
        folderForLibrary = os::cLibraryPath(folder);
        if (folderForLibrary.empty())
            fail(target, "папка временных файлов недоступна: " + os::utf8Of(folder));
        std::random_device random;
        const std::string name = "brumalo-summary-" + std::to_string(random()) + ".xlsx";
        path = folder / name;
        pathForLibrary =
            folderForLibrary + static_cast<char>(std::filesystem::path::preferred_separator) + name;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};

// Writes the workbook to `file`; returns the library's error (LXW_NO_ERROR).
lxw_error writeWorkbook(const std::string& file, const std::string& tmpdir,
                        const SummaryTable& table, const std::vector<std::size_t>& order) {
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book)
        return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Сводка");

    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    format_set_text_wrap(heading);
    format_set_align(heading, LXW_ALIGN_VERTICAL_TOP);
    lxw_format* units = workbook_add_format(book);
    format_set_italic(units);
    lxw_format* decimals[2] = {workbook_add_format(book), workbook_add_format(book)};
    format_set_num_format(decimals[0], "0");
    format_set_num_format(decimals[1], "0.0");
    lxw_format* totalText = workbook_add_format(book);
    format_set_bold(totalText);
    lxw_format* totalDecimals[2] = {workbook_add_format(book), workbook_add_format(book)};
    for (int d = 0; d < 2; ++d) {
        format_set_bold(totalDecimals[d]);
        format_set_num_format(totalDecimals[d], d == 0 ? "0" : "0.0");
    }
    lxw_format* factorFormat = workbook_add_format(book);
    format_set_num_format(factorFormat, "0.00");

    const std::int16_t us = table.unitSystem();
    for (const ColumnDef& def : columns()) {
        const auto col = static_cast<lxw_col_t>(def.column);
        worksheet_set_column(sheet, col, col, columnWidth(def.column), nullptr);
        worksheet_write_string(sheet, 0, col, std::string(captionOf(def.column)).c_str(), heading);
        const std::string unit(unitOf(def.column, us));
        if (!unit.empty())
            worksheet_write_string(sheet, 1, col, unit.c_str(), units);
    }
    worksheet_freeze_panes(sheet, 2, 1);

    const std::size_t count = order.empty() ? table.rows().size() : order.size();
    const lxw_row_t first = 2;
    for (std::size_t k = 0; k < count; ++k) {
        const Row& row = table.rows()[order.empty() ? k : order[k]];
        const auto r = static_cast<lxw_row_t>(first + k);
        for (const ColumnDef& def : columns()) {
            const auto col = static_cast<lxw_col_t>(def.column);
            if (def.kind == ColumnKind::Text) {
                const std::string text = row.text(def.column);
                // A text the library refuses (longer than a cell holds) fails
                // the export rather than leaving its cell empty.
                if (!text.empty())
                    if (const lxw_error err =
                            worksheet_write_string(sheet, r, col, text.c_str(), nullptr)) {
                        workbook_close(book);
                        return err;
                    }
            } else if (const std::optional<double>& v = row.number(def.column)) {
                worksheet_write_number(sheet, r, col, *v, decimals[def.decimals > 0]);
            }
        }
    }

    const Totals& totals = table.totals();
    const auto t = static_cast<lxw_row_t>(first + count);
    worksheet_write_string(sheet, t, 0, totals.caption().c_str(), totalText);
    for (const ColumnDef& def : columns()) {
        const auto col = static_cast<lxw_col_t>(def.column);
        const std::optional<double>& v = totals.number(def.column);
        lxw_format* format = totalDecimals[def.decimals > 0];
        if (def.summed && count > 0) {
            const std::string formula =
                "=SUM(" + cellName(first, col) + ":" + cellName(t - 1, col) + ")";
            worksheet_write_formula_num(sheet, t, col, formula.c_str(), format, v.value_or(0));
        } else if (def.column == Column::LoadPerArea && v) {
            const std::string formula =
                "=" + cellName(t, static_cast<lxw_col_t>(Column::CoolingLoad)) + "/" +
                cellName(t, static_cast<lxw_col_t>(Column::FloorArea));
            worksheet_write_formula_num(sheet, t, col, formula.c_str(), format, *v);
        }
    }

    const lxw_row_t factorRow = t + 2;
    worksheet_write_string(sheet, factorRow, 0, std::string(kFactorCaption).c_str(), totalText);
    if (totals.factor)
        worksheet_write_number(sheet, factorRow, 1, *totals.factor, factorFormat);
    else
        worksheet_write_string(sheet, factorRow, 1, std::string(kNoFactor).c_str(), nullptr);
    worksheet_write_string(sheet, factorRow + 1, 0,
                           systemLoadHeading(table, FactorInCaption::None).c_str(), totalText);
    if (totals.factor && totals.number(Column::CoolingLoad)) {
        const std::string formula = "=" + cellName(factorRow, 1) + "*" +
                                    cellName(t, static_cast<lxw_col_t>(Column::CoolingLoad));
        worksheet_write_formula_num(sheet, factorRow + 1, 1, formula.c_str(), totalDecimals[1],
                                    totals.systemLoad.value_or(0));
    } else {
        worksheet_write_string(sheet, factorRow + 1, 1, std::string(kNoSystemLoad).c_str(),
                               nullptr);
    }
    return workbook_close(book);
}

} // namespace

void writeSummaryXlsx(const std::string& path, const SummaryTable& table,
                      const std::vector<std::size_t>& order) {
    TempFile temp(path);
    {
        // The library prints numbers with the C library's printf: in the
        // "C" locale's form, whatever the program's.
        const os::CNumbersScope cNumbers;
        const lxw_error err =
            writeWorkbook(temp.pathForLibrary, temp.folderForLibrary, table, order);
        if (err != LXW_NO_ERROR)
            fail(path, std::string("ошибка записи книги Excel (") + lxw_strerror(err) + ")");
    }
    const std::vector<unsigned char> bytes =
        model::readWholeFile(os::utf8Of(temp.path), std::size_t(1) << 30);
    model::writeWholeFile(path, bytes);
}

} // namespace brumalo::summary
