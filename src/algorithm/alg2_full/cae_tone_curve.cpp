/*
 * Draws one tone curve from the anchors in the input record. The anchors are adjusted for the
 * mode, turned into gamma knots relative to central_gct, optionally given one more knot at the
 * clipping point, and joined into a curve stored as either the central or the normal one.
 * central_gct must therefore be final before the call.
 */
#include "algorithm/alg2_full/cae_tone_curve.h"

#include "algorithm/common/cae_anchors.h"

namespace quelmar {

void gen_cae_tone_curve_normal(const log_context& log, alg2_full_data& data, int32_t mode) {
    constexpr int32_t any_dark_x = INT32_MIN;
    const alg2_in_param& param = data.in.param;
    const int32_t central_gct = data.tone.central_gct;
    const bool central = mode == cae_central_curve;
    full_hdr_gains& gains = data.gains;

    const tone_anchors asked = {data.in.pipe.anchor_tone_lnr, data.in.pipe.anchor_thd_lnr};
    const tone_anchors anchors = anchor_process(log, __func__, asked, param, mode, any_dark_x);
    LOG_WARNING(log, anchor_step, "mode:%d, cust_anchor_en:%d, manual_mt_y_en:%d, manual_mid_y:%d, central_gct:%d\n",
                mode, param.cust_anchor_en, param.manual_mt_y_en, manual_mid_y(param), central_gct);
    // A central run normally keeps the ref_point_lnr chosen earlier, and replaces it only when
    // ref_anchor_process_en is 1.
    if (!central || param.ref_anchor_process_en == 1) {
        gains.ref_point_lnr = pick_ref_anchor(anchors, param.ref_point_mode, gains.ref_point_lnr);
    }

    cae_knots knots = to_gamma_knots(log, anchors, central_gct);
    const bool atc_mode = is_atc_mode(param);
    // The extra knot needs both ATC mode and the flag, and has to be added before the curve is
    // drawn.
    if (atc_mode && param.cae_curve_6p_en == 1) {
        add_clip_knot(log, __func__, knots, clip_position(data.in.ltms.glb_clipping_thd, central_gct));
    }
    LOG_WARNING(log, __func__, "ref_point_mode: %d\n", param.ref_point_mode);
    LOG_WARNING(log, __func__, "gen_curve_mode: %s mode (%d)\n", atc_mode ? "ATC" : "NORMAL", param.gen_curve_mode);

    const words<cae_points> curve = draw_cae_curve(log, __func__, knots, atc_mode);
    trace_cae_curve(log, __func__, curve);
    (central ? gains.cae_central_x : gains.cae_normal_x) = cae_x_axis_145;
    (central ? gains.cae_central_y : gains.cae_normal_y) = curve;
}

}  // namespace quelmar
