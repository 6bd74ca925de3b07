// Single mode: filling the cache and searching it.
#include "pvault/sql_handle.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "pvault/column_maps.h"
#include "pvault/text.h"
#include "sql_text.h"

namespace pvault {
namespace {

bool hasDbPrefix(const std::string& name) {
    return name.starts_with("db_");
}

bool isParamMap(const std::string& table) {
    return table.ends_with("_ParamMap");
}

int intAt(const Row& row, int position) {
    int value = 0;
    stringToInt(row.at(position), value);
    return value;
}

// From the first "db_" column to the last, with whatever lies between them.
std::optional<paramMapCompare> spanOfDbColumns(const std::vector<std::string>& columns) {
    const auto first = std::find_if(columns.begin(), columns.end(), hasDbPrefix);
    if (first == columns.end()) return std::nullopt;
    const auto last = std::find_if(columns.rbegin(), columns.rend(), hasDbPrefix).base() - 1;
    return paramMapCompare{static_cast<int>(first - columns.begin()), static_cast<int>(last - columns.begin())};
}

// Stable, so that a search among equivalent rows finds the one cached first.
std::vector<const Row*> sortedRows(const Rows& rows, const RowCompare& less) {
    std::vector<const Row*> sorted;
    sorted.reserve(rows.size());
    for (const Row& row : rows) sorted.push_back(&row);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row* a, const Row* b) { return less(*a, *b); });
    return sorted;
}

const Row* findEquivalent(const std::vector<const Row*>& sorted, const Row& probe, const RowCompare& less) {
    const auto found =
        std::partition_point(sorted.begin(), sorted.end(), [&](const Row* row) { return less(*row, probe); });
    return found == sorted.end() || less(probe, **found) ? nullptr : *found;
}

template <typename Value>
const Value* lookUp(const std::map<std::string, Value>& map, const std::string& key) {
    const auto entry = map.find(key);
    return entry == map.end() ? nullptr : &entry->second;
}

}  // namespace

bool paramMapCompare::operator()(const Row& a, const Row& b) const {
    for (int position = first; position <= last; ++position) {
        const int left = intAt(a, position);
        const int right = intAt(b, position);
        if (left != right) return left < right;
    }
    return false;
}

void SQLHandle::initSingle() {
    if (!m_isSingle) return;
    m_tables = listTables();
    for (const std::string& table : m_tables) {
        if (hasDbPrefix(table) || isParamMap(table) || table.ends_with("_ParamMapCreator")) cacheTable(table);
    }
    closeDB();
}

void SQLHandle::cacheTable(const std::string& table) {
    TableCache& cache = m_cache[table];
    if (query(sql_text::select(table, {}), cache.columns, cache.rows) != SQLITE_OK) cache = {};

    if (isParamMap(table)) {
        if (const auto compare = spanOfDbColumns(cache.columns)) m_cmpFuncs[table] = *compare;
    }
    if (hasDbPrefix(table) || isParamMap(table)) {
        for (size_t i = 0; i < cache.columns.size(); ++i) m_colIndex[table][cache.columns[i]] = static_cast<int>(i);
    }
    if (const RowCompare* less = searchOrder(table)) m_sortedRows[table] = sortedRows(cache.rows, *less);
}

// Null for a table that cannot be searched.
const RowCompare* SQLHandle::searchOrder(const std::string& table) const {
    if (!m_colIndex.contains(table)) return nullptr;
    return hasDbPrefix(table) ? &m_cmpFunc : lookUp(m_cmpFuncs, table);
}

const TableCache* SQLHandle::cachedTable(const std::string& table) const {
    return lookUp(m_cache, table);
}

int SQLHandle::cachedQuery(const std::string& sql, std::vector<std::string>& columns, Rows& rows) const {
    constexpr std::string_view kSelectAll = "SELECT * FROM ";
    const TableCache* cache = sql.starts_with(kSelectAll) ? cachedTable(sql.substr(kSelectAll.size())) : nullptr;
    if (!cache) return SQLITE_ERROR;
    columns = cache->columns;
    rows = cache->rows;
    return SQLITE_OK;
}

const Row* SQLHandle::findCachedRow(const std::string& table, const StrMap& where) const {
    const RowCompare* less = searchOrder(table);
    if (!less) return nullptr;

    Row probe(m_cache.at(table).columns.size());
    if (hasDbPrefix(table)) {
        const std::string* id = lookUp(where, keyColumn(table));
        if (!id) return nullptr;
        probe[0] = *id;
    } else {
        for (const auto& [column, value] : where) {
            if (const int* position = lookUp(m_colIndex.at(table), column)) probe[*position] = value;
        }
    }
    return findEquivalent(m_sortedRows.at(table), probe, *less);
}

int SQLHandle::cachedSelectOne(const std::string& table, const StrMap& where, StrMap& out) const {
    const Row* row = findCachedRow(table, where);
    if (!row) return SQLITE_ERROR;
    for (auto& [column, value] : out) {
        if (const int* position = lookUp(m_colIndex.at(table), column)) value = (*row)[*position];
    }
    return SQLITE_OK;
}

}  // namespace pvault
