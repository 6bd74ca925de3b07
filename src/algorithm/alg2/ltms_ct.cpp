/*
 * Derives the clipping threshold, bin interval and window for the next statistics, either from
 * this frame's global histogram or from the end of the pipe's curve. Both paths leave a threshold
 * in the state and hand back the scene's unbounded level. The threshold is then limited and
 * converted to the hardware's form, and only after that can the level be moved into this frame's
 * statistics domain, since hw_ct caps it. The result is copied from the finished state, so it
 * comes last.
 */
#include "algorithm/alg2/ltms_ct.h"

#include <algorithm>

#include "algorithm/common/ltms_threshold.h"
#include "utility/clip_threshold.h"
#include "utility/gamma.h"
#include "utility/histogram.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

constexpr const char* stage_name = "quelmar_calc_ltms";
constexpr uint32_t max_bin_interval = 0x1FFFF;

int32_t cal_low_bound(const log_context& log, const alg2_stage_in& in) {
    const int32_t low_bound = threshold_low_bound(log, stage_name, in.param, in.ae, std::min(in.ae.isp_gain, q10_one));
    if (in.param.gct_lb_fix_en == 0) return low_bound;
    // The gain is Q10: 1536 turns a bound of 2000 into 3000. The product is formed in 64 bits so
    // that it cannot overflow before the division.
    return saturate_cast<int32_t>(int64_t{in.param.ct_hb_gain} * low_bound / q10_one);
}

int32_t cap_by_hdr_ratio(const log_context& log, int32_t threshold, const alg2_stage_in& in) {
    const uint32_t permille = lookup({in.param.gct_hb_knots, in.param.gct_hb_values}, in.ae.app_hdr_ratio);
    // A table value of 1000 permille stands for level 4096, so 1500 gives 6144.
    const int32_t high_bound = saturate_cast<int32_t>(uint64_t{permille} * 4096 / 1000);
    const int32_t capped = std::min(threshold, high_bound);
    LOG_WARNING(log, stage_name, " gct high bound %d %d\n", capped, high_bound);
    return capped;
}

// Both ways of choosing the threshold return the level that the scene needs, which no bound has touched.
int32_t choose_by_histogram(const log_context& log, alg2_ltms_ct_state& state, const alg2_stage_in& in,
                            int32_t& hlc_gma) {
    const threshold_steps steps = scale_threshold(cal_ltms_ct(log, in), in.param, in.ae);
    state.ct_raw = steps.raw;
    state.ct_ev = steps.at_exposure;

    // The bounds shape only ltms_ct. The caller still gets steps.wanted, which it needs for
    // ltm_gctr.
    const threshold_request request = {steps.wanted, cal_low_bound(log, in), state.pred_HLC, in.pipe.scene_hdr_ratio};
    state.ltms_ct = bound_threshold(log, stage_name, request, in.param, in.ae, in.ltms.glb_clipping_thd, state.hlc_gma);
    if (in.param.hlc_chk_en != 0) hlc_gma = state.hlc_gma;
    // This cap follows the other bounds, so where they conflict it wins, even over the low bound.
    if (in.param.gct_hb_en != 0) state.ltms_ct = cap_by_hdr_ratio(log, state.ltms_ct, in);
    return steps.wanted;
}

int32_t choose_by_curve_end(alg2_ltms_ct_state& state, const alg2_in_pipe& pipe) {
    state.ltms_ct = curve_end_threshold(pipe);
    state.ct_raw = state.ct_ev = pipe.curve_x_end;
    return pipe.curve_x_end;
}

alg2_ltms_ct_result make_result(const alg2_ltms_ct_state& state, const alg2_stage_in& in) {
    const statistics_window window = window_of_crop(in.isp);
    return {.hw_ct = state.hw_ct,
            .ltm_gctr = state.ltm_gctr,
            .bin_interval = state.bin_interval,
            .hdr_ratio = in.ae.app_hdr_ratio,
            .win_x0 = window.x0,
            .win_x1 = window.x1,
            .win_y0 = window.y0,
            .win_y1 = window.y1,
            .ltms_lcl = in.param.ltms_lcl,
            .ltms_blkhist_mb = in.param.ltms_blkhist_mb,
            .ltms_param_127 = in.param.ltms_param_127,
            .ltms_blkhist_lb = cal_blkhist_low_bound(in.pipe)};
}

}  // namespace

void quelmar_init_ltms(alg2_ltms_ct_state& state) {
    state.pred_HLC = level_max;
    state.hw_ct = level_max;
    state.bin_interval = unit_bin_interval;
}

int32_t cal_ltms_ct(const log_context& log, const alg2_stage_in& in) {
    const int32_t bin_x100 = get_hist_tail_mean_bin(in.ltms.glb_hist, in.param.ct_perc, tail_side::bright);
    // The mean bin comes in hundredths to keep its fraction: bin 12.50 arrives as 1250, and with
    // an interval of 64 the level is 800.
    const int32_t level = saturate_cast<int32_t>(int64_t{in.ltms.bin_interval} * bin_x100 / 100);
    LOG_WARNING(log, __func__, "ct_perc (%d), clipping_thd (%d), bin_num(%d), bin_interval(%d)\n", in.param.ct_perc,
                level, bin_x100, in.ltms.bin_interval);
    return std::max(level, 0);
}

void quelmar_calc_ltms(const log_context& log, alg2_ltms_ct_state& state, const alg2_stage_in& in,
                       alg2_ltms_ct_result& result, int32_t& hlc_gma) {
    // Reset for each frame, because the curve path does not write it and would otherwise leave an
    // old value in the dump.
    state.pred_HLC = level_max;
    const int32_t scene_level = in.param.ct_by_curve_en != 0 ? choose_by_curve_end(state, in.pipe)
                                                             : choose_by_histogram(log, state, in, hlc_gma);
    state.ltms_ct = limit_threshold(state.ltms_ct);
    state.hw_ct = cal_hw_clipping_thd(state.ltms_ct);

    const float to_statistics = ratio_f(in.ltms.glb_clipping_thd, in.ltms.ltmso_ct);
    // With glb_clipping_thd 8192 and ltmso_ct 4096 the ratio is 2, so a scene level of 6000 under
    // a hw_ct of 5000 gives 10000 before the limit.
    state.ltm_gctr = limit_threshold(to_int(to_statistics * float(std::min(scene_level, state.hw_ct))));
    state.bin_interval = std::clamp<uint32_t>(cal_bin_interval(in.param, in.ae), unit_bin_interval, max_bin_interval);

    result = make_result(state, in);
    LOG_WARNING(log, stage_name, " ltms_blkhist_lb (%d), ltms_blkhist_mb(%d), hw_ct(%d), bin_interval(%d)\n",
                result.ltms_blkhist_lb, result.ltms_blkhist_mb, result.hw_ct, result.bin_interval);
}

}  // namespace quelmar
