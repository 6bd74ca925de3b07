// What pre-processing hands to the algorithm. The records keep their values from frame to frame and are dumped byte
// for byte. Counts and windows in them are within their arrays; every other value may be anything.
#pragma once

#include "quelmar/inputs.h"
#include "records/alg2_in_param.h"
#include "records/block_curves.h"

namespace quelmar {

// Dark, mid, bright: indexed by QUELMAR_DARK, QUELMAR_MID and QUELMAR_BRIGHT.
using anchor_triple = words<3>;

struct alg2_in_pipe {
    int32_t ctrl_enable;  // enum quelmar_cae_mode
    int32_t pipe_w1, pipe_w2, pipe_w3;
    anchor_triple anchor_thd_lnr;
    anchor_triple anchor_tone_lnr;
    anchor_triple nor_anchor_thd_lnr;
    anchor_triple nor_anchor_tone_lnr;
    int32_t am;
    int32_t pipe_w17;
    int32_t curve_y_max;
    int32_t pipe_info_w9;
    words<518> reserved;
    anchor_triple cae_anchor_y;
    anchor_triple cae_anchor_x;
    int32_t curve_x_start;
    int32_t curve_x_end;
    int32_t mlct_gain;        // Q10: the sync master's mid-tone gain over this camera's
    int32_t scene_hdr_ratio;  // permille
    int32_t curve_x_divisor;  // 4096 = 1.0
    int32_t mt_gain;          // Q10
    int32_t master_scene_hdr_ratio;
    int32_t mt_gain_hdr;  // Q10
    int32_t curve_x_end_permille;
    int32_t ltm_mtr_gct;
};
static_assert(sizeof(alg2_in_pipe) == 2216);
ASSERT_WORD(alg2_in_pipe, am, 16);
ASSERT_WORD(alg2_in_pipe, cae_anchor_y, 538);

struct alg2_in_ae {
    int32_t lv_x10;
    int32_t cwr, cwv;
    int32_t lv_scale;
    int32_t pline_index_f;  // the applied exposure value, thousandths of an EV
    int32_t pline_index_f_max;
    int32_t pline_index_f_min;
    int32_t delta_ev;
    int32_t stt_hdr_ratio;           // permille
    int32_t app_hdr_ratio;           // permille
    int32_t stat_apply_ev_gain;      // Q10, from the statistics exposure to the applied one
    int32_t stat_apply_ev_gain_adj;  // the same without ae_ev_offset
    int32_t stt_se_isp_gain;         // Q10
    int32_t isp_gain;                // Q10
    int32_t se_ev_diff;              // Q10
    int32_t ial;
    int32_t reserved_ae_16;
    int32_t ae_ev_offset;  // thousandths of an EV
    int32_t fc;
    int32_t fd_y_flow;
    int32_t bin_ratio_stat, bin_ratio_apply;  // permille
    int32_t app_se_isp_gain;                  // Q10
    int32_t reserved_ae_23;
    int32_t sync_hdr_ratio;
};
static_assert(sizeof(alg2_in_ae) == 100);
ASSERT_WORD(alg2_in_ae, ae_ev_offset, 17);

// Values of isz_sync_flag.
constexpr int32_t isz_sync_off = 0;
constexpr int32_t isz_sync_backed_up = 1;  // the remapped curves wait for the switch's first statistics
constexpr int32_t isz_sync_usable = 3;     // the frame has brought two sound windows

struct alg2_in_isp {
    int32_t blk_x_num, blk_y_num;
    int32_t tg_width, tg_height;
    int32_t crop_x, crop_y, crop_w, crop_h;
    int32_t tsf_table_missed;
    words<max_blocks> lsc_table;  // shading gain in permille, rows of 12 blocks
    int32_t hlc_mode;
    int32_t hlc_val;
    quelmar_in_isz isz_info;  // windows scaled to 0..4095
    int32_t isz_sync_flag;
    int32_t load_type;
};
static_assert(sizeof(alg2_in_isp) == 568);
ASSERT_WORD(alg2_in_isp, isz_info, 119);

struct alg2_in_ltms {
    int32_t null_stats;  // 1: alg1 keeps its clipping threshold; no item sets it
    words<256> glb_hist;
    int32_t bin_interval;
    int32_t stat_clip_val;
    int32_t ltmso_ct;  // clipping threshold that the statistics were measured with
    per_block blk_val_a;
    hist_grid blk_hist_a;
    per_block blk_val_b;
    hist_grid blk_hist_b;
    int32_t blk_x_num;      // 0..12
    int32_t blk_y_num;      // 0..9
    int32_t curve_bin_num;  // 33 or 65; 0 before the first tuning
    int32_t glb_clipping_thd;
    int32_t glb_white_gma;  // where 4095 lies under glb_clipping_thd
    int32_t glb_white_gma_q10;
    packed_blocks lct_hist;  // reduced and smoothed
    per_bin bin_axis;
    int32_t lct_glb_total;
    per_bin lct_glb_hist;
    per_bin bin_axis_copy;
    words<gtm_points> gtm_x_165;
    per_bin lct_glb_cdf;
    int32_t lct_glb_cdf_last;
    // Each pair: of the block's own histogram, then of its neighbourhood's.
    packed_blocks lct_cdf, lct_3x3_cdf;
    per_block lct_mean, lct_3x3_mean;
    per_block lct_tail_mean, lct_3x3_tail_mean;
    per_block lct_gma, lct_3x3_gma;  // local clipping value
    per_block lct_3x3_scaled;
    per_block lct_total, lct_3x3_total;
    int32_t reserved_1;
    int64_t gct_ratio_q10;
    int32_t glb_ct_ratio_q10;
    words<1024> hist_y;
    int32_t hlc_gma;  // the one word that a stage writes: the threshold stage's highlight limit
    block_window fov_blk;

    grid_size grid() const { return {blk_y_num, blk_x_num}; }
};
static_assert(sizeof(alg2_in_ltms) == 152056);
ASSERT_WORD(alg2_in_ltms, blk_hist_a, 368);
ASSERT_WORD(alg2_in_ltms, blk_x_num, 14516);
ASSERT_WORD(alg2_in_ltms, bin_axis, 21542);
ASSERT_WORD(alg2_in_ltms, lct_cdf, 21969);
ASSERT_WORD(alg2_in_ltms, lct_gma, 36441);
ASSERT_WORD(alg2_in_ltms, gct_ratio_q10, 36982);
ASSERT_WORD(alg2_in_ltms, fov_blk, 38010);

using alg2_in_custom_glb = quelmar_in_custom_glb;

struct alg2_in_ae_fov {
    const void* rt_fov_align_ptr;  // the host's rt_fov_align; null outside sync frames
};

struct alg2_input_set {
    alg2_in_pipe pipe;
    alg2_in_ltms ltms;
    alg2_in_param param;
    alg2_in_isp isp;
    alg2_in_ae ae;
    alg2_in_custom_glb custom_glb;
    alg2_in_ae_fov ae_fov;
};

}  // namespace quelmar
