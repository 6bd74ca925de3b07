#pragma once

#include "quelmar/inputs.h"
#include "records/layout.h"

namespace quelmar {

// The frame's tuning. A field called param_wN is carried and dumped, and has no better name.
struct alg2_in_param {
    int32_t param_version;
    int32_t param_id;
    int32_t ct_perc_raw;
    int32_t param_version_copy;
    int32_t nvram_size;  // the spatial filter's kernel size, as asked for
    int32_t param_w5, param_w6;
    words<14> blk_gain_lut_x;
    words<14> blk_gain_lut_y;  // Q10
    int32_t gbr;               // Q10 weight of the global curve in every block
    int32_t lct_cap_ratio;     // Q10
    int32_t rc;                // dark-contrast mode of the block curves
    int32_t param_w38;
    int32_t lct_tail_perc;  // permille
    int32_t lcl_glb_ref_en;
    int32_t param_w41, param_w42;
    int32_t spf_en;
    int32_t spf_uniform_ratio;  // Q10
    int32_t spf_hist_diff_th;
    int32_t spf_curve_diff_th;
    int32_t spf_dist_th;  // squared distance in blocks
    int32_t blk_top_fix_en;
    int32_t blk_top_zero;
    int32_t spf_curve_diff_en;
    int32_t spf_hist_diff_en;
    int32_t manual_curve_mode;
    words<14> gct_gain_lut_x;
    words<14> gct_gain_lut_y;  // Q10
    int32_t ref_pt_alt_ratio;
    int32_t cust_lv_tbl_en;
    int32_t blk_top_ratio;    // Q10
    int32_t ct_hb_gain;       // Q10
    int32_t spf_blend_ratio;  // Q10
    int32_t hb_blend;         // Q10
    int32_t ref_target_ratio;
    int32_t tpf_base_speed;  // percent a frame
    int32_t ltms_lcl;
    int32_t curve_bin_num;  // 33 or 65; 0 before the first tuning
    int32_t curve_bin_shift;
    int32_t ltms_blkhist_mb;
    int32_t glb_curve_pt_num;  // may be 1024: read it through glb_curve_points()
    int32_t param_w94;
    words<4> clip_share_lut;  // two knots, then their two Q10 values
    int32_t param_w99;
    int32_t ct_ev_en;
    int32_t ref_speed_lut_en;
    words<3> ref_speed_lut_x;
    words<3> ref_speed_lut_y;
    int32_t param_w108, param_w109, param_w110, param_w111, param_w112, param_w113;
    int32_t wglb;                                            // how the block curves are averaged into the joint curve
    int32_t anchor_blend_b, anchor_blend_e, anchor_blend_c;  // Q10
    int32_t h_limit_en;
    int32_t glb_contrast_rat;  // Q10
    int32_t gct_r_en;
    int32_t hlc_protect_en;
    int32_t gcs;  // Q10 weight of the cumulative histogram in the reference curve
    int32_t param_w123, param_w124, param_w125;
    int32_t glb_dark_rat;  // Q10
    int32_t ltms_param_127;
    int32_t face_tpf_dis, face_tpf_s;
    int32_t param_w130, param_w131, param_w132;
    int32_t single_hdr_plus_en;
    int32_t param_w134;
    int32_t target_y_default;
    int32_t max_tnc_gain;  // Q10
    int32_t ct_by_isp_en;
    int32_t param_w138, param_w139;
    int32_t local_tone_mode;        // 0 linear, 1 global, 2 local
    int32_t real_ct_dr_multiplier;  // Q10
    words<4> face_gain_lut;
    int32_t ct_perc;  // permille
    quelmar_db_key db_key;
    int32_t para_major, para_minor;
    int32_t rev_dgn_en;
    int32_t dgn_16_gain_en;
    int32_t new_lct_clip_en;
    int32_t min_ltm_gain;  // Q10
    int32_t r_sft_amount;
    int32_t glb_curve_33bin_en;
    int32_t gen_curve_mode;
    int32_t ref_point_mode;
    int32_t cust_anchor_en;
    int32_t hlc_chk_en;
    int32_t hlc_chk_gain;  // Q10
    int32_t lct_low_bnd_en;
    int32_t lcl_bezier_refine;
    int32_t rvevp;
    int32_t glb_contrast_en;
    int32_t target_by_lv_en;
    words<5> target_lv_knots;
    words<5> target_lv_values;
    int32_t ref_anchor_process_en;
    int32_t manual_mt_y_en;
    int32_t manual_mt_prec;  // permille
    int32_t gain_anchor_process_en;
    int32_t glb_curve_by_real_gct_en;
    int32_t glb_curve_4p_en;
    int32_t cae_curve_6p_en;
    int32_t gm_smth;
    int32_t plbfe;
    int32_t gain_ref_mt;
    int32_t lv_dr_en;
    std::array<words<8>, 5> target_ratio_tbl;  // Q10, by light value and dynamic range
    int32_t ref_anchor_fix_en;
    int32_t gct_lb_fix_en;
    int32_t tpf_nle_lo, tpf_nle_hi;
    int32_t tpf_ev_comp_en;
    int32_t target_by_ratio;
    int32_t dr_bt_mode;
    int32_t ct_by_curve_en;
    int32_t blk_gain_by_cae_en;
    int32_t local_dark_contrast;
    int32_t param_w254;
    int32_t dr_by_compression_rate_en;
    int32_t param_w256;
    int32_t manual_gain_en;
    int32_t manual_gain_value;  // Q10
    int32_t param_w259;
    int32_t gct_hb_en;
    words<5> gct_hb_knots;   // HDR ratios
    words<5> gct_hb_values;  // permille
    int32_t compand_ratio_en;
    words<5> compand_ratio_knots;
    words<5> compand_ratio_values;  // percent
    int32_t compand_point_en;
    int32_t below_ref_glb_en;
    int32_t newlnr_slope_en;
    int32_t ep_ext_mode;
    words<5> ep_ext_x;
    words<5> ep_ext_y;  // permille of 4095
    int32_t param_w296;
    int32_t ep_clip_en;
    int32_t wt_x_lb, wt_x_hb;
    words<3> wt_y_lv_th;
    words<3> wt_y_dr_th;
    std::array<words<3>, 3> wt_y;  // Q10, by light value and dynamic range
    int32_t glb_compand_mode;
    int32_t ueie;
    int32_t lepe;
};
static_assert(sizeof(alg2_in_param) == 1272);  // dumped byte for byte
ASSERT_WORD(alg2_in_param, gbr, 35);
ASSERT_WORD(alg2_in_param, manual_curve_mode, 52);
ASSERT_WORD(alg2_in_param, curve_bin_num, 90);
ASSERT_WORD(alg2_in_param, wglb, 114);
ASSERT_WORD(alg2_in_param, single_hdr_plus_en, 133);
ASSERT_WORD(alg2_in_param, db_key, 147);
ASSERT_WORD(alg2_in_param, rvevp, 180);
ASSERT_WORD(alg2_in_param, target_ratio_tbl, 204);
ASSERT_WORD(alg2_in_param, gct_hb_en, 260);
ASSERT_WORD(alg2_in_param, wt_x_lb, 298);

// The points of the global curve that are in use: never more than the arrays and the block curves have.
constexpr int glb_curve_points(const alg2_in_param& param) {
    if (param.glb_curve_pt_num < 0) return 0;
    return param.glb_curve_pt_num < param.curve_bin_num ? param.glb_curve_pt_num : param.curve_bin_num;
}

}  // namespace quelmar
