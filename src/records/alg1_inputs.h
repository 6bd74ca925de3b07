// What the older pre-processing hands to alg1 and to the older post-processing. The records keep their values from
// frame to frame. Counts in them are within their arrays; every other value may be anything.
#pragma once

#include "records/alg2_inputs.h"

namespace quelmar {

struct alg1_in_pipe {
    int32_t cae_enable;
    int32_t cust_ae_en;
    int32_t ltm_gain_lnr;  // Q10
    int32_t ltm_gain_gma;  // Q10
    int32_t tone_mode;
    anchor_triple tone;
    anchor_triple thd;
    int32_t am;
};

struct alg1_in_ae {
    int32_t lv_x10;
    int32_t cwr, cwv;
    int32_t lv_scale;
    int32_t pline_index_f, pline_index_f_max, pline_index_f_min;
    int32_t delta_ev;
    int32_t stt_hdr_ratio, app_hdr_ratio;  // permille
    int32_t stat_apply_ev_gain;            // Q10, from the statistics exposure to the applied one
    int32_t stat_apply_ev_gain_copy;
    int32_t stt_se_isp_gain, isp_gain;  // Q10
    int32_t se_ev_diff;                 // Q10
    words<2> linear_mode;               // both 1: the global curve is held; pre-processing never asks for it
};

// The tuning at the frame's light value. quelmar_if2_tuning describes the fields.
struct alg1_in_param {
    int32_t blk_x_num;  // 0..12
    int32_t blk_y_num;  // 0..9
    int32_t gct_from_dma;
    int32_t pred_gct_gain;  // Q10
    int32_t ct_perc;
    int32_t lct_tail_perc;
    int32_t lct_cap_ratio;  // Q10
    int32_t pred_gct_en;
    int32_t pred_lct_en;
    int32_t curve_bin_num;  // 2..65
    int32_t roi_en;
    int32_t roi_x, roi_y, roi_width, roi_height;
    int32_t g1_floor_level;
    int32_t g1_floor_blend;
    int32_t param_w17;
    words<10> param_w18;
    words<65> param_w28;
    int32_t gct_speed;
    int32_t curve_speed;    // of the curve and the CAE gain, at the frame's exposure error
    int32_t tpf_point_num;  // 2..65
    int32_t ltm_mode;
    int32_t ltm_curve_cp_sel;
    int32_t tnc_env_en;
    int32_t ltm_crv_x_axis_binnum;  // 0..24
    int32_t ltm_crv_x_axis_base;
};
static_assert(sizeof(alg1_in_param) == 4 * 101);

// The same statistics as alg2 gets, but with 2..65 bins that lie 64 levels apart.
using alg1_in_ltms = alg2_in_ltms;

struct alg1_in_isp {
    int32_t blk_x_num, blk_y_num;  // 1..12, 1..9
    int32_t width, height;
    int32_t roi_x, roi_y, roi_width, roi_height;
    int32_t tsf_table_missed;
    per_block lsc_table;  // shading gain in permille, rows of 12 blocks
    int32_t hlc_mode;     // 1: hlc_val bounds the clipping threshold
    int32_t hlc_val;
};

struct alg1_input_set {
    alg1_in_pipe pipe;
    alg1_in_ae ae;
    alg1_in_param param;
    alg1_in_ltms ltms;
    alg1_in_isp isp;
};

}  // namespace quelmar
