// Converts a whole database. Every step that returns false has recorded the reason in the handle.
#include "pvault/compression.h"

#include <sqlite3.h>

#include <algorithm>

#include "info_property.h"
#include "pvault/column_maps.h"
#include "pvault/handle_functions.h"
#include "sql_text.h"
#include "transaction.h"

namespace pvault {
namespace {

class BlobConversion {
  public:
    // `storedSizeMax` is the file's property, so a raw file (0) is compressed and any other is decompressed.
    BlobConversion(SQLHandle& handle, int storedSizeMax) : m_handle(handle), m_storedSizeMax(storedSizeMax) {}

    bool convertTable(const std::string& table) {
        StrMap blobTypes = m_handle.getColumnTypes(table);
        if (blobTypes.empty()) return false;
        std::erase_if(blobTypes, [](const auto& column) { return column.second != "BLOB"; });
        if (blobTypes.empty()) return true;

        // Not listIds: it has no result code, and it cuts ids to 32 bits.
        TableCache ids;
        const std::string sql = sql_text::selectInKeyOrder(table, {keyColumn(table)});
        if (m_handle.query(sql, ids.columns, ids.rows) != SQLITE_OK) return false;
        return std::ranges::all_of(ids.rows,
                                   [&](const Row& id) { return convertRow(table, ids.columns[0], id[0], blobTypes); });
    }

    // The property that describes what has been converted.
    int newSizeMax() const { return m_newSizeMax; }

  private:
    bool convertRow(const std::string& table, const std::string& key, const std::string& id, const StrMap& blobTypes) {
        const std::string place = table + " row " + id;
        const StrMap where = {{key, id}};
        StrMap cells = keysToEmptyMap(table, blobTypes);
        cells[key] = "";  // stays empty when no row is found
        if (m_handle.selectOne(table, where, cells, blobTypes) != SQLITE_OK) return false;
        if (cells.extract(key).mapped().empty()) return fail(place + ": not found by its id");

        StrMap converted;
        for (const auto& [column, value] : cells) {
            if (value.empty()) continue;  // writing it back would turn NULL into an empty BLOB
            if (m_storedSizeMax != 0) {
                decompress(place, column, value, converted);
            } else if (!compress(value, converted[column])) {
                return fail(place + ": too large to compress");
            }
        }
        if (converted.empty()) return true;
        if (m_handle.update(table, where, converted, blobTypes) != SQLITE_OK) return false;
        return sqlite3_changes(m_handle.db()) == 1 || fail(place + ": the update did not change exactly one row");
    }

    bool compress(const std::string& raw, std::string& block) {
        lz4Compress(raw, block);
        m_newSizeMax = std::max(m_newSizeMax, static_cast<int>(raw.size()));
        return !block.empty();
    }

    void decompress(const std::string& place, const std::string& column, const std::string& block, StrMap& converted) {
        std::string raw;
        lz4Decompress(block, raw, m_storedSizeMax);
        if (raw.empty()) {
            m_handle.recordError(SQLITE_CORRUPT, place + ": " + column + " does not decompress and is left as it is");
        } else {
            converted[column] = std::move(raw);
        }
    }

    bool fail(std::string reason) {
        m_handle.recordError(SQLITE_ERROR, std::move(reason));
        return false;
    }

    SQLHandle& m_handle;
    int m_storedSizeMax;
    int m_newSizeMax = 0;
};

bool convertDatabase(SQLHandle& handle, const StrMap& propertyTypes, int storedSizeMax) {
    if (storedSizeMax < 0) {  // nothing would decode, and the blocks would end up labelled as raw
        handle.recordError(SQLITE_CORRUPT, "UncompressedSizeMax is negative");
        return false;
    }
    const std::vector<std::string> tables = handle.listTables();
    if (tables.empty()) return false;  // there is at least the property table

    BlobConversion conversion(handle, storedSizeMax);
    for (const std::string& table : tables) {
        if (!conversion.convertTable(table)) return false;
    }
    return writeSizeProperty(handle, propertyTypes, conversion.newSizeMax()) == SQLITE_OK;
}

}  // namespace

void setCompression(SQLHandle* h, bool uncompress) {
    if (!h || !h->db()) return;
    Transaction transaction(*h);
    if (!transaction.isOpen()) return;

    if (!hasPropertyTable(h->listTables())) createInfoProperty(h);
    const StrMap propertyTypes = h->getColumnTypes(kPropertyTable);
    int sizeMax = 0;
    if (propertyTypes.empty() || readSizeProperty(*h, propertyTypes, sizeMax) != SQLITE_OK) return;

    if ((sizeMax == 0) == uncompress) {
        transaction.commit();  // keeps a new property table
    } else if (convertDatabase(*h, propertyTypes, sizeMax) && transaction.commit()) {
        vacuum(h);
    }
}

void vacuum(SQLHandle* h) {
    if (h) execute(h, R"(VACUUM "main";)");
}

}  // namespace pvault
