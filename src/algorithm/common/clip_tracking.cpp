/*
 * Computes the steps by which a held clipping threshold follows exposure and scene. Exposure
 * differences become factors on linear levels, and the threshold then moves part of the way to its
 * prediction and is fitted to the hardware.
 */
#include "algorithm/common/clip_tracking.h"

#include <algorithm>
#include <cmath>

#include "utility/clip_threshold.h"
#include "utility/interpolation.h"

namespace quelmar {

double gain_of_stops(double milli_stops) {
    return std::exp2(milli_stops / 1000);
}

int32_t exposure_gap(int32_t cwr, int32_t cwv) {
    return wrapping_abs(to_int((std::log2(cwr) - std::log2(cwv)) * 1000));
}

double exposure_gain(const alg2_in_ae& ae, const alg2_in_param& param, int32_t pre_pline_idx_f) {
    const int64_t index_change = int64_t{ae.pline_index_f} - pre_pline_idx_f;
    // With rvevp 0, an index 1000 higher than the last one halves the levels: 2^-1 = 0.5.
    // Otherwise an lv_scale of 0 gives a gain of 1.
    return gain_of_stops(double(param.rvevp == 0 ? -index_change : div_or_zero(index_change * 100 / 8, ae.lv_scale)));
}

int32_t fade_gain_by_level(const alg2_in_param& param, int32_t gain_permille, int32_t level) {
    return read_segment({param.tpf_nle_lo, 1000}, {param.tpf_nle_hi, gain_permille}, level);
}

int32_t lowest_evc_gct(const alg2_in_param& param) {
    return param.rvevp != 0 ? level_max : 32;
}

int32_t threshold_speed(int32_t evc_gct, int32_t pred_gct, int32_t base_speed) {
    return pred_gct > evc_gct ? full_speed : base_speed;
}

int32_t next_clip_threshold(int32_t evc_gct, int32_t pred_gct, int32_t speed, int32_t hdr_ratio) {
    // From 10000 towards 8000 at speed 25 this gives 9500. An hdr_ratio of 0 ends at the lower
    // clamp, 4095.
    const int32_t stepped = read_segment({0, evc_gct}, {full_speed, pred_gct}, speed);

    // The hardware sees levels with the HDR ratio applied.
    const int32_t in_hardware =
        cal_hw_clipping_thd(saturate_cast<int32_t>((int64_t{hdr_ratio} * stepped + 500) / 1000));
    const int64_t threshold = div_round_or_zero(int64_t{in_hardware} * 1000, hdr_ratio);
    return int32_t(std::clamp<int64_t>(threshold, level_max, clip_th_max));
}

}  // namespace quelmar
