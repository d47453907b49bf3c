/*
 * Opens a print database, keeps a cursor on the first record of "totals" and reads or writes its
 * columns in the order of calc::totalsColumns(). Every database step runs inside described, so a
 * SQLite failure leaves as DataError.
 */
#include "project/print_record.h"

#include "calc/result_table.h"
#include "model/errors.h"
#include "refdb/ref_table.h"

namespace brumalo::project {

namespace {

// Runs `step`, turning SQLite's failures (whose own text is English) into
// ours, which say in Russian what they mean.
template <class Step> auto described(Step step) {
    // Only SQLite::Exception is translated; any other exception passes through unchanged, and the
    // step's own result is returned as is.
    try {
        return step();
    } catch (const SQLite::Exception& e) {
        throw DataError(refdb::describeDatabaseError(e));
    }
}

} // namespace

PrintRecord::PrintRecord(const std::string& path) {
    // The database is opened before the cursor is made on it, since the cursor is built from
    // *m_db.
    described([&] {
        m_db = refdb::openDatabase(path);
        m_cursor = std::make_unique<refdb::TableCursor>(*m_db, "totals");
        m_cursor->moveFirst();
    });
}

TotalsTexts PrintRecord::read() {
    const auto columns = calc::totalsColumns();
    const std::vector<refdb::Value> values = described([&] { return m_cursor->read(columns); });
    TotalsTexts out;
    // A NULL column reads as an empty text rather than as a failure.
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = values[k].type == refdb::Value::Type::Null ? std::string()
                                                            : refdb::toText(values[k], "totals");
    return out;
}

void PrintRecord::write(const TotalsTexts& texts) {
    const auto columns = calc::totalsColumns();
    described([&] { m_cursor->update(columns, texts); });
}

TotalsTexts readPrintRecord(const std::string& path) {
    // The temporary record, and with it the database, is closed when this statement ends.
    return PrintRecord(path).read();
}

} // namespace brumalo::project
