/*
 * Draws the normal and the central tone curve through the anchors from auto exposure, on a gamma
 * axis that ends at the linear level `central_gct`. A pass settles that end level, processes the
 * anchors, turns them into gamma knots, then draws and clamps the curve. `ref_anchor` lives in the
 * state and passes from one curve to the next, so the order of the two passes matters.
 */
#include "algorithm/alg2/cae_curve.h"

#include <algorithm>

#include "algorithm/common/cae_anchors.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

constexpr const char* curve_step = "gen_cae_tone_curve";
constexpr int32_t min_dark_x = 1;

int32_t cal_central_gct(const alg2_stage_in& in) {
    if (in.pipe.ctrl_enable != QUELMAR_CAE_CURVE) {
        return anchor_mode_central_gct(in.param, in.ae.isp_gain, in.ltms.glb_clipping_thd);
    }
    // The scene's range relative to the exposure's: a scene ratio of 8000 at an app_hdr_ratio of
    // 2000 gives 4 * level_max. The product needs 64 bits, since a 32-bit ratio times level_max
    // can exceed 32.
    const uint64_t scene_range = uint64_t{uint32_t(in.pipe.scene_hdr_ratio)} * level_max;
    return saturate_cast<int32_t>(div_or_zero(scene_range, uint32_t(in.ae.app_hdr_ratio)));
}

void update_ref_anchor(const log_context& log, int32_t& ref_anchor, const tone_anchors& anchors,
                       const alg2_in_param& param, int32_t mode) {
    const bool normal_only = param.ref_anchor_fix_en == 1;
    const bool central_counts = !normal_only && param.ref_anchor_process_en == 1;
    // The normal curve updates the reference whatever the switches say; the central curve needs
    // `ref_anchor_fix_en` other than 1 and `ref_anchor_process_en` at 1.
    if (mode != cae_normal_curve && (mode != cae_central_curve || !central_counts)) return;

    ref_anchor = pick_ref_anchor(anchors, param.ref_point_mode, ref_anchor);
    if (normal_only) return;
    LOG_WARNING(log, anchor_step, "mode:%d, anchor_process_en:%d, ref_point_mode:%d, anchor_lnr:%d\n", mode,
                param.ref_anchor_process_en, param.ref_point_mode, ref_anchor);
}

words<cae_points> draw_curve(const log_context& log, cae_knots knots, const alg2_stage_in& in, int32_t central_gct) {
    const alg2_in_param& param = in.param;
    const bool atc_mode = is_atc_mode(param);
    LOG_WARNING(log, curve_step, "ref_point_mode: %d\n", param.ref_point_mode);
    // `knots` is this function's own copy, so the extra knot does not reach the caller.
    if (atc_mode && param.cae_curve_6p_en == 1 && in.pipe.ctrl_enable == QUELMAR_CAE_ANCHORS) {
        add_clip_knot(log, curve_step, knots, clip_position(in.ltms.glb_clipping_thd, central_gct));
    }
    LOG_WARNING(log, curve_step, "ref_point_mode:%d, gen_curve_mode: %s mode (%d)\n", param.ref_point_mode,
                atc_mode ? "ATC" : "Normal", param.gen_curve_mode);
    words<cae_points> curve = draw_cae_curve(log, curve_step, knots, atc_mode);
    // Clamped before the trace, so the log shows the levels that the result receives.
    for (int32_t& level : curve) level = std::clamp(level, 0, level_max);
    trace_cae_curve(log, curve_step, curve);
    return curve;
}

}  // namespace

void quelmar_init_gen_cae_curve(alg2_cae_curve_state& state) {
    // `ref_anchor` is not set here; it keeps the 0 of the zero-filled state until the first normal
    // curve.
    state.cae_default_anchors = {{{100, 200, 300}, {100, 200, 300}, {100, 200, 200}, {100, 200, 300}}};
    state.central_gct = level_max;
    state.cae_isp_gain = q10_one;
}

void gen_cae_tone_curve(const log_context& log, alg2_cae_curve_state& state, const alg2_stage_in& in,
                        alg2_cae_curve_result& result, int32_t mode) {
    const alg2_in_param& param = in.param;
    state.cae_isp_gain = in.ae.isp_gain;
    // Must precede the knots and the clip knot, which are both placed relative to this level.
    state.central_gct = cal_central_gct(in);

    const tone_anchors anchors =
        anchor_process(log, curve_step, {in.pipe.anchor_tone_lnr, in.pipe.anchor_thd_lnr}, param, mode, min_dark_x);
    LOG_WARNING(log, anchor_step, "mode:%d, cust_anchor_en:%d, manual_mt_y_en:%d, manual_mt_prec:%d, central_gct:%d\n",
                mode, param.cust_anchor_en, param.manual_mt_y_en, param.manual_mt_prec, state.central_gct);
    const cae_knots knots = to_gamma_knots(log, anchors, state.central_gct);
    update_ref_anchor(log, state.ref_anchor, anchors, param, mode);

    const words<cae_points> curve = draw_curve(log, knots, in, state.central_gct);
    // Other modes get this far too, but their curve is dropped and both stored curves stay.
    if (mode == cae_normal_curve) {
        result.cae_curve0_x = cae_x_axis_145;
        result.cae_curve0_y = curve;
    } else if (mode == cae_central_curve) {
        result.cae_curve1_x = cae_x_axis_145;
        result.cae_curve1_y = curve;
    }
    result.ref_anchor = state.ref_anchor;
    result.central_gct = state.central_gct;
    LOG_WARNING(log, curve_step, "central_gct %d\n", state.central_gct);
}

void quelmar_calc_gen_cae_curve(const log_context& log, alg2_cae_curve_state& state, const alg2_stage_in& in,
                                alg2_cae_curve_result& result) {
    // If the central pass may update `ref_anchor`, its choice replaces the normal pass's one.
    gen_cae_tone_curve(log, state, in, result, cae_normal_curve);
    gen_cae_tone_curve(log, state, in, result, cae_central_curve);
    LOG_ITEM(log, __func__, "gct:%d, ANCHOR_PROCESS_ON:1\n", state.central_gct);
}

}  // namespace quelmar
