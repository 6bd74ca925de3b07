/*
 * Turns a reference anchor into a point on the CAE curves, works out the minimum gain there, and
 * splits the CAE gain between LTM and the tone curve. Levels pass between gamma and linear form on
 * two scales: reference points are relative to central_gct, targets to 4095.
 */
#include "algorithm/common/tone_gain.h"

#include <algorithm>

#include "algorithm/common/cae_anchors.h"

namespace quelmar {
namespace {

constexpr int32_t untuned_target_level = 70;
constexpr int32_t fallback_ref_point_lnr = 100;  // stands in for a reference point at black

int32_t to_linear_f(int32_t level, int32_t linear_white) {
    return to_int(gamma_decode_f(ratio_f(level, level_max)) * float(linear_white));
}

}  // namespace

int32_t tuned_target_level(const alg2_in_param& param, int32_t lv_x10) {
    if (param.target_by_lv_en == 1) return lookup({param.target_lv_knots, param.target_lv_values}, lv_x10);
    return param.target_y_default != 0 ? param.target_y_default : untuned_target_level;
}

reference_point find_ref_point(const log_context& log, const char* name, const cae_curves& curves, int32_t ref_anchor,
                               const alg2_in_param& param) {
    const int32_t shifted = ref_anchor + param.r_sft_amount;
    // Outside ref_by_mid_y the anchor is an input level and only needs encoding; otherwise it is
    // an output level, and the inverse curve finds the input that yields it.
    if (param.ref_point_mode != ref_by_mid_y) return {gamma_level(ratio_f(shifted, curves.central_gct)), shifted, 0};

    const int32_t y_gma = gamma_level(ratio_f(shifted, level_max));
    LOG_WARNING(log, name, "mid_y_lnr:%d, mid_y_sft_lnr:%d, mid_y_sft_gma:%d, sft_amoutn:%d\n", ref_anchor, shifted,
                y_gma, param.r_sft_amount);
    const curve_view curve = param.ref_anchor_process_en == 1 ? curves.central : curves.normal;
    return {lookup(curve.inverse(), y_gma), shifted, y_gma};
}

minimum_gain min_gain_at(int32_t ref_point, int32_t central_gct, int32_t min_ltm_gain) {
    const int32_t ref_point_lnr = to_int(gamma_decode(double(ref_point) / level_max) * central_gct);
    // A gain of 2048 on linear 150 gives 307200, which the two divisions below bring to 300 over
    // 4095.
    const double lifted_q10 = float(min_ltm_gain) * float(ref_point_lnr);
    const int32_t target_gma = gamma_level(lifted_q10 / level_max / q10_one);
    return {ref_point_lnr, target_gma, gain_between(ref_point, target_gma)};
}

gain_split split_gain(int32_t cae_gain, int32_t wanted, int32_t max_tnc_gain) {
    const int32_t tnc_limit = to_int(gamma_encode(double(max_tnc_gain) / q10_one) * q10_one);
    // Wanting no gain at all makes the quotient infinite, and the tone curve takes all that it can.
    const int32_t tnc_gain = std::min(to_int(ratio_f(cae_gain, wanted) * q10_one), tnc_limit);
    // With a CAE gain of 3072 and 2048 wanted, the tone curve takes 1536 and LTM 2048; under a
    // limit of 1024, LTM keeps all 3072.
    return {gain_between_f(tnc_gain, cae_gain), tnc_gain};
}

linear_gain to_linear_gain(int32_t ref_point, int32_t target_gma, int32_t central_gct, int32_t hdr_ratio) {
    int32_t ref_point_lnr = to_linear_f(ref_point, central_gct);
    // At 0, gain_between() would return 0, and the floor of 1024 would leave a black reference
    // point without any lift.
    if (ref_point_lnr == 0) ref_point_lnr = fallback_ref_point_lnr;
    const int32_t target_lnr = to_linear_f(target_gma, level_max);
    const int32_t gain = std::max(gain_between(ref_point_lnr, target_lnr), q10_one);
    return {ref_point_lnr, target_lnr, gain, saturate_cast<int32_t>(div_or_zero(int64_t{gain} * 1000, hdr_ratio))};
}

}  // namespace quelmar
