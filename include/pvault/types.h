// Value types shared by the whole parameter database library.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pvault {

// Cells hold exact bytes, zero bytes included. NULL reads as the empty string.
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

using StrMap = std::map<std::string, std::string>;

struct ColumnDef {
    std::string name;
    std::string type;
};

struct TableCache {
    std::vector<std::string> columns;
    Rows rows;
};

// True when the first row orders before the second.
using RowCompare = std::function<bool(const Row&, const Row&)>;

// An empty converter means that the text is used unchanged.
using Converter = std::function<void(const std::string& in, std::string& out)>;

}  // namespace pvault
