// Statistics are measured with one exposure ("stt") and the curves are applied to a later one ("app").
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "utility/arithmetic.h"

namespace quelmar {

constexpr int32_t hdr_ratio_min = 1000;

// `time_by_gain` is the exposure time times the analogue gain.
constexpr int64_t exposure_product(int64_t time_by_gain, int32_t dcg_gain) {
    return time_by_gain * std::max(dcg_gain, q10_one);
}

// app / stt in Q10.
constexpr int32_t cal_se_ev_diff(int64_t stt_product, int64_t app_product) {
    const int64_t divisor = stt_product / q10_one != 0 ? stt_product / q10_one : 1;
    const int64_t rounded = app_product / q10_one * q10_one + divisor / 2;
    return int32_t(uint64_t(rounded) / uint64_t(divisor));
}

// The host's ISP gains are Q12.
constexpr int32_t isp_gain_q10(int32_t isp_gain) {
    return isp_gain / 4;
}

// What comes after the sensor.
struct digital_gains {
    int32_t isp_gain;   // Q10
    int32_t hdr_ratio;  // permille
};

// The Q10 gain from the statistics' levels to the applied frame's. Empty when a statistics gain is 0.
constexpr std::optional<int32_t> cal_stat_apply_ev_gain(int32_t se_ev_diff, digital_gains stt, digital_gains app) {
    if (stt.isp_gain == 0 || stt.hdr_ratio == 0) return std::nullopt;
    const uint64_t after_isp = uint64_t{uint32_t(se_ev_diff)} * uint32_t(app.isp_gain) / uint32_t(stt.isp_gain);
    return int32_t(after_isp * uint32_t(app.hdr_ratio) / uint32_t(stt.hdr_ratio));
}

// 2^ev in Q10; `ev` is in thousandths.
inline int32_t gain_of_ev(double ev) {
    return to_int(std::exp2(ev / 1000) * q10_one);
}

// gain / 2^ev, rounded.
inline int32_t without_ev_offset(int32_t gain, int32_t ev) {
    return int32_t(div_round_or_zero(int64_t{gain} * q10_one, gain_of_ev(ev)));
}

}  // namespace quelmar
