#pragma once

#include "records/layout.h"

namespace quelmar {

enum frame_case : int32_t {
    case_reuse = 0,          // the last result again
    case_no_result_yet = 1,  // the last result is asked for, and there is none
    case_nothing_new = 2,    // a subsample frame, or the last result without new statistics
    case_last_result = 3,    // the last result is asked for, with new statistics
    case_ae_cache_hit = 4,
    case_normal = 5,
    case_sync_master = 6,
    case_slave_master_stats = 7,
    case_slave_own_stats = 8,
};

// No request is latched or held.
constexpr int32_t no_request = -2;

// What the controller has decided about the frame. Every item and stage reads it.
struct case_info {
    int32_t reserved_0;
    int32_t is_get_last_result;
    int32_t cache_en;
    int32_t ltm_linear_mode;
    int32_t subsample;
    int32_t is_glb_only;
    int32_t force_do_more;  // jump to the new curves without smoothing
    int32_t reuse_last_result;
    int32_t hqc_en;  // 1: a kept-state frame, which leaves the temporal state as it found it
    int32_t non_zsd_cap;
    int32_t capture_req_latch;
    int32_t force_do_algo;
    frame_case case_tag;
    int32_t reserved_13;
    int32_t sync_mode;  // enum quelmar_sync_mode
    int32_t flash_req_pending;
    int32_t flash_req_latch;
    int32_t custom_glb_en;
};
static_assert(sizeof(case_info) == 72);

// The host's curve stands in for every block's, so no tone curve needs computing.
constexpr bool is_custom_curve_only(const case_info& frame) {
    return frame.custom_glb_en != 0 && frame.is_glb_only != 0;
}

// The cases that read new statistics, tuning and geometry.
constexpr bool takes_new_statistics(frame_case tag) {
    return tag == case_normal || tag == case_sync_master || tag == case_slave_own_stats;
}

// Those, and the cases that work on the last statistics again.
constexpr bool has_statistics(frame_case tag) {
    return takes_new_statistics(tag) || tag == case_last_result || tag == case_slave_master_stats;
}

}  // namespace quelmar
