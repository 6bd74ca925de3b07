#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "pvault/types.h"

namespace pvault {

// The cells of the first column of that name, or nothing when there is none.
inline std::vector<std::string> cellsOfColumn(const TableCache& table, const std::string& name) {
    const auto column = std::ranges::find(table.columns, name);
    if (column == table.columns.end()) return {};
    std::vector<std::string> cells;
    cells.reserve(table.rows.size());
    for (const Row& row : table.rows) cells.push_back(row[column - table.columns.begin()]);
    return cells;
}

}  // namespace pvault
