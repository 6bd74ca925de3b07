// The connection and the error record.
#include "pvault/sql_handle.h"

#include <sqlite3.h>

namespace pvault {
namespace {

constexpr int kBusyTimeoutMs = 10000;

std::string messageOf(sqlite3* connection) {
    const char* message = sqlite3_errmsg(connection);
    return message ? message : "";
}

int copyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_errcode(to);
    // Only the step can say that all pages were copied: finishing an incomplete backup is no error to SQLite.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped == SQLITE_DONE) return finished;
    return stepped == SQLITE_OK ? SQLITE_ERROR : stepped;
}

}  // namespace

void SQLHandle::CloseConnection::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

SQLHandle::SQLHandle(std::string path, bool single)
    : m_dbPath(std::move(path)), m_isSingle(single), m_cmpFunc(paramMapCompare{.first = 0, .last = 0}) {
    const auto recordFirst = [this](int code) {
        if (m_errCode == SQLITE_OK) record(code);
    };
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open(m_dbPath.c_str(), &connection);
    m_db.reset(connection);  // even a failed open gives a connection, unless memory ran out
    recordFirst(opened);
    if (m_db) {
        recordFirst(sqlite3_busy_timeout(db(), kBusyTimeoutMs));
        recordFirst(sqlite3_extended_result_codes(db(), 1));
    }
    initSingle();
}

void SQLHandle::closeDB() {
    if (m_db) m_db.reset();  // no write to a closed handle, which threads may share
}

std::string SQLHandle::dbPath() const {
    return m_dbPath.empty() ? "DBPathNotSet" : m_dbPath;
}

int SQLHandle::switchMemory(bool toMemory) {
    if (!m_db) return SQLITE_ERROR;
    if (m_inMemory == toMemory) return SQLITE_OK;

    sqlite3* connection = nullptr;
    int code = sqlite3_open(toMemory ? ":memory:" : m_dbPath.c_str(), &connection);
    Connection next(connection);
    if (code == SQLITE_OK) code = copyDatabase(db(), next.get());
    if (code != SQLITE_OK) return recordError(code, messageOf(next.get()));

    m_db = std::move(next);
    m_inMemory = toMemory;
    return SQLITE_OK;
}

std::string SQLHandle::errorMessage() const {
    return m_errMsg.empty() ? "ErrorMessageNotSet" : m_errMsg;
}

void SQLHandle::clearError() {
    m_errCode = SQLITE_OK;
    m_errMsg.clear();
}

int SQLHandle::recordError(int code, std::string message) {
    m_errCode = code;
    m_errMsg = std::move(message);
    return code;
}

// Passes a result code through, and records it with the connection's message if it is a failure.
int SQLHandle::record(int code) {
    return code == SQLITE_OK ? code : recordError(code, messageOf(db()));
}

// Fails a statement before SQLite sees it. A closed handle records nothing, here as everywhere.
int SQLHandle::refuse(std::string reason) {
    return m_db ? recordError(SQLITE_ERROR, std::move(reason)) : SQLITE_ERROR;
}

}  // namespace pvault
