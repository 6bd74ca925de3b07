/*
 * Carries the clipping threshold from frame to frame, so that exposure changes are followed at
 * once and scene changes only at a chosen speed. evd_processing works out the exposure gain,
 * scales the held threshold by it, picks the speeds from the remaining distance to the target in
 * state.tpf_gct, and steps towards that target. The results go back into the held area, where the
 * next frame finds them as its starting point. The previous exposure index in held is only read
 * here. target_threshold is separate: it computes the linear level at which a frame's new curves
 * end.
 */
#include "algorithm/alg2/tpf_threshold.h"

#include <algorithm>

#include "algorithm/common/clip_tracking.h"
#include "algorithm/common/smoothing_axes.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

constexpr const char* evd_name = "evd_processing";

// Values below 1 are logged and raised to 1, so exposure_gap never receives zero or a negative
// number: cwr 0 with cwv 50 is passed on as 1 and 50.
int32_t checked_exposure_gap(const log_context& log, const alg2_in_ae& ae) {
    if (ae.cwr < 1) LOG_INPUT(log, evd_name, "error: AE result - cwr\n");
    if (ae.cwv < 1) LOG_INPUT(log, evd_name, "error: AE result - cwv\n");
    return exposure_gap(std::max(ae.cwr, 1), std::max(ae.cwv, 1));
}

double gain_since_last_frame(const log_context& log, const alg2_stage_in& in, int32_t pre_pline_idx_f) {
    // With no earlier exposure to compare with, a gain of 1 leaves the held threshold unscaled.
    if (pre_pline_idx_f == no_exposure_yet) {
        LOG_INPUT(log, evd_name, "before evc_gain:%0.2f, pre_pline_idx_f:%d\n", 1.0, pre_pline_idx_f);
        return 1;
    }
    const double gain = exposure_gain(in.ae, in.param, pre_pline_idx_f);
    LOG_INPUT(log, evd_name,
              "after evc_gain:%0.2f, p_idx_f:%d, pre_p_idx_f:%d, ae_finer_ev_idx_base:%d, ev_fix_patch:%d\n", gain,
              in.ae.pline_index_f, pre_pline_idx_f, in.ae.lv_scale, in.param.rvevp);
    return gain;
}

// The exposure change without the part that the user asked for, which is meant to show.
double cal_evc_gain(const log_context& log, const alg2_tpf_state& state, const alg2_tpf_output_area& held,
                    const alg2_stage_in& in) {
    const alg2_in_param& param = in.param;
    const double whole_gain = gain_since_last_frame(log, in, held.pre_pline_idx_f);
    // Only the change of the offset since the last frame counts, so a constant user setting has no
    // effect here. The held offset must still be the previous frame's.
    const double user_gain =
        param.tpf_ev_comp_en != 0 ? gain_of_stops(double(in.ae.ae_ev_offset) - held.pre_ae_ev_offset) : 1;
    // A whole gain of 2 with a user gain of 2 leaves 1, so the threshold stays put and the user's
    // change remains visible. A user gain of zero can't be divided by, and the whole gain is kept.
    const double gain = user_gain != 0 ? whole_gain / user_gain : whole_gain;
    if (param.tpf_nle_hi <= 0) return gain;

    // Fading works on thousandths, so a gain of 1.25 goes in as 1250 and the result is divided
    // back. If the upper limit is positive but not above the lower one, there is no range to fade
    // over and the gain becomes 1.
    const int32_t permille = to_int(gain * 1000);
    const double faded =
        param.tpf_nle_hi > param.tpf_nle_lo ? fade_gain_by_level(param, permille, state.tpf_nle_ref) / 1000.0 : 1;
    LOG_WARNING(log, evd_name, "nle %f %f %d %d %d %f\n", whole_gain, faded, param.tpf_nle_lo, param.tpf_nle_hi,
                permille, user_gain);
    return faded;
}

void choose_speeds(const log_context& log, alg2_tpf_state& state, int32_t evc_gct, int32_t base_speed, bool jump) {
    state.ltm_speed = threshold_speed(evc_gct, state.pred_gct, base_speed);
    state.x_speed = base_speed;
    LOG_INPUT(log, evd_name, "after pred_gct:%d %sevc_gct:%d speed:%d\n", state.pred_gct,
              state.pred_gct > evc_gct ? "> " : "", evc_gct, state.ltm_speed);
    // A forced jump overrides both speeds, which also makes the gain blend in evd_processing take
    // the new gain whole.
    if (jump) {
        state.ltm_speed = state.x_speed = full_speed;
        LOG_INPUT(log, evd_name, "after one_shot speed:%d\n", state.ltm_speed);
    }
}

}  // namespace

