/*
 * Turns a measured bright level into the clipping threshold of the statistics. scale_threshold
 * removes gain, then adds exposure and headroom; its `wanted` and the result of
 * threshold_low_bound fit the request that bound_threshold clamps and, if asked, holds under the
 * highlight limit. The last functions derive histogram spacing and start from the same gains and
 * curve ends. No state is kept between calls.
 */
#include "algorithm/common/ltms_threshold.h"

#include <algorithm>

#include "utility/gamma.h"

namespace quelmar {
namespace {

// Values of gct_r_en.
constexpr int32_t range_by_bounded_gain = 1;
constexpr int32_t range_by_isp_gain = 2;

constexpr int32_t max_ranges = 16;
constexpr int32_t blkhist_axis_max = (1 << 18) - 1;

// The linear level at which the sensor clips, after a Q10 gain.
int64_t sensor_range(const alg2_in_ae& ae, int32_t gain = q10_one) {
    // The one division comes last, so only the final result is truncated: a ratio of 2000 at unit
    // gain gives 8190.
    return int64_t{ae.app_hdr_ratio} * level_max * gain / (1000 * q10_one);
}

// Each division truncates before the next product, so reordering them can change the result: an
// ISP gain of 1500 gives a white of 5998, not 5998.5.
int64_t highlight_limit(const alg2_in_ae& ae, int32_t hlc_chk_gain) {
    const int64_t white = int64_t{ae.isp_gain} * level_max / q10_one;
    return white * hlc_chk_gain / q10_one * ae.app_hdr_ratio / 1000;
}

// value x 2^shift / divisor, all unsigned.
int32_t divide_fixed_point(int32_t value, int shift, int32_t divisor) {
    // A negative input is read as its unsigned pattern, so -1 would count as 4294967295;
    // scale_threshold clamps to 0 first.
    return saturate_cast<int32_t>(div_or_zero(uint64_t{uint32_t(value)} << shift, uint32_t(divisor)));
}

}  // namespace

threshold_steps scale_threshold(int32_t measured, const alg2_in_param& param, const alg2_in_ae& ae) {
    int32_t raw = std::max(measured, 0);
    if (param.rev_dgn_en != 0) raw = divide_fixed_point(raw, 10, ae.app_se_isp_gain);

    int32_t at_exposure = raw;
    // Only a gain above 1 counts, so this step never lowers the level. Half a unit is added to
    // round: 1001 at gain 1536 is 1501.5 and becomes 1502.
    if (ae.stat_apply_ev_gain > q10_one && param.ct_ev_en == 1) {
        at_exposure = saturate_cast<int32_t>((int64_t{ae.stat_apply_ev_gain} * raw + q10_one / 2) >> 10);
    }

    // Headroom is applied to at least 4095, so a dark frame with a gain of 2048 still asks for
    // 8190.
    const int64_t with_headroom = (int64_t{uint32_t(param.ct_hb_gain)} * std::max(at_exposure, level_max)) >> 10;
    return {raw, at_exposure, saturate_cast<int32_t>(std::min(with_headroom, sensor_range(ae) * max_ranges))};
}

int32_t curve_end_threshold(const alg2_in_pipe& pipe) {
    return divide_fixed_point(pipe.curve_x_end, 12, pipe.curve_x_divisor);
}

int32_t threshold_low_bound(const log_context& log, const char* name, const alg2_in_param& param, const alg2_in_ae& ae,
                            int32_t mode1_gain) {
    if (param.gct_r_en != range_by_bounded_gain && param.gct_r_en != range_by_isp_gain) {
        return saturate_cast<int32_t>(sensor_range(ae));
    }
    const int32_t gain = param.gct_r_en == range_by_bounded_gain ? mode1_gain : ae.isp_gain;
    const int32_t low_bound = saturate_cast<int32_t>(sensor_range(ae, gain));
    LOG_WARNING(log, name, " LTMS GCT apply DGN revert hdr ratio %d, low_bound %d, hdr ratio %d, isp gain %d\n",
                param.gct_r_en, low_bound, ae.app_hdr_ratio, ae.isp_gain);
    return low_bound;
}

int32_t bound_threshold(const log_context& log, const char* name, const threshold_request& request,
                        const alg2_in_param& param, const alg2_in_ae& ae, int32_t glb_clipping_thd, int32_t& hlc_gma) {
    int32_t high_bound = clip_th_max;
    if (param.hlc_protect_en == 1) {
        high_bound = request.pred_HLC;
        LOG_WARNING(log, name, " LTMS GCT high_bound %d by HLC val\n", high_bound);
    }

    int32_t threshold = request.wanted;
    if (param.ct_by_isp_en != 0) {
        threshold = to_int(ratio_f(ae.app_hdr_ratio, 1000) * level_max * ratio_f(ae.isp_gain, q10_one));
    }
    LOG_WARNING(log, name, " rev_dgn_en:%d, clipping thd:%d, app_hdr_ratio:%d scene_hdr_ratio:%d, isp_gain:%d\n",
                param.rev_dgn_en, threshold, ae.app_hdr_ratio, request.scene_hdr_ratio, ae.isp_gain);
    // The lower bound is applied first so that the upper one wins when they cross: 9000 and 8000
    // give 8000. std::clamp would be undefined for such bounds.
    threshold = std::min(std::max(threshold, request.low_bound), high_bound);
    // On this return `hlc_gma` keeps the caller's value.
    if (param.hlc_chk_en == 0) return threshold;

    const int64_t limit = highlight_limit(ae, param.hlc_chk_gain);
    // The HDR ratio is taken out again for the gamma level only; the threshold is compared with
    // the limit that includes it.
    const int64_t without_hdr = div_or_zero(limit * 1000, ae.app_hdr_ratio);
    threshold = std::min(threshold, saturate_cast<int32_t>(limit));
    hlc_gma = gamma_encode_by_lut(saturate_cast<int32_t>(without_hdr), glb_clipping_thd);
    LOG_WARNING(log, name, " hlc check %d %d\n", threshold, hlc_gma);
    return threshold;
}

uint32_t cal_bin_interval(const alg2_in_param& param, const alg2_in_ae& ae) {
    // Only mode 2 scales the width; mode 1 is treated as unit gain here. At unit gain a ratio of
    // 4000 gives 1028.
    const double gain = param.gct_r_en == range_by_isp_gain ? ae.isp_gain : q10_one;
    return saturate_cast<uint32_t>(gain * ae.app_hdr_ratio * unit_bin_interval / 1000 / q10_one);
}

int32_t cal_blkhist_low_bound(const alg2_in_pipe& pipe) {
    // The ratio is taken in linear light and encoded afterwards, then scaled to 262143.
    return to_int(gamma_encode(ratio_f(pipe.curve_x_start, pipe.curve_x_end)) * blkhist_axis_max);
}

}  // namespace quelmar
