/*
 * Turns the LTM gain into a 33-point curve and writes it straight into the state's arrays. The
 * usual path picks a knee's start, corner and optional clip position, records whether the start
 * agrees with the gain, and then has the knee drawn. It reads compand_point and newlnr_slope_en
 * from the state, so the caller must set them first. A manual gain skips the knee and fills the
 * nodes directly. The two slope solvers share one routine and differ in the limits they pass to
 * it.
 */
#include "algorithm/alg2/gain_curve.h"

#include <cmath>

#include "algorithm/common/cae_anchors.h"

namespace quelmar {
namespace {

int32_t nearest(double value) {
    return to_int(std::round(value));
}

knee_anchors solve_new_slope(double ref_point, double slope, double ratio, double min_corner_x, double min_start_x) {
    constexpr double white = level_max;
    constexpr double epsilon = 1e-9;
    const double ref_y = slope * ref_point / q10_one;
    const double start_y = ref_y * ratio / 100;
    // A reference level this close to white leaves no room for a knee above it. The corner goes to
    // x = 1 and the start onto the steep line towards it.
    if (ref_y >= white - 1) return {{nearest(start_y / white), nearest(start_y)}, {1, level_max}, {}};

    // The knee's distance below white is (1 - t)^2 times its start's, which gives the t of the reference point.
    const double rest = std::sqrt(white - start_y > epsilon ? (white - ref_y) / (white - start_y) : 0);
    // At that t the knee's x is linear in the corner's, since the start lies on the line to the corner.
    const double corner_weight = 2 * rest * (1 - rest) + start_y * (rest * rest) / white;
    const double from_white = (1 - rest) * (1 - rest) * white;
    // The weight is 0 when rest is 0 or when both reference point and start are at 0; the corner
    // then falls back to 1 and the minimum below decides.
    const double solved = std::abs(corner_weight) > epsilon ? (ref_point - from_white) / corner_weight : 1;

    // Where the minimum wins, the line is flatter than the solved one and the knee passes
    // ref_point below ref_y.
    const double corner_x = std::max(solved, min_corner_x);
    const double start_x = std::max(start_y * corner_x / white, min_start_x);
    return {{nearest(start_x), nearest(start_y)}, {nearest(corner_x), level_max}, {}};
}

knee_anchors choose_knee(const log_context& log, const char* name, const alg2_glb_curve_state& state,
                         const alg2_stage_in& in) {
    const gain_line line = line_of_gain(in.ltm_gain.ltm_gain_gma);
    LOG_ITEM(log, name, "se_max:%d, lnr_slope:%d\n", line.white_x, line.slope);

    knee_anchors knee = {line.at(state.compand_point), line.at(line.white_x), {}};
    if (state.newlnr_slope_en != 0) {
        knee = cal_se_max_slope_unit(in.ltm_gain.ref_point, line.slope, in.ltm_gain.compand_ratio);
        LOG_ITEM(log, name, "se_max:%d, newlnr_slope:%d\n", line.white_x, white_x_of(knee.corner.x));
    }
    // This has to follow the choice above, which replaces the whole knee and would drop a clip_x
    // set earlier.
    if (in.param.glb_curve_4p_en == 1 && in.pipe.ctrl_enable != QUELMAR_CAE_CURVE) {
        knee.clip_x = clip_position(in.ltms.glb_clipping_thd, in.cae_curve.central_gct);
    }
    return knee;
}

void trace_curve(const log_context& log, const char* name, const alg2_glb_curve_state& state) {
    LOG_WARNING(log, name, "out_curve_x:%s\n", joined(state.glb_ltm_curve_x, " %d").c_str());
    LOG_WARNING(log, name, "out_curve_y:%s\n", joined(state.glb_ltm_curve_y, " %d").c_str());
    LOG_WARNING(log, name, "glb_ltm_curve:%s\n", joined(state.glb_ltm_curve_y, " %d").c_str());
}

}  // namespace

knee_anchors cal_se_max_slope_unit(uint32_t ref_point, uint32_t slope, uint32_t ratio) {
    return solve_new_slope(ref_point, slope, ratio, 1, 1);
}

knee_anchors cal_se_max_slope(uint32_t ref_point, uint32_t slope, uint32_t ratio, uint32_t gain) {
    return solve_new_slope(ref_point, slope, ratio, white_x_of(gain), 0);
}

void gen_ltm_glb_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in) {
    LOG_WARNING(log, __func__, "real_gct:%d, central_gct:%d\n", in.ltms.glb_clipping_thd, in.cae_curve.central_gct);
    const knee_anchors knee = choose_knee(log, __func__, state, in);
    LOG_ITEM(log, __func__, "real_gct:%d, central_gct:%d\n", in.ltms.glb_clipping_thd, state.central_gct);
    trace_knee_anchors(log, __func__, knee);
    state.ltm_gain_precheck = ltm_gain_precheck(log, __func__, knee.start, in.ltm_gain.ltm_gain_gma);

    const curve_span curve = {state.glb_ltm_curve_x, state.glb_ltm_curve_y};
    draw_knee(knee, curve);
    LOG_WARNING(log, __func__, "gen ltm glb curve by %d anchor\n", knee.clip_x ? 4 : 3);
    LOG_WARNING(log, __func__, "temp_curve_x:%s\n", joined(curve.x.subspan(1), " %d").c_str());
    LOG_WARNING(log, __func__, "temp_curve_y:%s\n", joined(curve.y.subspan(1), " %d").c_str());
    trace_curve(log, __func__, state);
}

void gen_ltm_glb_lnr_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_ltm_gain_result& gain) {
    // The 32 steps between the nodes split into 22 up to white and 10 along it.
    constexpr int rising_steps = 22;
    constexpr int flat_steps = curve_nodes - 1 - rising_steps;
    const int64_t slope = gain.ltm_gain_gma > 0 ? line_of_gain(gain.ltm_gain_gma).slope : 0;
    // The shift drops the fraction, and the line is then drawn through this whole level. Slope
    // 2048 and ref_point 1000 give 2000, so white is reached at x = 1000 * 4095 / 2000 = 2047.5.
    const auto ref_y = double((slope * gain.ref_point) >> 10);
    // Without a slope the curve is the identity.
    const float white_x = ref_y > 0 ? float(double(gain.ref_point) * level_max / ref_y) : float{level_max};
    LOG_ITEM(log, __func__, "anchor_x:0.00/%0.2f/%0.2f/4095.00\n", double(gain.ref_point), white_x);
    LOG_ITEM(log, __func__, "anchor_y:0.00/%0.2f/4095.00/4095.00\n", ref_y);

    for (int step = 0; step <= rising_steps; ++step) {
        state.glb_ltm_curve_x[step] = to_int(white_x * ratio_f(step, rising_steps) + 0.5);
        state.glb_ltm_curve_y[step] = div_round_or_zero(level_max * step, rising_steps);
    }
    // Starts at 1 because node 22 is already written. With white_x at 2047.5 the nodes lie 204.75
    // apart and the last one lands on 4095; for the identity they all share x = 4095.
    for (int step = 1; step <= flat_steps; ++step) {
        const float x = white_x + (level_max - white_x) * ratio_f(step, flat_steps);
        state.glb_ltm_curve_x[rising_steps + step] = to_int(x + 0.5);
        state.glb_ltm_curve_y[rising_steps + step] = level_max;
    }
    trace_curve(log, __func__, state);
}

}  // namespace quelmar
