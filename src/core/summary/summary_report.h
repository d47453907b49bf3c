#pragma once
// What a printed summary shows, as one plain value: the summary's file, the
// unit system, the rooms in the order the window shows them and the totals.
// A copy of the table's rows, so the value stays whole while the window
// updates a row (a file changed on disk) during the preview.

#include "summary/summary_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brumalo::summary {

struct SummaryReport {
    // The summary file's full path, or "" for a summary not saved yet.
    std::string fileName;
    std::int16_t unitSystem = 0;
    std::vector<Row> rows; // in the order shown
    Totals totals;
};

// The value for `table` with its rows in `order` (all rows in the table's
// order when empty).
[[nodiscard]] inline SummaryReport makeSummaryReport(const SummaryTable& table,
                                                     const std::vector<std::size_t>& order,
                                                     std::string fileName) {
    SummaryReport report;
    report.fileName = std::move(fileName);
    report.unitSystem = table.unitSystem();
    if (order.empty())
        report.rows = table.rows();
    else
        for (const std::size_t k : order)
            report.rows.push_back(table.rows().at(k));
    report.totals = table.totals();
    return report;
}

} // namespace brumalo::summary
