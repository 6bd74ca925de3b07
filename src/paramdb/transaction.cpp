#include "transaction.h"

#include <sqlite3.h>

#include "pvault/handle_functions.h"

namespace pvault {

// IMMEDIATE waits for other writers. A transaction that has read first fails at once when it meets one.
Transaction::Transaction(SQLHandle& handle)
    : m_handle(handle),
      m_nested(sqlite3_get_autocommit(handle.db()) == 0),
      m_open(execute(&handle, m_nested ? "SAVEPOINT pvault" : "BEGIN IMMEDIATE") == SQLITE_OK) {}

Transaction::~Transaction() {
    if (!m_open) return;
    // Not through the handle: this fails when SQLite has rolled back by itself, and would replace the recorded cause.
    sqlite3_exec(m_handle.db(), m_nested ? "ROLLBACK TO pvault; RELEASE pvault" : "ROLLBACK", nullptr, nullptr,
                 nullptr);
}

bool Transaction::commit() {
    m_open = execute(&m_handle, m_nested ? "RELEASE pvault" : "COMMIT") != SQLITE_OK;
    return !m_open;
}

}  // namespace pvault
