// A minimal host: opens a camera, runs 30 frames of an HDR scene, and prints what the ISP would be given.
#include <quelmar/quelmar.h>

#include <cstdio>

#include "simulated_camera.h"

namespace {

void print_curve(const char* label, const quelmar_out_ltm& ltm, int row, int col) {
    std::printf("%s block (row %d, column %d):\n", label, row, col);
    for (const int32_t node : ltm.ltm_curve_grid_a.curves[row * ltm.ltm_blk_x_num + col]) std::printf(" %d", node);
    std::printf("\n");
}

}  // namespace

int main() {
    constexpr int32_t cam_id = 0;
    constexpr uint64_t user_id = 1;  // any value; with cam_id it names the handle

    // The camera holds the items and their lists: see make_camera() for what a host has to fill in.
    const auto camera = simulated::make_camera({.hdr_ratio = 8000, .chip_id = QUELMAR_CHIP_3118});
    quelmar_if3_init(cam_id, user_id, &camera->init_list, nullptr, nullptr);
    if (quelmar_memory_select(cam_id, user_id) == nullptr) {
        std::fprintf(stderr, "the camera did not open\n");
        return 1;
    }

    for (int frame = 0; frame < 30; ++frame) {
        simulated::expose(*camera, {.stops = 12});
        quelmar_if3_calc(cam_id, user_id, &camera->in_list, nullptr, &camera->out_list);
        // Here a real host writes out.ltm_reg1, out.ltm_reg2 and out.ltms_reg to the ISP.
    }
    quelmar_if3_delete(cam_id, user_id);

    const simulated::camera::outputs& out = camera->out;
    std::printf("LTM gain: %d / %d\n", out.ltm_gain.gain, out.ltm_gain.gain_base);
    std::printf("clipping threshold: %d\n", out.ltm.ltm_clip_th);
    print_curve("dark", out.ltm, 4, 0);
    print_curve("bright", out.ltm, 4, 11);
    return 0;
}
