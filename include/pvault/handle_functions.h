// What callers do with a handle pointer. It must not be null unless a comment says so.
#pragma once

#include <string>
#include <vector>

#include "pvault/sql_handle.h"

namespace pvault {

// A single-mode handle answers these from its cache, where the members of the same name would find nothing.
std::vector<std::string> listTables(SQLHandle* h);
std::vector<std::string> listColumns(SQLHandle* h, const std::string& table);
Rows getAllRows(SQLHandle* h, const std::string& table);
StrMap getPairs(SQLHandle* h, const std::string& table, const std::string& keyName, const std::string& valueName);

// The key column mapped to the column table + "Name".
StrMap idNameMap(SQLHandle* h, const std::string& table);

// Runs a statement and drops its rows.
int execute(SQLHandle* h, const std::string& sql);

// Unless `types` is filled already: fills it, and lists in `absent` the keys to be written that are no columns.
void checkColumns(SQLHandle* h, const std::string& table, const StrMap& literals, const StrMap& values, StrMap& types,
                  std::vector<std::string>& absent);

// The next three accept a null handle.

void upsertById(SQLHandle* h, const std::string& table, int id, const StrMap& values, const StrMap& types);

// Replaces `out` with a row's name, comment and id-list columns. Never reads the cache.
void selectTextColumnsById(SQLHandle* h, const std::string& table, int id, StrMap& out, const StrMap& types);

// The greatest "DateModified" text of the tables. Never reads the cache.
std::string latestDateModified(SQLHandle* h, const std::vector<std::string>& tables);

// The rest do what the member of the same name does.

inline std::vector<int> listIds(SQLHandle* h, const std::string& table) {
    return h->listIds(table);
}
inline StrMap getColumnTypes(SQLHandle* h, const std::string& table) {
    return h->getColumnTypes(table);
}
inline Row getRowById(SQLHandle* h, const std::string& table, int id) {
    return h->getRowById(table, id);
}
inline std::vector<std::string> getColumn(SQLHandle* h, const std::string& table, const std::string& column) {
    return h->getColumn(table, column);
}
inline int insert(SQLHandle* h, const std::string& table, const StrMap& literals, const StrMap& values,
                  const StrMap& types) {
    return h->insert(table, literals, values, types);
}
inline int update(SQLHandle* h, const std::string& table, const StrMap& where, const StrMap& values,
                  const StrMap& types) {
    return h->update(table, where, values, types);
}
inline int upsert(SQLHandle* h, const std::string& table, const StrMap& where, const StrMap& values,
                  const StrMap& types) {
    return h->upsert(table, where, values, types);
}
inline int deleteRows(SQLHandle* h, const std::string& table, const StrMap& where) {
    return h->deleteRows(table, where);
}
inline int createTable(SQLHandle* h, const std::string& table, const std::vector<ColumnDef>& columns) {
    return h->createTable(table, columns);
}
inline int createIndex(SQLHandle* h, const std::string& index, const std::string& table,
                       const std::vector<std::string>& columns, bool unique) {
    return h->createIndex(index, table, columns, unique);
}
inline int switchMemory(SQLHandle* h, int flag) {
    return h->switchMemory((flag & 1) != 0);
}
inline void closeDB(SQLHandle* h) {
    h->closeDB();
}
inline int errorCode(const SQLHandle* h) {
    return h->errorCode();
}
inline std::string errorMessage(const SQLHandle* h) {
    return h->errorMessage();
}
inline void clearError(SQLHandle* h) {
    h->clearError();
}
inline int userValue(const SQLHandle* h) {
    return h->userValue();
}
inline void setUserValue(SQLHandle* h, int value) {
    h->setUserValue(value);
}
inline sqlite3* db(const SQLHandle* h) {
    return h->db();
}
inline std::string dbPath(const SQLHandle* h) {
    return h->dbPath();
}
inline bool isInMemory(const SQLHandle* h) {
    return h->isInMemory();
}

}  // namespace pvault
