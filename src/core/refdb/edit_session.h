#pragma once
// EditSession: what a reference editor holds while it is open — its own
// connection to the database file, a cursor over its table and one
// transaction from opening to closing. Nothing the editor writes reaches the
// file for good before commit(); rollback() (or destroying the session
// without a commit) leaves the file as it was at opening. The table sources
// of the views have connections of their own and see the changes only after
// the commit, when they load again.
//
// A file that this user cannot write (or whose folder cannot take SQLite's
// journal beside it) is opened read-only: the cursor moves and reads, every
// write fails, and there is no transaction.

#include "refdb/schema.h"
#include "refdb/table_cursor.h"

#include <SQLiteCpp/Database.h>
#include <memory>
#include <string>

namespace brumalo::refdb {

class EditSession {
public:
    // Opens the table of `schema` in the database file `path` on all rows,
    // at the first. Throws DataError (a missing file, a broken database).
    EditSession(const std::string& path, const TableSchema& schema);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    [[nodiscard]] bool readOnly() const { return m_readOnly; }
    [[nodiscard]] TableCursor& cursor() { return *m_cursor; }
    // Whether the transaction is still open.
    [[nodiscard]] bool inTransaction() const;

    // End the transaction. Throw DataError; a commit that fails may leave the
    // transaction open (the file busy) or rolled back (inTransaction tells).
    void commit();
    void rollback();

private:
    void end(const char* statement); // COMMIT or ROLLBACK, when in a transaction
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<TableCursor> m_cursor;
    bool m_readOnly = false;
};

// Whether this user may write the file and create files in its folder.
[[nodiscard]] bool databaseWritable(const std::string& path);

} // namespace brumalo::refdb
