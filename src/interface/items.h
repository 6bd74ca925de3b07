// What all entry points do with the host's item lists. `name` is the entry point, for the log.
#pragma once

#include <cstring>
#include <initializer_list>

#include "diagnostics/log.h"
#include "quelmar/if3.h"

namespace quelmar {

// Calls visit(item, index) for every item that has data. A null list, and one without an array, is empty.
void for_each_item(const auto* list, auto visit) {
    if (list == nullptr || list->items == nullptr) return;
    for (uint32_t index = 0; index < list->count; ++index) {
        if (list->items[index].data != nullptr) visit(list->items[index], index);
    }
}

// The bytes to copy: the smaller size. Logs a mismatch.
size_t checked_size(const log_context& log, const char* name, uint32_t type, uint32_t size, size_t expected);

void trace_item_header(const log_context& log, const char* name, const item& entry, const char* line_end = "\n");
void warn_unknown_item(const log_context& log, const char* name, uint32_t index, uint32_t type);

// Bit n is set when a record has a pointer at byte 8 n.
constexpr uint32_t slots_at(std::initializer_list<size_t> offsets) {
    uint32_t slots = 0;
    for (const size_t offset : offsets) slots |= 1U << (offset / sizeof(void*));
    return slots;
}

template <typename T>
inline constexpr uint32_t pointer_slots = 0;
template <>
inline constexpr uint32_t pointer_slots<host_callbacks> = slots_at({0, 8, 16, 24});
template <>
inline constexpr uint32_t pointer_slots<quelmar_common> =
    pointer_slots<host_callbacks> << offsetof(quelmar_common, p) / sizeof(void*);
template <>
inline constexpr uint32_t pointer_slots<quelmar_db> = slots_at({offsetof(quelmar_db, paths[0]),
                                                                offsetof(quelmar_db, paths[1])});
template <>
inline constexpr uint32_t pointer_slots<quelmar_in_stat> = slots_at({offsetof(quelmar_in_stat, raw_data)});
template <>
inline constexpr uint32_t pointer_slots<quelmar_in_ae> = slots_at({offsetof(quelmar_in_ae, dump_block),
                                                                   offsetof(quelmar_in_ae, app_calc_table),
                                                                   offsetof(quelmar_in_ae, stt_calc_table),
                                                                   offsetof(quelmar_in_ae, app_exp_table),
                                                                   offsetof(quelmar_in_ae, stt_exp_table)});
template <>
inline constexpr uint32_t pointer_slots<quelmar_in_ae_pipe> = slots_at({offsetof(quelmar_in_ae_pipe, pipe_info)});
template <>
inline constexpr uint32_t pointer_slots<quelmar_in_isp> = slots_at({offsetof(quelmar_in_isp, tsf_info)});
template <>
inline constexpr uint32_t pointer_slots<quelmar_in_ae_fov_info> = slots_at({offsetof(quelmar_in_ae_fov_info,
                                                                                     rt_fov_align_ptr)});
template <>
inline constexpr uint32_t pointer_slots<quelmar_ltms_meta> = slots_at({offsetof(quelmar_ltms_meta, reg)});
template <>
inline constexpr uint32_t pointer_slots<quelmar_ltm_meta> = slots_at({offsetof(quelmar_ltm_meta, reg1),
                                                                      offsetof(quelmar_ltm_meta, reg2)});

// Copies the first `size` bytes of a record. A pointer that the size cuts in half becomes null.
void copy_record_head(void* record, const void* source, size_t size, uint32_t slots);

// Host to library, and back, for any item with a type, a size and data.
template <typename T>
void take_item(const log_context& log, const char* name, const auto& entry, T& record) {
    copy_record_head(&record, entry.data, checked_size(log, name, entry.type, entry.size, sizeof record),
                     pointer_slots<T>);
}
template <typename T>
void give_item(const log_context& log, const char* name, const auto& entry, const T& record) {
    std::memcpy(entry.data, &record, checked_size(log, name, entry.type, entry.size, sizeof record));
}

}  // namespace quelmar
