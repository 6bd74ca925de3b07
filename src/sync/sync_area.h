// What sync keeps between calls: one entry a camera index, for the whole process, without a lock. It holds no pointer.
#pragma once

#include <array>

#include "algorithm/common/window_remap.h"
#include "quelmar/sync.h"

namespace quelmar {

constexpr int32_t no_camera = -1;

// Whether the area has an entry for the camera.
constexpr bool is_camera_index(int32_t cam_id) {
    return cam_id >= 0 && cam_id < QUELMAR_SYNC_CAMERAS;
}

// A camera's three main output items.
struct camera_results {
    quelmar_out_ltm_pipe ltm_pipe;
    quelmar_out_ltm ltm;
    quelmar_out_ltms ltms;
};

struct fov_win_slot {
    int32_t cam_id;  // no_camera while the slot is free
    window_pair windows;
    uint64_t user_id;
};

struct sync_group_state {
    std::array<fov_win_slot, QUELMAR_SYNC_CAMERAS> fov_windows;
    camera_results result;  // the master's results in this camera's terms
    int32_t sync_skip;      // 1: the last step made no result
};

struct sync_camera {
    camera_results master;  // as the host last sent them
    camera_results slave;
    quelmar_sync_info info;
    camera_results sync_out_record;  // what the host receives
    sync_group_state group;
};

struct sync_area {
    int32_t last_master;
    std::array<sync_camera, QUELMAR_SYNC_CAMERAS> cameras;
};

void quelmar_sync_reset(sync_area& area);

// Frees every window slot.
void quelmar_sync_init_groups(sync_area& area);

}  // namespace quelmar
