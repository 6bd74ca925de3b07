/*
 * Makes the frame's global tone curve by one of three routes: the host's custom curve, companding,
 * or the LTM gain. Each route works in the state, through spans over its arrays, and the finished
 * curve is copied to the result at the end. The gain route is a chain in which every step reads
 * what the one before left in the state: draw the curve, carry it to the axis of the statistics,
 * then blend in contrast from the histogram. Companding borrows the middle step for its reference
 * values and skips the contrast.
 */
#include "algorithm/alg2/glb_curve.h"

#include "algorithm/alg2/companding.h"
#include "algorithm/alg2/gain_curve.h"
#include "algorithm/common/global_curve.h"
#include "algorithm/common/tone_gain.h"

namespace quelmar {
namespace {

// Values of glb_compand_mode.
constexpr int32_t compand_in_gtm = 1;
// With any other value the gain's curve is used and the result's gtm table is not written.
constexpr int32_t compand_in_curve = 2;

// The spans point into the state, so writing through them changes it. Entries beyond the points in
// use are not covered.
curve_span curve_in_use(alg2_glb_curve_state& state, const alg2_stage_in& in) {
    const int points = glb_curve_points(in.param);
    return {std::span(state.glb_curve_x).first(points), std::span(state.glb_curve_y).first(points)};
}

std::span<const int32_t> axis_in_use(const alg2_stage_in& in) {
    return std::span(in.ltms.bin_axis_copy).first(glb_curve_points(in.param));
}

// The host's curve is linear, and its x includes the HDR ratio.
void use_custom_curve(alg2_glb_curve_state& state, const alg2_stage_in& in) {
    words<curve_nodes> x;
    words<curve_nodes> y;
    for (int i = 0; i < curve_nodes; ++i) {
        // The HDR ratio is in thousandths. An x of 8000 with a ratio of 2000 becomes 4000, and
        // with a clipping threshold of 4000 that is a share of 1, the end of the axis.
        const float without_hdr = float(in.custom_glb.x[i]) * 1000 / float(in.ae.app_hdr_ratio);
        x[i] = gamma_level_f(without_hdr / float(in.ltms.glb_clipping_thd));
        y[i] = gamma_level_f(float(in.custom_glb.y[i]) / level_max);
    }
    fit_to_points(x, glb_curve_points(in.param), state.glb_curve_x);
    fit_to_points(y, glb_curve_points(in.param), state.glb_curve_y);
}

// Where the curve stops being straight, on the axis of the statistics.
int32_t remapped_ref_point(const log_context& log, const char* name, const alg2_glb_curve_state& state,
                           const alg2_stage_in& in, float factor) {
    const int32_t le_max = white_point_of_gain(in.ltm_gain.ltm_gain_lnr, in.ltms.glb_clipping_thd);
    const auto trace = [&](const char* label, int32_t x) {
        LOG_WARNING(log, name, "%s:%d, gct:%d, gma_gct_gain:%0.2f, le_max:%d\n", label, x, in.cae_curve.central_gct,
                    factor, le_max);
    };
    const bool by_compand_point = in.param.compand_point_en == 1;
    const int32_t x = by_compand_point ? state.compand_point : in.ltm_gain.ref_point;
    trace("ref_point", in.ltm_gain.ref_point);
    trace(by_compand_point ? "compand_point" : "ref_point", x);
    // The factor moves x from the axis of central_gct to that of the statistics, and the gain's
    // white point caps it. With a factor of 0.5 and le_max 800, an x of 2000 becomes 1000 and is
    // then cut to 800.
    return std::min(to_int(factor * float(x)), le_max);
}

// Carries the gain's curve over to the axis of the statistics, and draws the histogram's curve through the same
// reference point.
void glb_curve_remapping(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in) {
    const int32_t central_gct = in.cae_curve.central_gct;
    const int32_t real_gct = in.ltms.glb_clipping_thd;
    LOG_WARNING(log, __func__, "gct:%d, real_gct:%d\n", central_gct, real_gct);

    const int points = glb_curve_points(in.param);
    const curve_span curve = curve_in_use(state, in);
    const float factor = axis_factor(central_gct, real_gct);
    // The points are fitted first and scaled second, so the unscaled x needs room of its own. The
    // y values stay as they are: the same levels move to new positions.
    per_bin unscaled_x;
    fit_to_points(state.glb_ltm_curve_x, points, unscaled_x);
    fit_to_points(state.glb_ltm_curve_y, points, state.glb_curve_y);
    scale_axis(unscaled_x, factor, curve.x);

    state.ref_point_rgct = remapped_ref_point(log, __func__, state, in, factor);
    // Read from the scaled curve, so it must come after scale_axis. Contrast blending later uses
    // this same point, which both curves pass through.
    state.ref_point_y = lookup(curve.view(), state.ref_point_rgct);
    LOG_WARNING(log, __func__, "ref_point_rgct:%d, gct:%d, real_gct:%d\n", state.ref_point_rgct, central_gct, real_gct);

    // A copy, because the next two steps rework it in place and the statistics are read-only here.
    state.glb_ref_curve = in.ltms.lct_glb_cdf;
    cdf_to_curve(std::span(state.glb_ref_curve).first(points), in.ltms.lct_glb_total, in.param.gcs, in.ltms.bin_axis);
    bend_through({state.ref_point_rgct, state.ref_point_y}, axis_in_use(in), state.glb_ref_curve);

    // A curve that ends short of the axis is continued to its end.
    if (central_gct < real_gct) move_onto_axis(curve, axis_in_use(in));
}

void glb_curve_contrast(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in) {
    blend_contrast(log, __func__, curve_in_use(state, in), {axis_in_use(in), state.glb_ref_curve},
                   {state.ref_point_rgct, state.ref_point_y}, {in.param.glb_contrast_rat, in.param.glb_dark_rat});
}

void use_gain_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in) {
    // These copies come first: drawing the knee and finding the reference point take their
    // settings from the state, not from the input.
    state.central_gct = in.cae_curve.central_gct;
    state.compand_point = in.ltm_gain.compand_point;
    state.newlnr_slope_en = in.param.newlnr_slope_en;
    if (in.param.manual_gain_en == 0) {
        gen_ltm_glb_curve(log, state, in);
    } else {
        gen_ltm_glb_lnr_curve(log, state, in.ltm_gain);
    }
    // Remapping must run before the contrast, which needs its reference point and its
    // glb_ref_curve.
    glb_curve_remapping(log, state, in);
    glb_curve_contrast(log, state, in);
}

// One of the global curve and the gtm table does the companding; the other is the identity.
void use_companding(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in,
                    words<gtm_points>& gtm_table) {
    const curve_span curve = curve_in_use(state, in);
    const std::span<const int32_t> axis = axis_in_use(in);
    state.gtm_table_165 = gen_ltm_companding_curve(log, in.pipe, in.ltms, in.ae);
    if (in.param.glb_compand_mode == compand_in_curve) {
        // The curve takes over the companding by sampling the table at its own axis, and the
        // hardware's table gets its x values as y, which makes it the identity.
        lookup_all({in.ltms.gtm_x_165, state.gtm_table_165}, axis, curve.y);
        gtm_table = in.ltms.gtm_x_165;
    } else {
        glb_curve_remapping(log, state, in);  // only its reference values stay
        // Must follow the remapping, which has just written its own curve into the same arrays.
        std::ranges::copy(axis, curve.y.begin());
        gtm_table = state.gtm_table_165;
    }
    std::ranges::copy(axis, curve.x.begin());
}

}  // namespace

void quelmar_init_global_tone_curve(alg2_glb_curve_state& state) {
    state.central_gct = level_max;
}

void get_global_tone_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in,
                           alg2_glb_curve_result& result, const case_info& frame) {
    // The custom curve takes precedence over the companding mode. It leaves the result's gtm table
    // and reference point untouched.
    if (frame.custom_glb_en != 0) {
        use_custom_curve(state, in);
    } else if (in.param.glb_compand_mode == compand_in_gtm || in.param.glb_compand_mode == compand_in_curve) {
        use_companding(log, state, in, result.gtm_table_165);
    } else {
        use_gain_curve(log, state, in);
        result.ref_point_rgct = state.ref_point_rgct;
    }
    result.glb_curve_y = state.glb_curve_y;
    result.glb_curve_x = state.glb_curve_x;
    LOG_WARNING(log, __func__, "gain_gma %f, gain_lnr %d\n", in.ltm_gain.gain_gma, in.ltm_gain.ltm_gain_lnr);
}

}  // namespace quelmar
