// One connection to a parameter database file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pvault/types.h"

struct sqlite3;

namespace pvault {

// Orders rows by the cells first..last (inclusive), each read as an int.
struct paramMapCompare {
    int first = 0;
    int last = 0;

    bool operator()(const Row& a, const Row& b) const;
};

// Functions that return int give an SQLite result code, 0 for success. A failure is also recorded in the handle,
// and stays there until the next failure or clearError. Without a connection they return 1 (the others an empty
// result) and record nothing.
//
// A handle is for one thread at a time. The exception is a single-mode handle: it caches the parameter tables,
// closes its connection and never changes again, so any number of threads may read through it.
class SQLHandle {
  public:
    // Creates the file when it is missing. A failure to open it is left in errorCode.
    SQLHandle(std::string path, bool single);
    SQLHandle(const SQLHandle&) = delete;
    SQLHandle& operator=(const SQLHandle&) = delete;

    void closeDB();
    sqlite3* db() const { return m_db.get(); }
    std::string dbPath() const;
    bool isSingle() const { return m_isSingle; }

    // Moves to a copy of the database in memory, or copies that back over the file. A failure changes nothing.
    int switchMemory(bool toMemory);
    bool isInMemory() const { return m_inMemory; }

    int errorCode() const { return m_errCode; }
    std::string errorMessage() const;
    void clearError();
    int recordError(int code, std::string message);  // returns `code`

    int userValue() const { return m_userValue; }
    void setUserValue(int value) { m_userValue = value; }

    // Runs the first statement of `sql`. When it fails midway, `rows` holds what was read until then.
    int query(const std::string& sql, std::vector<std::string>& columns, Rows& rows);
    Rows queryRows(const std::string& sql, std::vector<std::string>& columns);

    // Fills the keys of `out` from the first matching row; no match is a success that leaves `out` alone.
    // With `types` empty, keys that are no columns are skipped; otherwise they are an error.
    int selectOne(const std::string& table, const StrMap& where, StrMap& out, const StrMap& types);

    // A value whose type is exactly "BLOB" is stored whole; any other value, a literal too, ends at its first zero
    // byte. A value without an entry in `types` throws std::out_of_range and nothing is written.
    int insert(const std::string& table, const StrMap& literals, const StrMap& values, const StrMap& types);
    int update(const std::string& table, const StrMap& where, const StrMap& values, const StrMap& types);

    // Updates the first matching row, or inserts a row made of `where` and `values`.
    int upsert(const std::string& table, const StrMap& where, const StrMap& values, const StrMap& types);

    // Like update, it refuses an empty `where`.
    int deleteRows(const std::string& table, const StrMap& where);

    // The key column comes first and is not listed in `columns`.
    int createTable(const std::string& table, const std::vector<ColumnDef>& columns);
    int createIndex(const std::string& index, const std::string& table, const std::vector<std::string>& columns,
                    bool unique);

    std::vector<std::string> listTables();
    std::vector<std::string> listColumns(const std::string& table);
    StrMap getColumnTypes(const std::string& table);

    // These three are ordered by the key column.
    std::vector<int> listIds(const std::string& table);
    std::vector<std::string> getColumn(const std::string& table, const std::string& column);
    Rows getAllRows(const std::string& table);

    Row getRowById(const std::string& table, int id);
    StrMap getPairs(const std::string& table, const std::string& keyName, const std::string& valueName);

    // cachedQuery and cachedSelectOne in single mode, query and selectOne otherwise.
    int fetch(const std::string& sql, std::vector<std::string>& columns, Rows& rows);
    int fetchOne(const std::string& table, const StrMap& where, StrMap& out, const StrMap& types);

    // Answers only "SELECT * FROM " followed by the bare name of a cached table, and returns 1 for anything else.
    int cachedQuery(const std::string& sql, std::vector<std::string>& columns, Rows& rows) const;

    // Looks a "db_" table up by its id and a "_ParamMap" table by its "db_" columns. No match returns 1.
    int cachedSelectOne(const std::string& table, const StrMap& where, StrMap& out) const;

    // Single mode: the name of every table in the file, and a table's cache entry or null.
    const std::vector<std::string>& tableNames() const { return m_tables; }
    const TableCache* cachedTable(const std::string& table) const;

  private:
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;

    int record(int code);
    int refuse(std::string reason);

    int readRows(const std::string& sql, const StrMap& where, std::vector<std::string>& columns, Rows& rows);
    int readOneRow(const std::string& sql, const StrMap& where, StrMap& out);
    int bindAndStep(const StrMap& leading, const StrMap& values, const StrMap& types, const StrMap& trailing,
                    const std::string& sql);
    Rows selectRows(const std::string& sql, const StrMap& where = {});

    void initSingle();
    void cacheTable(const std::string& table);
    const RowCompare* searchOrder(const std::string& table) const;
    const Row* findCachedRow(const std::string& table, const StrMap& where) const;

    std::string m_dbPath;
    bool m_isSingle;
    Connection m_db;
    int m_errCode = 0;
    std::string m_errMsg;
    int m_userValue = 0;
    bool m_inMemory = false;

    std::vector<std::string> m_tables;
    std::map<std::string, TableCache> m_cache;
    RowCompare m_cmpFunc;
    std::map<std::string, RowCompare> m_cmpFuncs;
    std::map<std::string, std::map<std::string, int>> m_colIndex;
    std::map<std::string, std::vector<const Row*>> m_sortedRows;  // the rows of m_cache, in searchOrder
};

}  // namespace pvault
