/*
 * Turns the tuning record into alg1's parameters, choosing two gains by light value and scaling
 * the curve speed by the exposure error. Block, bin and point counts are limited here, so that
 * later steps can use them as loop bounds and indices. The ae record must be filled first, since
 * lv_x10, cwr and cwv come from it.
 */
#include <algorithm>
#include <cmath>

#include "preproc/light_value.h"
#include "preproc/older_preproc.h"

namespace quelmar {
namespace {

int32_t q10_at_light_value(std::span<const int32_t, light_value_count> permille, int32_t lv_x10) {
    // Converts permille to Q10: 1500 becomes 1500 * 1024 / 1000 = 1536. The light value is limited
    // to the table's range first, and the product is 64-bit so that it cannot overflow.
    return int32_t(int64_t{at_light_value(permille, std::clamp(lv_x10, 0, lv_x10_max))} * q10_one / 1000);
}

int32_t point_count(int32_t wanted, int32_t default_count) {
    // Zero asks for the default. Other values are held to 2 or more, so 1 becomes 2 and a curve
    // keeps both a first and a last point.
    return wanted == 0 ? default_count : std::clamp(wanted, 2, max_bins);
}

// The curve's speed depends on how far auto exposure is from its target.
int32_t cal_curve_speed(const quelmar_if2_tuning& tuning, const alg1_in_ae& ae) {
    // The error is in thousandths of an exposure step with its sign dropped: cwr 64 against cwv 32
    // gives (6 - 5) * 1000 = 1000, and so does the reverse.
    const int32_t ev_error = wrapping_abs(to_int((std::log2(ae.cwr) - std::log2(ae.cwv)) * 1000));
    const int32_t percent = lookup({tuning.speed_ev_knots, tuning.speed_ev_ratios}, ev_error);
    // The looked-up ratio is a percentage: a speed of 80 at 50 percent gives 40.
    return int32_t(div_round_or_zero(int64_t{tuning.curve_speed} * percent, 100));
}

int32_t known_mode(int32_t mode) {
    // A mode outside the known range becomes linear, so later code need not handle unknown values.
    return mode >= LTM_ALGO_MODE_GLOBAL && mode <= LTM_ALGO_MODE_PROTECT ? mode : LTM_ALGO_MODE_LINEAR;
}

}  // namespace

void preproc_param(const older_log& log, const quelmar_if2_tuning& tuning, int32_t param_id, const alg1_in_ae& ae,
                   alg1_in_param& out) {
    OLDER_LOG(log, "param_id: %d \n", param_id);
    out = {.blk_x_num = std::clamp(tuning.blk_x_num, 0, max_blk_x),
           .blk_y_num = std::clamp(tuning.blk_y_num, 0, max_blk_y),
           .gct_from_dma = tuning.gct_from_dma,
           .pred_gct_gain = q10_at_light_value(tuning.pred_gct_gain, ae.lv_x10),
           .ct_perc = tuning.ct_perc,
           .lct_tail_perc = tuning.lct_tail_perc,
           .lct_cap_ratio = q10_at_light_value(tuning.lct_cap_ratio, ae.lv_x10),
           .pred_gct_en = tuning.pred_gct_en,
           .pred_lct_en = tuning.pred_lct_en,
           .curve_bin_num = point_count(tuning.curve_bin_num, max_bins),
           .roi_en = tuning.roi_en,
           .roi_x = tuning.roi_x,
           .roi_y = tuning.roi_y,
           .roi_width = tuning.roi_width,
           .roi_height = tuning.roi_height,
           .g1_floor_level = tuning.g1_floor_level,
           .g1_floor_blend = tuning.g1_floor_blend,
           .param_w17 = tuning.tuning_w86,
           .param_w18 = std::to_array(tuning.tuning_w89),
           .param_w28 = std::to_array(tuning.tuning_w99),
           .gct_speed = tuning.gct_speed,
           .curve_speed = cal_curve_speed(tuning, ae),
           .tpf_point_num = point_count(tuning.tpf_point_num, curve_nodes),
           .ltm_mode = known_mode(tuning.ltm_mode),
           .ltm_curve_cp_sel = tuning.ltm_curve_cp_sel,
           .tnc_env_en = tuning.tnc_env_en,
           .ltm_crv_x_axis_binnum = std::clamp(tuning.ltm_crv_x_axis_binnum, 0, pipe_points),
           .ltm_crv_x_axis_base = tuning.ltm_crv_x_axis_base};
    OLDER_LOG(log, "'%s' has exited\n", __func__);
}

}  // namespace quelmar
