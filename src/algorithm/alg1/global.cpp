#include "algorithm/alg1/global.h"

#include <algorithm>

#include "utility/axes.h"
#include "utility/gamma.h"
#include "utility/histogram.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

// A bin's weight by its cumulative share in permille: the median counts most, the extremes not at all.
constexpr words<17> bell_shares = {0, 62, 125, 187, 250, 312, 375, 437, 500, 562, 625, 687, 750, 812, 875, 937, 1000};
constexpr words<17> bell_weights = {0, 1, 3, 8, 17, 31, 46, 59, 64, 59, 46, 31, 17, 8, 3, 1, 0};

per_bin weigh_towards_median(const alg1_in_ltms& ltms) {
    const int32_t total = std::max(ltms.lct_glb_cdf_last, 1);
    curve_reader bell({bell_shares, bell_weights});
    per_bin weighted{};
    for (int i = 0; i < ltms.curve_bin_num; ++i) {
        const int32_t share = int32_t(int64_t{ltms.lct_glb_cdf[i]} * 1000 / total);
        weighted[i] = ltms.lct_glb_hist[i] * bell.at(share);
    }
    return weighted;
}

// The means of the first one to four quarters of the pixels, each weighted by its rise over the one before. From the
// bright side the means fall, so the result is the mean of all.
int32_t blend_quarter_means(histogram_view hist, std::span<const int32_t> axis, tail_side side) {
    constexpr words<4> quarters = {250, 500, 750, 1000};
    words<4> means{};
    get_hist_tail_means(hist, axis, hist_total(hist), quarters, means, side);
    if (means.back() <= means.front()) return means.back();

    int64_t weighted = 0;
    for (size_t i = 1; i < means.size(); ++i) weighted += (int64_t{means[i]} - means[i - 1]) * means[i];
    return int32_t(weighted / (int64_t{means.back()} - means.front()));
}

anchor_triple find_control_points(const alg1_input_set& in) {
    const alg1_in_ltms& ltms = in.ltms;
    const per_bin weighted = weigh_towards_median(ltms);
    const histogram_view hist = std::span(weighted).first(ltms.curve_bin_num);
    const int32_t dark_level = blend_quarter_means(hist, ltms.bin_axis_copy, tail_side::dark);
    const int32_t bright_level = blend_quarter_means(hist, ltms.bin_axis_copy, tail_side::bright);

    int32_t g1 = std::min(dark_level, ltms.glb_white_gma / 2);
    if (const int64_t blend = in.param.g1_floor_blend; blend > 0) {
        const int32_t floor = gamma_encode_by_lut(in.param.g1_floor_level, ltms.glb_clipping_thd);
        g1 = int32_t((g1 * (q10_one - blend) + blend * std::min(dark_level, floor)) >> 10);
    }
    return {g1, std::max(bright_level, ltms.glb_white_gma), level_max};
}

// One coordinate of a cubic Bezier curve from 0, at evenly spaced t.
per_bin sample_cubic_bezier(const anchor_triple& control, int count) {
    per_bin samples{};
    for (int i = 0; i < count; ++i) {
        const float t = ratio_f(i, count - 1);
        const float u = 1 - t;
        const double b1 = t * (u * u);
        const double b2 = t * t * u;
        const double b3 = t * t * t;
        samples[i] = to_int(b3 * control[2] + 3.0 * control[0] * b1 + 3.0 * control[1] * b2);
    }
    return samples;
}

void build_curve(const older_log& log, alg1_global_state& state, const alg1_input_set& in) {
    const alg1_in_ltms& ltms = in.ltms;
    const int bins = ltms.curve_bin_num;
    state.gct = ltms.glb_clipping_thd;
    OLDER_LOG(log, "lcl_rarefaction %d gct %d\n", bins, state.gct);

    state.g = find_control_points(in);
    OLDER_LOG(log, "G1/G2/G3 = %d/%d/%d\n", state.g[0], state.g[1], state.g[2]);

    // Each control point is shown as bright as it would be without tone mapping, up to white.
    anchor_triple shown{};
    for (size_t k = 0; k < shown.size(); ++k) {
        state.g_y[k] = int32_t(int64_t{gamma_decode_by_lut(state.g[k], level_max)} * state.gct / level_max);
        const int64_t level = div_or_zero(int64_t{state.g[k]} * level_max, ltms.glb_white_gma_q10);
        shown[k] = int32_t(std::min<int64_t>(level, level_max));
    }
    OLDER_LOG(log, "G1/G2/G3 = %d/%d/%d, G1_Y/G2_Y/G3_Y = %d/%d/%d\n", state.g[0], state.g[1], state.g[2], state.g_y[0],
              state.g_y[1], state.g_y[2]);

    const per_bin x = sample_cubic_bezier(state.g, bins);
    const per_bin y = sample_cubic_bezier(shown, bins);
    lookup_all(curve_view{x, y}.first(bins), std::span(ltms.bin_axis_copy).first(bins), state.curve);
}

// The held curve stays; its axis and its first two control points are scaled from the held threshold to the new one.
void rescale_held_curve(alg1_global_state& state, int32_t new_gct, std::span<int32_t> axis) {
    const int64_t ratio = div_round_or_zero(int64_t{state.gct} * q10_one, new_gct);
    const int64_t scale = to_int(gamma_encode_f(float(ratio) / q10_one) * q10_one);
    for (int32_t& x : axis) x = int32_t(scale * x / q10_one);
    for (int32_t& g : std::span(state.g).first<2>()) g = int32_t(scale * g / q10_one);
}

}  // namespace

void init_algorithm_global(const alg1_in_param& param, alg1_global_result& out) {
    out = {.x = alg1_x_axis_65,
           .y = alg1_x_axis_65,
           .point_num = param.curve_bin_num,
           .white_gma = level_max,
           .gct = level_max};
}

void algorithm_global(const older_log& log, alg1_global_state& state, const alg1_input_set& in,
                      alg1_global_result& out) {
    out.point_num = in.ltms.curve_bin_num;
    std::copy_n(in.ltms.bin_axis_copy.begin(), out.point_num, out.x.begin());
    if (in.ae.linear_mode[0] == 1 && in.ae.linear_mode[1] == 1) {
        rescale_held_curve(state, in.ltms.glb_clipping_thd, std::span(out.x).first(out.point_num));
    } else {
        build_curve(log, state, in);
        out.white_gma = in.ltms.glb_white_gma;
    }
    out.gct = state.gct;
    std::copy_n(state.curve.begin(), out.point_num, out.y.begin());
    log_succeeded(log, __func__);
}

}  // namespace quelmar
