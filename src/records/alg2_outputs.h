// What the algorithm hands to post-processing. All are dumped byte for byte.
#pragma once

#include "quelmar/outputs.h"
#include "records/stage_results.h"

namespace quelmar {

// Version numbers, for the EXIF record and the summary lines.
constexpr int32_t alg2_revision = 14678;
// Written into records that are read outside the library, so a change here shows up in the EXIF
// data and the logs.
constexpr int32_t alg2_ltm_precheck = 3018;
constexpr int32_t alg2_ltm_so = 6;  // the tuning's minor version should equal it

using alg2_out_ltm_pipe = quelmar_ltm_pipe;
using alg2_out_lut = quelmar_out_lut;
using alg2_out_adv = quelmar_out_adv;

// Both curve grids are stored at full size however few blocks are in use, so the offsets after
// them stay fixed.
struct alg2_out_ltm {
    int32_t blk_y_num;  // 0..9
    int32_t blk_x_num;  // 0..12
    int32_t clip_th;
    int32_t local_tone_mode;
    ltms_blk_curve_grid ltms_grid;
    blk_curve_grid blk_grid;
    int32_t lcl_top_gma;
    words<144> lcl_blk_vals;
    int32_t clip_th_copy;
    int32_t clip_hb;
    int32_t hdr_ratio;
    int32_t clip_lb;
    int32_t curve_x_divisor;
    int32_t clip_max;
    words<curve_nodes> glb_curve_33;
    int32_t reserved;
    int32_t glb_gct_lnr;
    words<gtm_points> gtm_table;

    // The blocks in use, not the stride. Rows lie 16 blocks apart in ltms_grid and 12 in blk_grid,
    // so with 10 columns row 1 starts at block 16 or 12, not at 10.
    grid_size grid() const { return {blk_y_num, blk_x_num}; }
};
static_assert(sizeof(alg2_out_ltm) == 50924);
// The 4 leading words, 16 x 16 x 34 = 8704 for ltms_grid and 9 x 12 x 34 = 3672 for blk_grid make
// 12380.
ASSERT_WORD(alg2_out_ltm, lcl_top_gma, 12380);
ASSERT_WORD(alg2_out_ltm, glb_curve_33, 12531);

// The window goes x0, y0, x1, y1 here but x0, x1, y0, y1 in alg2_ltms_ct_result, so it has to be
// copied member by member, not as a block.
struct alg2_out_ltms {
    int32_t hw_ct;
    int32_t bin_interval;
    int32_t win_x0, win_y0, win_x1, win_y1;  // permille
    int32_t ltms_blkhist_mb;
    int32_t hdr_ratio;
    int32_t ltms_lcl;
    int32_t ltms_param_127;
    int32_t ltms_blkhist_lb;
};
static_assert(sizeof(alg2_out_ltms) == 44);

// What the first statistics are measured with.
constexpr alg2_out_ltms default_out_ltms = {.hw_ct = 4095,
                                            .bin_interval = 257,
                                            .win_x0 = 0,
                                            .win_y0 = 0,
                                            .win_x1 = 1000,
                                            .win_y1 = 1000,
                                            .ltms_blkhist_mb = 0,
                                            .hdr_ratio = 1000,
                                            .ltms_lcl = 1,
                                            .ltms_param_127 = 0,
                                            .ltms_blkhist_lb = 0};

// Holds 32-bit words only, so there is no padding: 55 words give the 220 bytes asserted below.
struct alg2_out_exif {
    int32_t exif_w0;
    words<3> exif_w1;
    int32_t exif_ver;
    int32_t lv_x10;
    int32_t exif_w6;
    int32_t gct;
    words<2> exif_w8;
    int32_t ltm_gain_lnr;
    int32_t quelmar_gain_ra;
    int32_t target_y_lnr;
    int32_t exif_ver2;
    int32_t exif_six;
    int32_t para_0, para_1;
    int32_t param_version;
    int32_t param_id;
    int32_t ref_point_lnr;
    int32_t exif_w20;
    words<3> anchor_tone_lnr;
    words<3> anchor_thd_lnr;
    words<pipe_points> pipe_level;
    int32_t dr;
    int32_t mt_gain;
    int32_t mx;
    int32_t ltmso_ct;
};
static_assert(sizeof(alg2_out_exif) == 220);
ASSERT_WORD(alg2_out_exif, exif_ver2, 13);
ASSERT_WORD(alg2_out_exif, pipe_level, 27);

// The output items come first, then what the stages produced. A sync call also writes into
// ltm_pipe, ltm and ltms, and reads ltm_pipe.hdr_ra as the camera's own ratio, so the set has to
// keep its values between calls.
struct alg2_output_set {
    alg2_out_ltm_pipe ltm_pipe;
    alg2_out_ltm ltm;
    alg2_out_ltms ltms;
    alg2_out_exif exif;
    alg2_out_lut lut;  // never written
    alg2_out_adv adv;  // never written

    alg2_ltms_ct_result ltms_ct;
    alg2_cae_curve_result cae_curve;
    alg2_ltm_gain_result ltm_gain;
    alg2_glb_curve_result glb_curve;
    alg2_lcl_curve_result lcl_curve;
    alg2_spf_result spf;
    alg2_tpf_result tpf;
};

}  // namespace quelmar
