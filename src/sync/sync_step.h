// Hands the master's results to one slave: they become the state that its next frame starts from.
#pragma once

#include "controller/if3_controller.h"
#include "sync/sync_area.h"

namespace quelmar {

struct sync_in_record {
    int32_t cam_id;  // the slave; 0..7
    quelmar_sync_common common;
    const void* rt_fov_align_ptr;  // the host's, or null
    bool online;                   // the slave's tuning allows online sync
};

void quelmar_if3_alg2_sync_calc(const log_context& log, sync_area& area, const sync_in_record& in,
                                if3_alg2_controller& slave);

}  // namespace quelmar
