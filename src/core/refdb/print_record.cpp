/*
 * Keeps a cursor on the first row of the totals table and reads or writes that row's
 * calc::totalsColumns as texts; readPrintRecord opens one only for a single read.
 */
#include "refdb/print_record.h"

#include "calc/result_table.h"
#include "refdb/ref_table.h"

namespace brumalo::refdb {

PrintRecord::PrintRecord(const std::string& path) : m_db(openDatabase(path)) {
    m_cursor = std::make_unique<TableCursor>(*m_db, "totals");
    m_cursor->moveFirst();
}

TotalsTexts PrintRecord::read() {
    const auto columns = calc::totalsColumns();
    const std::vector<Value> values = m_cursor->read(columns);
    TotalsTexts out;
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = values[k].type == Value::Type::Null ? std::string() : toText(values[k], "totals");
    return out;
}

void PrintRecord::write(const TotalsTexts& texts) {
    const auto columns = calc::totalsColumns();
    m_cursor->update(columns, texts);
}

TotalsTexts readPrintRecord(const std::string& path) {
    return PrintRecord(path).read();
}

} // namespace brumalo::refdb
