// Conversions between maps, lists and rows.
#pragma once

#include <string>
#include <vector>

#include "pvault/types.h"

namespace pvault {

// One {key, value} row per entry, and back. Short rows are skipped; a repeated key takes its last value.
Rows mapToPairRows(const StrMap& map);
StrMap rowsToPairMap(const Rows& rows);

// Parallel lists of keys and values, and back. A repeated key keeps its first value.
void splitMap(const StrMap& map, std::vector<std::string>& keys, std::vector<std::string>& values);
void zipToMap(const std::vector<std::string>& keys, const std::vector<std::string>& values, StrMap& out);

// A row of keys above a row of values, and back. twoRowsToMap adds to `out`, and only when the rows are equally long.
void mapToTwoRows(const StrMap& map, Rows& rows);
void twoRowsToMap(const Rows& rows, StrMap& out);

// Rows of n entries, or one row of the whole list when it does not divide into such rows.
Rows chunkRows(const std::vector<std::string>& list, int n);
std::vector<std::string> flattenRows(const Rows& rows);

// The first row sets the width: shorter rows are padded with empty cells and longer ones are cut.
Rows transposeRows(const Rows& rows);

// A row without cells gives the empty string.
std::vector<std::string> firstCells(const Rows& rows);

// Positions in `columns`: those of the preferred names first, then the others in their own order.
// Empty when either list is.
std::vector<int> columnOrder(const std::vector<std::string>& preferred, const std::vector<std::string>& columns);

}  // namespace pvault
