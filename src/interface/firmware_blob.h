// What the LTMS part and the LTM part share.
#pragma once

#include <atomic>

#include "interface/items.h"
#include "quelmar/firmware.h"
#include "utility/host_memory.h"

namespace quelmar {

// From the last LTMS part to the next LTM part, whichever camera's.
inline std::atomic<int32_t> sw_ltms_last_clip_base;
inline std::atomic<int32_t> sw_ltms_last_clip_shift;
inline std::atomic<int32_t> sw_ltms_last_bin_interval;

// For a call without a camera: all ids 0, and the debug properties as they are now.
log_context temporary_log();

// Logs when one is.
bool in_or_out_null(const log_context& log, const char* name, const void* in, const void* out);
bool needed_pointer_null(const log_context& log, const char* name, std::initializer_list<const void*> pointers);

template <>
inline constexpr uint32_t pointer_slots<sw_ltms_in> = slots_at({0, 8, 16, 24, 32, 40});
template <>
inline constexpr uint32_t pointer_slots<sw_ltms_out> = slots_at({0});
template <>
inline constexpr uint32_t pointer_slots<sw_ltm_in> = slots_at({0, 8, 16, 24, 40, 48, 56, 64, 72});
template <>
inline constexpr uint32_t pointer_slots<sw_ltm_out> = slots_at({0, 8});

// What lies beyond `length` is zero.
template <typename T>
T read_call_record(const T* source, size_t length) {
    T record{};
    copy_record_head(&record, source, std::min(length, sizeof record), pointer_slots<T>);
    return record;
}

// A blob of either form. A sub-record that is missing or short is filled up with zeros.
struct blob_reader {
    const log_context& log;
    const char* name;
    const void* blob;
    int32_t platform;

    sw_ltm_fixed_blob read_all() const;
    quelmar_in_ae read_ae() const;
};

// The first valid exposure, and the same made shorter by the HDR ratio.
struct selected_exposure {
    quelmar_exp_row exp_stat, exp_apply;
    quelmar_calc_row calc_stat, calc_apply;
};

// `ae` has the row sizes. Without a valid row, all but exp_stat is zero.
selected_exposure quelmar_if3_sw_ltms_fw_select_exposure(const quelmar_in_ae& ae, const void* exp_table,
                                                         const void* calc_table, uint32_t hdr_ratio);

}  // namespace quelmar
