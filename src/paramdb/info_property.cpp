#include "info_property.h"

#include <algorithm>

#include "pvault/compression.h"
#include "pvault/handle_functions.h"
#include "pvault/text.h"

namespace pvault {
namespace {

// SQLite stores these texts in the file, spacing included.
constexpr char kCreateTable[] = R"(
CREATE TABLE "info_Property" (
    "info_PropertyID"    INTEGER NOT NULL UNIQUE,
    "info_PropertyName"    TEXT UNIQUE,
    "info_PropertyValue"    INTEGER,
    PRIMARY KEY("info_PropertyID")
);
)";
constexpr char kCreateIndex[] = R"(
CREATE UNIQUE INDEX "index_info_Property" ON "info_Property" (
    "info_PropertyName"    ASC
);
)";
static_assert(std::string_view(kCreateTable).size() == 197 && std::string_view(kCreateIndex).size() == 98);

constexpr const char* kValueColumn = "info_PropertyValue";

StrMap whereSizeProperty() {
    return {{"info_PropertyName", "UncompressedSizeMax"}};
}

}  // namespace

bool hasPropertyTable(const std::vector<std::string>& tables) {
    return std::ranges::find(tables, kPropertyTable) != tables.end();
}

int readSizeProperty(SQLHandle& handle, const StrMap& types, int& size) {
    StrMap out = {{kValueColumn, ""}};
    const int code = handle.fetchOne(kPropertyTable, whereSizeProperty(), out, types);
    stringToInt(out[kValueColumn], size);
    return code;
}

int writeSizeProperty(SQLHandle& handle, const StrMap& types, int size) {
    return handle.upsert(kPropertyTable, whereSizeProperty(), {{kValueColumn, std::to_string(size)}}, types);
}

void createInfoProperty(SQLHandle* h) {
    if (!h) return;
    execute(h, kCreateTable);
    execute(h, kCreateIndex);
}

int getUncompressedSizeMax(SQLHandle* h, const StrMap& types) {
    int size = 0;
    if (h) readSizeProperty(*h, types, size);
    return size;
}

void setUncompressedSizeMax(SQLHandle* h, const StrMap& types, int value) {
    if (h) writeSizeProperty(*h, types, value);
}

int uncompressedSizeMaxIfPresent(SQLHandle* h, const std::vector<std::string>& tables) {
    return hasPropertyTable(tables) ? getUncompressedSizeMax(h, {}) : 0;
}

}  // namespace pvault
