/*
 * Sets up the next statistics: the width of a histogram bin and the level at which bright pixels
 * clip. The bright tail of the global histogram gives a measured threshold, optional Q10 gains
 * turn it into a prediction, and that is bounded and fitted to the hardware. The state bridges
 * frames without usable statistics.
 */
#include "algorithm/alg1/ltms.h"

#include <algorithm>

#include "utility/arithmetic.h"
#include "utility/clip_threshold.h"
#include "utility/histogram.h"

namespace quelmar {
namespace {

// Levels a bin of the global histogram at an HDR ratio of 1000.
constexpr int32_t unit_bin_interval = 257;

// The product is 64 bits wide and saturates after the shift: level 5000 at gain 1536 becomes 7500.
int32_t apply_gain(int32_t level, int32_t gain_q10) {
    return saturate_cast<int32_t>((int64_t{level} * gain_q10) >> 10);
}

alg1_ltms_state predict_threshold(const older_log& log, const alg1_input_set& in) {
    const alg1_in_param& param = in.param;
    const int32_t bin_x100 = get_hist_tail_mean_bin(in.ltms.glb_hist, param.ct_perc, tail_side::bright);
    // `bin_x100` counts hundredths of a bin: an interval of 257 and a value of 6350 give 16319.
    const int32_t clipping_thd = saturate_cast<int32_t>(int64_t{in.ltms.bin_interval} * bin_x100 / 100);
    OLDER_LOG(log, "ct_perc (%d) clipping_thd (%d), bin_num(%d), bin_interval(%d), \n", param.ct_perc, clipping_thd,
              bin_x100, in.ltms.bin_interval);

    const int32_t measured = std::max(clipping_thd, 1);
    int32_t predicted = measured;
    if (param.pred_gct_en == 1) predicted = apply_gain(predicted, in.ae.stat_apply_ev_gain);
    // A gain of 0 stands for no gain; applying it would make the prediction 0.
    if (param.pred_gct_gain != 0) predicted = apply_gain(predicted, param.pred_gct_gain);
    OLDER_LOG(log, "glbhist gct: %d, pred gct: %d \n", measured, predicted);
    return {.hist_ct = measured, .pred_ct = predicted};
}

}  // namespace

void init_algorithm_ltms(const alg1_in_param& param, alg1_ltms_result& out) {
    out = {.bin_interval = unit_bin_interval,
           .gct_from_dma = param.gct_from_dma,
           .hw_ct = level_max,
           .ct_low_bound = level_max,
           .ct_high_bound = alg1_clip_th_max};
}

void algorithm_ltms(const older_log& log, alg1_ltms_state& state, const alg1_input_set& in, alg1_ltms_result& out) {
    if (in.ltms.null_stats == 1 || in.param.gct_from_dma == 1) {
        // Holds the last thresholds, but lifts the zeros of a fresh state to level_max.
        state = {.hist_ct = std::max(state.hist_ct, level_max), .pred_ct = std::max(state.pred_ct, level_max)};
    } else {
        state = predict_threshold(log, in);
    }

    const int32_t high_bound = in.isp.hlc_mode == 1 ? std::min(in.isp.hlc_val, alg1_clip_th_max) : alg1_clip_th_max;
    OLDER_LOG(log, "ct_lowBnd: %d, ct_highBnd: %d \n", level_max, high_bound);

    // The lower bound is applied last, so level_max wins over a smaller `hlc_val`.
    out = {.bin_interval = to_int(double(in.ae.app_hdr_ratio) * unit_bin_interval / 1000),
           .gct_from_dma = in.param.gct_from_dma,
           .hw_ct = cal_hw_clipping_thd(std::max(std::min(state.pred_ct, high_bound), level_max)),
           .ct_low_bound = level_max,
           .ct_high_bound = high_bound};
    log_succeeded(log, __func__);
}

}  // namespace quelmar