int32_t target_threshold(const alg2_stage_in& in, const case_info& frame) {
    const int32_t threshold = in.ltms.glb_clipping_thd;
    const auto level_at = [threshold](int64_t position) {
        return to_int(gamma_decode_f(float(position) / level_max) * float(threshold));
    };
    const per_bin& glb_x = in.glb_curve.glb_curve_x;
    const int glb_points = std::clamp(glb_curve_points(in.param), 1, max_bins);
    // The curve is read at node curve_nodes - 1 or later, even when the configured number of
    // global points is smaller.
    if (frame.is_glb_only != 0) return level_at(glb_x[std::max(glb_points, curve_nodes) - 1]);
    if (in.param.gbr == 0) return threshold;

    // Blocks blended with the global curve end between the two axes' ends.
    const int64_t glb_share = in.param.gbr;
    const int32_t bins_end = in.ltms.bin_axis[histogram_bins(in.ltms.curve_bin_num) - 1];
    // Q10 weighting, rounded to nearest: with gbr 256, a bins end of 4000 and a global end of 3600
    // give 3900. The 64-bit share widens the products before they are added.
    return level_at((bins_end * (q10_one - glb_share) + glb_share * glb_x[glb_points - 1] + q10_one / 2) >> 10);
}

void evd_processing(const log_context& log, alg2_tpf_state& state, alg2_tpf_output_area& held, const alg2_stage_in& in,
                    const case_info& frame) {
    LOG_INPUT(log, evd_name, "after init speed:%d\n", in.param.tpf_base_speed);
    state.cwr_cwv_diff = checked_exposure_gap(log, in.ae);

    const double evc_gain = cal_evc_gain(log, state, held, in);
    // Stored only after cal_evc_gain has read the old offset. Stored earlier, the difference would
    // be zero and the user's change would be corrected away.
    held.pre_ae_ev_offset = in.ae.ae_ev_offset;
    const int32_t evc_floor = lowest_evc_gct(in.param);
    // A gain of 0.5 scales a held threshold of 3000 to 1500, and the floor applies after that.
    const int32_t evc_gct = std::max(to_int(evc_gain * held.tpf_cur_clip_th + 0.5), evc_floor);
    LOG_INPUT(log, evd_name, "after %4d ltm_global_clipping_thd_result:%d, evc_gain:%0.2f, evc_gct:%d\n", evc_floor,
              held.tpf_cur_clip_th, evc_gain, evc_gct);
    // Has to precede the update of tpf_cur_clip_th below, because it relates the corrected
    // threshold, floor included, to the last frame's.
    state.evc_ratio = ratio_f(evc_gct, held.tpf_cur_clip_th);
    state.pred_gct = state.tpf_gct;

    choose_speeds(log, state, evc_gct, in.param.tpf_base_speed, frame.force_do_more != 0);
    LOG_INPUT(log, evd_name, "after dc->clipping_thd_result:%d\n", held.tpf_cur_clip_th);

    // The old threshold is saved before the chained assignment replaces it. The held value and
    // both state copies then get the same number.
    held.tpf_clip_prev = held.tpf_cur_clip_th;
    held.tpf_cur_clip_th = state.tpf_clip_value = state.tpf_clip_th =
        next_clip_threshold(evc_gct, state.pred_gct, state.ltm_speed, in.ae.app_hdr_ratio);
    LOG_INPUT(log, evd_name,
              "after dc->clipping_thd_result:%d, dn->pred_gct:%d, ltm_max_lct:%d, ltm_speed:%d, x_speed:%d\n",
              held.tpf_cur_clip_th, state.pred_gct, state.tpf_clip_th, state.ltm_speed, state.x_speed);

    const int64_t speed = state.x_speed;
    // At a quarter of full_speed, a new gain of 2000 and a held gain of 1000 give 1250. The
    // products are 64 bits wide, and the result is saturated when it is narrowed.
    held.tpf_ltm_gain = saturate_cast<int32_t>(
        div_round_or_zero(speed * in.ltm_gain.ltm_gain_lnr + (full_speed - speed) * held.tpf_ltm_gain, full_speed));
}

}  // namespace quelmar
