// Builds statement texts. Names are quoted, and each value is a "?", in the key order of its map.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pvault/types.h"

namespace pvault::sql_text {

using Names = std::vector<std::string>;

Names keysOf(const StrMap& map);

// An empty column list selects all columns.
std::string select(const std::string& table, const Names& columns, const StrMap& where = {});
std::string selectInKeyOrder(const std::string& table, const Names& columns);
std::string tableInfo(const std::string& table);

std::string insert(const std::string& table, const StrMap& literals, const StrMap& values);
std::string update(const std::string& table, const StrMap& values, const StrMap& where);
std::string deleteRows(const std::string& table, const StrMap& where);

// A type can be neither quoted nor bound, so each one must pass this before it goes to createTable.
bool isPlainTypeName(std::string_view type);
std::string createTable(const std::string& table, const std::vector<ColumnDef>& columns);
std::string createIndex(const std::string& index, const std::string& table, const Names& columns, bool unique);

}  // namespace pvault::sql_text
