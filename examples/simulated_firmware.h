// A simulated camera's frame as the firmware side hands it over.
#pragma once

#include "simulated_camera.h"

namespace simulated {

// Points into itself and into the camera, whose `out` receives the results.
struct firmware_frame {
    // Serves as a generic chip's blob from `items` on, and as any other's from `table` on.
    struct {
        sw_ltm_blob table;
        sw_ltm_fixed_blob items;
    } blob;
    std::array<uint32_t, 16> ltms_reg_in;
    quelmar_if2_ltmsgo glb_stat;
    std::array<std::byte, sizeof(quelmar_if2_ltmsbo)> blk_stat;

    sw_ltms_in ltms_in;
    sw_ltms_out ltms_out;
    sw_ltm_in ltm_in;
    sw_ltm_out ltm_out;
};

// The frame last exposed, in the forms of the camera's chip. A block's counts stop at what their fields hold.
std::unique_ptr<firmware_frame> pack_frame(camera& camera);

}  // namespace simulated
