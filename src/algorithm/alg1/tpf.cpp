#include "algorithm/alg1/tpf.h"

#include <algorithm>
#include <cmath>

#include "utility/clip_threshold.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

// The hardware's coarse steps can hold the threshold a little short of its target for good.
int32_t smooth_clip_th(int32_t previous, int32_t target, int32_t speed) {
    const int32_t wanted = read_segment({0, previous}, {100, target}, speed);
    return std::clamp(cal_hw_clipping_thd(wanted), level_max, alg1_clip_th_max);
}

int32_t smooth_cae_gain(int32_t previous, int32_t target, int64_t speed) {
    return int32_t((previous * (100 - speed) + target * speed + 50) / 100);
}

// The linear levels that the gamma levels `x` stand for under a threshold.
per_bin linear_axis(std::span<const int32_t> x, int32_t clip_th) {
    per_bin axis{};
    for (size_t i = 0; i < x.size(); ++i) {
        axis[i] = int32_t(div_round_or_zero(int64_t{gamma_decode_by_lut(x[i], level_max)} * clip_th, level_max));
    }
    return axis;
}

// The display level of a linear level after a plain gain.
int32_t gained_level(int32_t level, int32_t gain) {
    // One bit below gamma_encode_f's exponent, which shows in the results.
    constexpr float exponent = 0.45454544F;
    const int64_t gained = int64_t{level} * gain / q10_one;
    if (gained > level_max) return level_max;
    return to_int(std::pow(float(gained) / level_max, exponent) * level_max);
}

// The target at the filter's own positions. With 65 points on both sides those are the target's points already.
per_bin target_at(curve_view target, std::span<const int32_t> x) {
    per_bin values{};
    if (target.size() == max_bins && x.size() == max_bins) {
        std::ranges::copy(target.y, values.begin());
    } else {
        lookup_all(target, x, values);
    }
    return values;
}

// Moves a curve from one linear axis to another. The first points of an axis can all be 0; black stays the first.
per_bin resample(const per_bin& axis, const per_bin& values, std::span<const int32_t> new_axis) {
    per_bin moved{};
    resample_curve_linear(curve_view{axis, values}.first(new_axis.size()), new_axis, moved);
    moved[0] = values[0];
    return moved;
}

void trace_step(const older_log& log, const alg1_input_set& in, const alg1_tpf_state& before,
                const alg1_tpf_state& after) {
    const alg1_in_ae& ae = in.ae;
    OLDER_LOG(log,
              "pre_gct %d gctr %d gctt %d evcg %d f %d cwr %d cwv %d idx %d idx_max %d idx_min %d delta_ev %d s %d "
              "xs %d pre_cae_gain_lnr %d cae_gain_lnr %d smth_cae_gain_lnr %d\n",
              before.clip_th, after.clip_th, after.target_clip_th, 1, ae.pline_index_f, ae.cwr, ae.cwv,
              ae.pline_index_f, ae.pline_index_f_max, ae.pline_index_f_min, ae.delta_ev, in.param.curve_speed,
              in.param.gct_speed, before.cae_gain, in.pipe.ltm_gain_lnr, after.cae_gain);
}

}  // namespace

void algorithm_tpf(const older_log& log, alg1_tpf_state& state, const alg1_input_set& in, curve_view target,
                   int32_t target_clip_th, alg1_tpf_result& out) {
    const int points = in.param.tpf_point_num;
    const int32_t speed = in.param.curve_speed;
    const alg1_tpf_state previous = state;
    state.target_clip_th = target_clip_th;
    state.clip_th = smooth_clip_th(previous.clip_th, target_clip_th, in.param.gct_speed);
    state.cae_gain = smooth_cae_gain(previous.cae_gain, in.pipe.ltm_gain_lnr, speed);
    trace_step(log, in, previous, state);

    const std::span<int32_t> x = std::span(out.x).first(points);
    for (int i = 0; i < points; ++i) x[i] = i * div_or_zero(level_max + 1, points - 1);
    out.x_lnr = linear_axis(x, state.clip_th);
    const std::span<const int32_t> new_axis = std::span(out.x_lnr).first(points);

    // The held curve may be nowhere brighter than the CAE gain alone would make the picture.
    const per_bin held_axis = linear_axis(x, previous.clip_th);
    for (int i = 0; i < points; ++i) {
        state.curve[i] = std::min(state.curve[i], gained_level(held_axis[i], state.cae_gain));
    }

    const per_bin from = resample(held_axis, state.curve, new_axis);
    const per_bin to = resample(linear_axis(x, target_clip_th), target_at(target, x), new_axis);
    for (int i = 0; i < points; ++i) state.curve[i] = interp_linear_min_step(0, 100, from[i], to[i], speed);

    out.y = state.curve;
    out.point_num = points;
    out.clip_th = state.clip_th;
    log_succeeded(log, __func__);
}

}  // namespace quelmar
