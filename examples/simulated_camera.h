// A camera made of arithmetic: enough of a sensor, an ISP and an auto exposure to close the loop around the library.
// It owns all the memory that its items point to.
#pragma once

#include <quelmar/quelmar.h>

#include <array>
#include <cstdint>
#include <memory>

namespace simulated {

// Brightness rises from left to right, evenly in stops, under a fixed texture.
struct scene {
    double stops = 12;  // from the darkest part to the brightest
    double peak = 1;    // the brightest part as a share of the sensor's range
    double pan = 0;     // frame widths that the picture has moved to the left; it wraps around
    double zoom = 1;    // 2 shows the middle half
};

struct settings {
    int32_t blk_x = 12;
    int32_t blk_y = 9;
    int32_t hdr_ratio = 8000;
    int32_t chip_id = QUELMAR_CHIP_3118;
};

struct camera {
    // Input items, and what they point to.
    quelmar_common common;
    quelmar_db db;
    quelmar_in_stat stat;
    quelmar_in_ae ae;
    quelmar_in_ae_pipe ae_pipe;
    quelmar_in_isp isp;
    quelmar_in_hlc hlc;
    quelmar_in_isz isz;
    quelmar_in_ltms ltms;
    quelmar_in_traw_stat traw_stat;
    quelmar_in_ae_fov_info ae_fov_info;
    quelmar_in_custom_glb custom_glb;
    quelmar_raw_stat raw_stat;
    quelmar_exp_table stt_exp, app_exp;
    quelmar_calc_table stt_calc, app_calc;
    quelmar_pipe_info pipe_info;
    quelmar_tsf_info tsf_info;
    quelmar_tsf_table tsf_table;

    struct outputs {
        quelmar_out_ltm ltm;
        quelmar_out_ltms ltms;
        quelmar_out_ltm_pipe ltm_pipe;
        quelmar_out_gtm gtm;
        quelmar_out_exif exif;
        quelmar_out_ltm_gain ltm_gain;
        quelmar_out_ltm_glb ltm_glb;
        std::array<uint32_t, QUELMAR_LTM_REG_BYTES / 4> ltm_reg1, ltm_reg2;
        std::array<uint32_t, QUELMAR_LTMS_REG_BYTES / 4> ltms_reg;
    } out;
    dump_buff dump;
    quelmar_ltm_meta ltm_meta;
    quelmar_ltms_meta ltms_meta;

    // The lists that go to the library, and their items.
    item_list init_list, in_list, out_list;
    std::array<item, 2> init_items;
    std::array<item, 12> in_items;
    std::array<item, 10> out_items;
};

std::unique_ptr<camera> make_camera(const settings& settings = {});

// Takes the next frame: measures the scene with the statistics settings in `out.ltms`, which the library asked for
// in the last frame, and sets the anchors and the request number.
void expose(camera& camera, const scene& scene);

}  // namespace simulated
