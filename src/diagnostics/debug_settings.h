#pragma once

#include <atomic>
#include <cstdint>

namespace quelmar {

// The switches of one camera, from the debug properties.
struct debug_settings {
    int32_t perframe_prop_enable;  // without it, only the switches of read_init_properties() are read
    int32_t buf_enable;            // the debug ring
    int32_t reserved_2, reserved_3;
    int32_t log_enable;
    int32_t log_general;  // bit 0
    int32_t log_item;     // bit 2
    int32_t log_input;    // bit 4
    int32_t log_bit6;
    int32_t reserved_9;
    int32_t log_warning;   // bit 1
    int32_t log_dispatch;  // bit 7: the self-check lines
    int32_t ae_mgr_preview_update;
    int32_t pzq_thdnum;  // the five one-frame dumps that the host receives
    int32_t pzq_slot;    // the next of them
    int32_t buf_size;    // frames
    int32_t dump_enable;
    int32_t autotesttool_enable;
    int32_t dump_level;
    int32_t keyframe_level;
    int32_t autover_luma_enable;
    int32_t glb_enable;
    int32_t autodispatch_level;
    int32_t mock_enable;
    int32_t keyframe_period;
    int32_t log_level;

    // The stages keep their debug copies only while a dump may take them.
    bool dumps_on() const { return buf_enable != 0 || pzq_thdnum != 0; }
};
static_assert(sizeof(debug_settings) == 26 * 4);

// The log switch as any camera last read it.
extern std::atomic<int32_t> log_enable_raw;

// The four switches that every init reads, and the full set if they ask for it.
void read_init_properties(debug_settings& debug);

// The full set.
void quelmar_if3_update_property_info(debug_settings& debug);

// The log switch alone.
void read_log_property(debug_settings& debug);

}  // namespace quelmar
