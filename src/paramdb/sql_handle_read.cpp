// The statements that read.
#include "pvault/sql_handle.h"

#include "pvault/column_maps.h"
#include "pvault/containers.h"
#include "sql_text.h"
#include "statement.h"
#include "table_cells.h"

namespace pvault {

int SQLHandle::readRows(const std::string& sql, const StrMap& where, std::vector<std::string>& columns, Rows& rows) {
    if (!m_db) return SQLITE_ERROR;
    Statement statement(db(), sql);
    statement.bindTexts(where);
    rows.clear();
    while (statement.step()) rows.push_back(statement.row());
    columns = statement.columnNames();  // after stepping, which prepares again if the schema has changed
    return record(statement.status());
}

int SQLHandle::readOneRow(const std::string& sql, const StrMap& where, StrMap& out) {
    std::vector<std::string> columns;
    Rows rows;
    const int code = readRows(sql + " LIMIT 1", where, columns, rows);
    if (code != SQLITE_OK || rows.empty()) return code;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (const auto wanted = out.find(columns[i]); wanted != out.end()) wanted->second = std::move(rows[0][i]);
    }
    return SQLITE_OK;
}

Rows SQLHandle::selectRows(const std::string& sql, const StrMap& where) {
    std::vector<std::string> columns;
    Rows rows;
    readRows(sql, where, columns, rows);
    return rows;
}

int SQLHandle::query(const std::string& sql, std::vector<std::string>& columns, Rows& rows) {
    return readRows(sql, {}, columns, rows);
}

Rows SQLHandle::queryRows(const std::string& sql, std::vector<std::string>& columns) {
    Rows rows;
    query(sql, columns, rows);
    return rows;
}

int SQLHandle::selectOne(const std::string& table, const StrMap& where, StrMap& out, const StrMap& types) {
    if (types.empty()) return readOneRow(sql_text::select(table, {}, where), where, out);
    if (out.empty()) return refuse("no column to select");
    return readOneRow(sql_text::select(table, sql_text::keysOf(out), where), where, out);
}

int SQLHandle::fetch(const std::string& sql, std::vector<std::string>& columns, Rows& rows) {
    return m_isSingle ? cachedQuery(sql, columns, rows) : query(sql, columns, rows);
}

int SQLHandle::fetchOne(const std::string& table, const StrMap& where, StrMap& out, const StrMap& types) {
    return m_isSingle ? cachedSelectOne(table, where, out) : selectOne(table, where, out, types);
}

std::vector<std::string> SQLHandle::listTables() {
    TableCache result;
    if (query(R"(SELECT name FROM sqlite_master WHERE type="table";)", result.columns, result.rows) != SQLITE_OK) {
        return {};
    }
    return firstCells(result.rows);
}

std::vector<std::string> SQLHandle::listColumns(const std::string& table) {
    TableCache info;
    if (query(sql_text::tableInfo(table), info.columns, info.rows) != SQLITE_OK) return {};
    return cellsOfColumn(info, "name");
}

StrMap SQLHandle::getColumnTypes(const std::string& table) {
    TableCache info;
    if (fetch(sql_text::tableInfo(table), info.columns, info.rows) != SQLITE_OK) return {};
    StrMap types;
    zipToMap(cellsOfColumn(info, "name"), cellsOfColumn(info, "type"), types);
    return types;
}

std::vector<int> SQLHandle::listIds(const std::string& table) {
    if (!m_db) return {};
    Statement statement(db(), sql_text::selectInKeyOrder(table, {keyColumn(table)}));
    std::vector<int> ids;
    while (statement.step()) ids.push_back(statement.intCell(0));
    record(statement.status());
    return ids;
}

std::vector<std::string> SQLHandle::getColumn(const std::string& table, const std::string& column) {
    return firstCells(selectRows(sql_text::selectInKeyOrder(table, {column})));
}

Rows SQLHandle::getAllRows(const std::string& table) {
    return selectRows(sql_text::selectInKeyOrder(table, {}));
}

Row SQLHandle::getRowById(const std::string& table, int id) {
    StrMap where;
    makeIdWhere(where, table, id);
    Rows rows = selectRows(sql_text::select(table, {}, where), where);
    return rows.empty() ? Row() : std::move(rows.front());
}

StrMap SQLHandle::getPairs(const std::string& table, const std::string& keyName, const std::string& valueName) {
    return rowsToPairMap(selectRows(sql_text::select(table, {keyName, valueName})));
}

}  // namespace pvault
