/*
 * Chooses the clipping threshold, either from the end of the pipeline's curve or from the bright
 * tail of the global histogram, and fills the record of statistics settings. Both choices store
 * the threshold in ltms_gct and return the level that the scene asks for. The hardware threshold
 * is derived from ltms_gct, and only then the tone stages' threshold, which depends on it.
 */
#include "algorithm/alg2_full/ltms_info.h"

#include <algorithm>

#include "algorithm/alg2_full/state.h"
#include "algorithm/common/ltms_threshold.h"
#include "utility/clip_threshold.h"
#include "utility/histogram.h"

namespace quelmar {
namespace {

constexpr const char* stage_name = "quelmar_alg2_get_vhdr_ltms_info";

int32_t get_vhdr_ltms_ct_from_ltms_glb_hist_without_bnd(const log_context& log, const alg2_full_inputs& in) {
    const int32_t bin_x100 = get_hist_tail_mean_bin(in.ltms.glb_hist, in.param.ct_perc, tail_side::bright);
    // The floor keeps a negative level out of the exposure scaling that follows.
    const int32_t level = std::max(in.level_of_bin(bin_x100), 0);
    LOG_WARNING(log, __func__, " clipping_thd (%d), hdr_ratio(%d), bin_num(%d), bin_interval(%f)\n", level,
                in.ae.app_hdr_ratio, bin_x100, in.bin_interval);
    return level;
}

// Returns the level that the scene needs, which no bound has touched.
int32_t choose_by_histogram(const log_context& log, full_ltms_info& info, const alg2_full_inputs& in) {
    const int32_t measured = get_vhdr_ltms_ct_from_ltms_glb_hist_without_bnd(log, in);
    const threshold_steps steps = scale_threshold(measured, in.param, in.ae);
    info.ltms_ct_hist = steps.raw;
    info.ltms_ct_ev = steps.at_exposure;

    // An ISP gain below 1024 counts as 1024, so a gain of 800 does not enter the low bound.
    const int32_t low_bound = threshold_low_bound(log, stage_name, in.param, in.ae, std::max(in.ae.isp_gain, q10_one));
    const threshold_request request = {steps.wanted, low_bound, info.pred_HLC, in.pipe.scene_hdr_ratio};
    info.ltms_gct = bound_threshold(log, stage_name, request, in.param, in.ae, in.ltms.glb_clipping_thd, info.hlc_gma);
    return steps.wanted;
}

int32_t choose_by_curve_end(full_ltms_info& info, const alg2_in_pipe& pipe) {
    // No histogram is read here, so all three thresholds are equal and the scene's level is the
    // same as ltms_gct.
    info.ltms_gct = info.ltms_ct_hist = info.ltms_ct_ev = curve_end_threshold(pipe);
    return info.ltms_gct;
}

}  // namespace

void quelmar_alg2_get_vhdr_ltms_info(const log_context& log, alg2_full_data& data, const alg2_input_set& in,
                                     alg2_out_ltms& out) {
    full_ltms_info& info = data.ltms_info;
    const int32_t scene_level =
        in.param.ct_by_curve_en != 0 ? choose_by_curve_end(info, in.pipe) : choose_by_histogram(log, info, data.in);
    info.ltms_hw_ct = cal_hw_clipping_thd(limit_threshold(info.ltms_gct));

    // The scene's level may exceed what the hardware applies, so it is held to that first. The
    // type is 64 bits wide because a level of 2097152 times a ratio of 1024 would already overflow
    // 32.
    const int64_t held_level = std::min(scene_level, info.ltms_hw_ct);
    // Adding half of 1024 rounds the Q10 product: 4001 with a ratio of 1536 is 6001.5 and becomes
    // 6002.
    info.ltm_clipping_thd = limit_threshold((held_level * data.in.ltms.glb_ct_ratio_q10 + q10_one / 2) >> 10);
    info.ltms_bin_interval = int32_t(cal_bin_interval(data.in.param, data.in.ae));

    // Replaces the whole record, so nothing from an earlier frame remains in it.
    out = {.hw_ct = info.ltms_hw_ct,
           .bin_interval = info.ltms_bin_interval,
           .win_x0 = data.in.window.x0,
           .win_y0 = data.in.window.y0,
           .win_x1 = data.in.window.x1,
           .win_y1 = data.in.window.y1,
           .ltms_blkhist_mb = data.in.param.ltms_blkhist_mb,
           .hdr_ratio = in.ae.app_hdr_ratio,
           .ltms_lcl = data.in.param.ltms_lcl,
           .ltms_param_127 = data.in.param.ltms_param_127,
           .ltms_blkhist_lb = cal_blkhist_low_bound(in.pipe)};
}

}  // namespace quelmar
