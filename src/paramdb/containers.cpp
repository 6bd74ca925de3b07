#include "pvault/containers.h"

#include <algorithm>

namespace pvault {

Rows mapToPairRows(const StrMap& map) {
    Rows rows;
    for (const auto& [key, value] : map) rows.push_back({key, value});
    return rows;
}

StrMap rowsToPairMap(const Rows& rows) {
    StrMap map;
    for (const Row& row : rows) {
        if (row.size() >= 2) map[row[0]] = row[1];
    }
    return map;
}

void splitMap(const StrMap& map, std::vector<std::string>& keys, std::vector<std::string>& values) {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : map) {
        keys.push_back(key);
        values.push_back(value);
    }
}

void zipToMap(const std::vector<std::string>& keys, const std::vector<std::string>& values, StrMap& out) {
    out.clear();
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) out.emplace(keys[i], values[i]);
}

void mapToTwoRows(const StrMap& map, Rows& rows) {
    rows.resize(2);
    splitMap(map, rows[0], rows[1]);
}

void twoRowsToMap(const Rows& rows, StrMap& out) {
    if (rows.size() < 2 || rows[0].size() != rows[1].size()) return;
    for (size_t i = 0; i < rows[0].size(); ++i) out[rows[0][i]] = rows[1][i];
}

Rows chunkRows(const std::vector<std::string>& list, int n) {
    if (n <= 0 || list.size() % n != 0) return {list};
    Rows rows;
    for (auto first = list.begin(); first != list.end(); first += n) rows.emplace_back(first, first + n);
    return rows;
}

std::vector<std::string> flattenRows(const Rows& rows) {
    std::vector<std::string> cells;
    for (const Row& row : rows) cells.insert(cells.end(), row.begin(), row.end());
    return cells;
}

Rows transposeRows(const Rows& rows) {
    if (rows.empty()) return {};
    const size_t width = rows.front().size();
    Rows result(width, Row(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < std::min(width, rows[i].size()); ++j) result[j][i] = rows[i][j];
    }
    return result;
}

std::vector<std::string> firstCells(const Rows& rows) {
    std::vector<std::string> cells;
    cells.reserve(rows.size());
    for (const Row& row : rows) cells.push_back(row.empty() ? std::string() : row.front());
    return cells;
}

std::vector<int> columnOrder(const std::vector<std::string>& preferred, const std::vector<std::string>& columns) {
    if (preferred.empty()) return {};
    std::map<std::string, int> untaken;
    for (size_t i = 0; i < columns.size(); ++i) untaken[columns[i]] = static_cast<int>(i);

    std::vector<int> order;
    for (const auto* names : {&preferred, &columns}) {
        for (const std::string& name : *names) {
            if (const auto taken = untaken.extract(name)) order.push_back(taken.mapped());
        }
    }
    order.resize(columns.size());  // repeated column names leave zeros at the end
    return order;
}

}  // namespace pvault
