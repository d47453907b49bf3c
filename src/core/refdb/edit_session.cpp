/*
 * Opens one connection per editor on an existing database file. It opens read-only when the file
 * or its folder cannot be written, and otherwise holds a single BEGIN transaction that commit or
 * rollback ends through end(). The destructor rolls back whatever is still open. inTransaction
 * reads SQLite's autocommit flag rather than a stored flag, so a transaction that SQLite itself
 * ended counts as closed.
 */
#include "refdb/edit_session.h"

#include "model/errors.h"
#include "os/os.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace brumalo::refdb {

bool databaseWritable(const std::string& path) {
    // The effective user decides, as it does when SQLite opens the file.
    const std::filesystem::path file = os::pathFromUtf8(path);
    std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, so the current folder is checked, since that is
    // where the journal would go.
    if (folder.empty())
        folder = ".";
    return os::writable(file) && os::writable(folder);
}

EditSession::EditSession(const std::string& path, const TableSchema& schema) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(os::pathFromUtf8(path), ec))
        throw DataError("Файл базы данных не найден.");
    try {
        m_readOnly = !databaseWritable(path);
        m_db = std::make_unique<SQLite::Database>(path, m_readOnly ? SQLite::OPEN_READONLY
                                                                   : SQLite::OPEN_READWRITE);
        m_db->setBusyTimeout(2000);
        // SQLite itself may fall back to reading only.
        m_readOnly = m_readOnly || sqlite3_db_readonly(m_db->getHandle(), "main") == 1;
        if (!m_readOnly)
            m_db->exec("BEGIN");
        m_cursor = std::make_unique<TableCursor>(*m_db, std::string(schema.table));
    } catch (const SQLite::Exception& e) {
        // The cursor is reset before the connection it reads through.
        m_cursor.reset();
        m_db.reset(); // closing the connection ends a transaction begun
        throw DataError(describeDatabaseError(e));
    }
}

EditSession::~EditSession() {
    if (inTransaction()) {
        try {
            rollback();
        } catch (const std::exception&) {
            // Closing the connection below rolls back what is left.
        }
    }
    m_cursor.reset();
}

bool EditSession::inTransaction() const {
    // An autocommit flag of 0 means a transaction is open; in read-only mode BEGIN was never run,
    // so the answer is false without asking.
    return m_db && !m_readOnly && sqlite3_get_autocommit(m_db->getHandle()) == 0;
}

void EditSession::commit() {
    end("COMMIT");
}

void EditSession::rollback() {
    end("ROLLBACK");
}

void EditSession::end(const char* statement) {
    if (!inTransaction())
        return;
    try {
        m_db->exec(statement);
    } catch (const SQLite::Exception& e) {
        throw DataError(describeDatabaseError(e));
    }
}

} // namespace brumalo::refdb
