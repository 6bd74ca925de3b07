/*
 * Settles how many bytes of an item are copied when host and library disagree on a record's size,
 * copies them into the library, and logs what does not fit.
 */
#include "interface/items.h"

#include <algorithm>

namespace quelmar {

size_t checked_size(const log_context& log, const char* name, uint32_t type, uint32_t size, size_t expected) {
    if (size != expected) {
        LOG_WARNING(log, name, "item mismatch, type:%d, size:%d/%d\n", type, size, static_cast<int>(expected));
    }
    return std::min<size_t>(size, expected);
}

void trace_item_header(const log_context& log, const char* name, const item& entry, const char* line_end) {
    LOG_ITEM(log, name, "header:%d size:%d%s", entry.type, entry.size, line_end);
}

void warn_unknown_item(const log_context& log, const char* name, uint32_t index, uint32_t type) {
    LOG_ITEM(log, name, "warning, unknown main in item, idx:%d, type:%d\n", index, type);
}

void copy_record_head(void* record, const void* source, size_t size, uint32_t slots) {
    std::memcpy(record, source, size);
    const size_t last_slot = size / sizeof(void*);
    // With size 20 and 8-byte pointers, last_slot is 2 and 4 bytes are left over, so bytes 16 to
    // 23 are cleared if bit 2 is set. The test against 32 keeps the shift in range.
    if (size % sizeof(void*) != 0 && last_slot < 32 && (slots >> last_slot & 1) != 0) {
        std::memset(static_cast<std::byte*>(record) + last_slot * sizeof(void*), 0, sizeof(void*));
    }
}

}  // namespace quelmar
