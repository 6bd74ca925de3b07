#include "pvault/handle_functions.h"

#include <algorithm>

#include "pvault/column_maps.h"
#include "table_cells.h"

namespace pvault {
namespace {

const TableCache& cachedOrEmpty(const SQLHandle& handle, const std::string& table) {
    static const TableCache kEmpty;
    const TableCache* cache = handle.cachedTable(table);
    return cache ? *cache : kEmpty;
}

StrMap cachedPairs(const TableCache& cache, const std::string& keyName, const std::string& valueName) {
    const std::vector<std::string> keys = cellsOfColumn(cache, keyName);
    const std::vector<std::string> values = cellsOfColumn(cache, valueName);
    StrMap pairs;
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) pairs[keys[i]] = values[i];
    return pairs;
}

bool isTextColumn(const std::string& table, const std::string& column) {
    return column == table + "Name" || column.ends_with("Comment") || column.ends_with("all_ParamID");
}

}  // namespace

std::vector<std::string> listTables(SQLHandle* h) {
    return h->isSingle() ? h->tableNames() : h->listTables();
}

std::vector<std::string> listColumns(SQLHandle* h, const std::string& table) {
    return h->isSingle() ? cachedOrEmpty(*h, table).columns : h->listColumns(table);
}

Rows getAllRows(SQLHandle* h, const std::string& table) {
    return h->isSingle() ? cachedOrEmpty(*h, table).rows : h->getAllRows(table);
}

StrMap getPairs(SQLHandle* h, const std::string& table, const std::string& keyName, const std::string& valueName) {
    if (h->isSingle()) return cachedPairs(cachedOrEmpty(*h, table), keyName, valueName);
    return h->getPairs(table, keyName, valueName);
}

StrMap idNameMap(SQLHandle* h, const std::string& table) {
    return getPairs(h, table, keyColumn(table), table + "Name");
}

int execute(SQLHandle* h, const std::string& sql) {
    TableCache dropped;
    return h->fetch(sql, dropped.columns, dropped.rows);
}

void checkColumns(SQLHandle* h, const std::string& table, const StrMap& literals, const StrMap& values, StrMap& types,
                  std::vector<std::string>& absent) {
    if (!types.empty() || !h->db()) return;
    types = h->getColumnTypes(table);
    absent = keysNotIn(types, literals, values);
}

void upsertById(SQLHandle* h, const std::string& table, int id, const StrMap& values, const StrMap& types) {
    if (!h || table.empty() || types.empty() || values.empty()) return;
    StrMap where;
    makeIdWhere(where, table, id);
    h->upsert(table, where, values, types);
}

void selectTextColumnsById(SQLHandle* h, const std::string& table, int id, StrMap& out, const StrMap& types) {
    if (!h || table.empty() || types.empty()) return;
    out.clear();
    for (const auto& [column, type] : types) {
        if (isTextColumn(table, column)) out.try_emplace(column);
    }
    if (out.empty()) return;
    StrMap where;
    makeIdWhere(where, table, id);
    h->selectOne(table, where, out, types);
}

std::string latestDateModified(SQLHandle* h, const std::vector<std::string>& tables) {
    if (!h) return {};
    std::string latest;
    for (const std::string& table : tables) {
        for (const std::string& date : h->getColumn(table, "DateModified")) latest = std::max(latest, date);
    }
    return latest;
}

}  // namespace pvault
