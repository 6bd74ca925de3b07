/*
 * Two separate starting steps: one forgets the last master and leaves the slots alone, the other
 * frees every slot and gives it full-frame windows.
 */
#include "sync/sync_area.h"

namespace quelmar {

void quelmar_sync_reset(sync_area& area) {
    area.last_master = no_camera;
}

void quelmar_sync_init_groups(sync_area& area) {
    quelmar_fov_window whole_frame{};
    whole_frame.x_end = whole_frame.y_end = whole_frame.width = whole_frame.height = 1000;
    for (sync_camera& camera : area.cameras) {
        camera.group.fov_windows.fill({.cam_id = no_camera, .windows = {whole_frame, whole_frame}, .user_id = 0});
    }
}

}  // namespace quelmar
