/*
 * Moves the held block curves one step towards the frame's new ones. The clip threshold moves
 * first, because the axes are laid out from it; curves on different axes can be blended only after
 * they have been brought to the common one. The exposure change since the last frame is applied to
 * the old threshold, so that a change in exposure is not mistaken for a change in the scene. The
 * blended curves are then averaged into the joint curve, from which the pipe table is built.
 * Intermediate results live in `full_smoothing` and stay there for the trace.
 */
#include "algorithm/alg2_full/smoothing_steps.h"

#include <algorithm>

#include "algorithm/common/clip_tracking.h"
#include "algorithm/common/curve_blend.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

// The linear levels of 33 evenly spaced gamma levels, to three decimals.
constexpr std::array<float, curve_nodes> gamma_axis_33 = {
    0.0F,      1.999F,    9.187F,    22.417F,   42.213F,   68.969F,   103.004F,  144.59F,   193.964F,
    251.337F,  316.901F,  390.829F,  473.284F,  564.416F,  664.363F,  773.258F,  891.226F,  1018.384F,
    1154.844F, 1300.714F, 1456.095F, 1621.087F, 1795.782F, 1980.273F, 2174.646F, 2378.986F, 2593.374F,
    2817.891F, 3052.612F, 3297.611F, 3552.963F, 3818.736F, 4095.0F};

std::array<float, max_bins> gamma_axis_65() {
    std::array<float, max_bins> levels;
    for (int i = 0; i < max_bins; ++i) levels[i] = float(level_max * gamma_decode(double(i) / (max_bins - 1)));
    return levels;
}

// The gap between the two exposures is measured in stops, which a zero has none of. The 1 is
// written back to the frame's input, so later readers and the log see it too.
void replace_zero_exposure(const log_context& log, const char* which, int32_t& value) {
    if (value != 0) return;
    LOG_ALWAYS(log, smoothing_name, "error: AE result - %s\n", which);
    value = 1;
}

// The exposure change without the part that the user asked for, which is meant to show.
double cal_evc_gain(const log_context& log, const alg2_full_data& data) {
    // Without an earlier exposure there is no change to follow.
    if (data.history.pre_pline_idx_f == no_exposure_yet) return 1;

    const alg2_in_param& param = data.in.param;
    const double whole_gain = exposure_gain(data.in.ae, param, data.history.pre_pline_idx_f);
    const float user_change = float(data.in.ae.ae_ev_offset) - float(data.smoothing.pre_ae_ev_offset);
    const double user_gain = param.tpf_ev_comp_en != 0 ? gain_of_stops(user_change) : 1;
    // A whole gain of 4 of which the user asked for 2 leaves 2 to compensate. A user gain of 0 is
    // skipped to avoid the division.
    double gain = user_gain != 0 ? whole_gain / user_gain : whole_gain;

    const int32_t permille = to_int(gain * 1000);
    // The fade takes and returns thousandths, so a gain of 2 goes in as 2000. A `tpf_nle_hi` of 0
    // or less turns it off.
    if (param.tpf_nle_hi > 0) gain = fade_gain_by_level(param, permille, data.global.nle) / 1000.0;
    LOG_WARNING(log, smoothing_name, "nle %f %f %d %d %d %f\n", whole_gain, gain, param.tpf_nle_lo, param.tpf_nle_hi,
                permille, user_gain);
    return gain;
}

void update_threshold(const log_context& log, alg2_full_data& data, const case_info& frame) {
    full_smoothing& smoothing = data.smoothing;
    alg2_in_ae& ae = data.in.ae;
    replace_zero_exposure(log, "cwr", ae.cwr);
    replace_zero_exposure(log, "cwv", ae.cwv);
    smoothing.cwr_cwv_diff = exposure_gap(ae.cwr, ae.cwv);

    const float evc_gain = float(cal_evc_gain(log, data));
    // Updated only after `cal_evc_gain` has compared the new offset with the old one.
    smoothing.pre_ae_ev_offset = ae.ae_ev_offset;
    const int32_t clip_prev = data.curves.tpf_cur_clip_th;
    const int32_t evc_gct = std::max(to_int(evc_gain * float(clip_prev) + 0.5F), lowest_evc_gct(data.in.param));
    // Taken from the threshold after the lower limit, not from the gain itself. If a gain of 0.1
    // would take 2000 to 200 but the limit is 400, the ratio is 0.2, and the axes and the
    // histogram are scaled by that.
    smoothing.evc_ratio = ratio_f(evc_gct, clip_prev);

    smoothing.pred_gct = data.curves.tpf_gct;
    // `force_do_more` skips the tuned speed. The threshold's own speed is derived from this one
    // and from how far the threshold has to go.
    smoothing.x_speed = frame.force_do_more != 0 ? full_speed : data.in.param.tpf_base_speed;
    smoothing.ltm_speed = threshold_speed(evc_gct, smoothing.pred_gct, smoothing.x_speed);
    data.curves.tpf_cur_clip_th = data.curves.tpf_clip_th =
        next_clip_threshold(evc_gct, smoothing.pred_gct, smoothing.ltm_speed, ae.app_hdr_ratio);
}

// The uniform axis ends at the new threshold, the predicted one at `pred_gct`. The old curves'
// axis is spread to the old threshold and then scaled in place by the exposure change. The
// histogram axis shares the range of the predicted one but may have 65 positions.
void set_linear_axes(full_smoothing& smoothing, int32_t clip_prev, int32_t clip_th, int bins) {
    const smoothing_axes axes = axes_of(smoothing);
    spread_levels(gamma_axis_33, clip_th, axes.uniform);
    spread_levels(gamma_axis_33, smoothing.pred_gct, axes.pred);
    spread_levels(gamma_axis_33, clip_prev, axes.evc);
    scale_axis(smoothing.evc_ratio, axes.evc, axes.evc);
    if (bins == curve_nodes) {
        spread_levels(gamma_axis_33, smoothing.pred_gct, axes.bin);
    } else {
        spread_levels(gamma_axis_65(), smoothing.pred_gct, axes.bin);
    }
}

// Returns where the last frame's levels lie on the new axes.
stretch_frame build_axes(alg2_full_data& data, int32_t clip_prev) {
    full_smoothing& smoothing = data.smoothing;
    const int32_t clip_th = data.curves.tpf_cur_clip_th;
    const int bins = histogram_bins(data.in.ltms.curve_bin_num);
    const bool linear = data.in.param.gm_smth == 0;
    float history_top = smoothing.evc_ratio * float(data.history.pred_gct_prev);
    if (linear) {
        set_linear_axes(smoothing, clip_prev, clip_th, bins);
    } else {
        // Positions are relative to the new threshold, which lies at 1. With a threshold of 4095,
        // level 891 lies at about 0.5.
        const auto over_clip = [clip_th](float level) { return gamma_encode_f(level / float(clip_th)); };
        set_gamma_axes(axes_of(smoothing), clip_th, over_clip(float(smoothing.pred_gct)),
                       over_clip(smoothing.evc_ratio * float(clip_prev)), bins);
        // Scaled back so that it has the units of `clip_th` again, but spaced by gamma: 891 of
        // 4095 becomes about 2048.
        history_top = over_clip(history_top) * float(clip_th);
    }
    // Needs the finished axes, as it looks up where the uniform nodes fall in the other three.
    locate_all_nodes(axes_of(smoothing), bins);
    return {.clip_th = clip_th, .history_top = to_int(history_top), .linear = linear};
}

// Around a zoom switch only the blocks count that the picture will show.
joint_window visible_blocks(const log_context& log, const alg2_full_inputs& in) {
    if (in.isp.isz_sync_flag <= isz_sync_off) return all_blocks(in.ltms.grid());
    const joint_window window = blocks_under(in.isp.isz_info.app, in.ltms.grid());
    LOG_GENERAL(log, smoothing_name,
                "isz_blk_y_idx_start: %d, isz_blk_y_idx_end: %d, isz_blk_x_idx_start: %d, isz_blk_x_idx_end: %d",
                window.row_start, window.row_end, window.col_start, window.col_end);
    return window;
}

}  // namespace

smoothing_axes axes_of(full_smoothing& smoothing) {
    return {smoothing.tpf_uniform_axis, smoothing.tpf_axis_pred, smoothing.tpf_axis_evc, smoothing.tpf_axis_bin,
            smoothing.tpf_seg_idx_a,    smoothing.tpf_seg_idx_b, smoothing.tpf_seg_idx_c};
}

void smooth_over_time(const log_context& log, alg2_full_data& data, const case_info& frame) {
    alg2_full_curves& curves = data.curves;
    // Read before `update_threshold` overwrites it; the old curves' axis depends on it.
    const int32_t clip_prev = curves.tpf_cur_clip_th;
    update_threshold(log, data, frame);
    const stretch_frame stretch = build_axes(data, clip_prev);

    const smoothing_axes axes = axes_of(data.smoothing);
    const grid_size size = data.in.ltms.grid();
    // Puts the frame's new curves on the common axis, so that the blend can work node by node.
    resample_targets(axes, size, curves.tpf_ref_curves, curves.tpf_blk_grid);
    stretch_held_curves(data.history.blocks, stretch, axes.evc, size, curves.tpf_cur_curves);
    // Must follow the stretch, which still reads the last frame's histories. Frames with `hqc_en`
    // leave them alone, just as `remember_frame` then keeps the old exposure index.
    if (frame.hqc_en == 0) record_block_histories(data);
    blend_held_curves(axes, data.smoothing.x_speed, size, curves.tpf_blk_grid, curves.tpf_cur_curves,
                      curves.tpf_ltms_grid);

    // Averages `tpf_cur_curves`, so it has to wait for the blend.
    build_joint_curve(log, smoothing_name, visible_blocks(log, data.in), data);
}

void record_block_histories(alg2_full_data& data) {
    constexpr per_block blk_val_x{};  // the variant keeps no history of the reference points
    record_histories(data.in.ltms, blk_val_x, data.history.blocks);
}

void build_joint_curve(const log_context& log, const char* name, const joint_window& window, alg2_full_data& data) {
    full_smoothing& smoothing = data.smoothing;
    const joint_source source = {.curves = data.curves.tpf_cur_curves,
                                 .axes = axes_of(smoothing),
                                 .ltms = data.in.ltms,
                                 .window = window,
                                 .wglb = data.in.param.wglb,
                                 .lcl_ref = smoothing.tpf_lcl_ref,
                                 .rules = {.reads_past_last_bin = false, .weighs_spare_word = false}};
    const uint64_t weight_sum =
        average_block_curves(source, {data.pipe_table.tpf_joint_curve, smoothing.tpf_avg_sum, smoothing.tpf_avg_wsum});
    // A zero sum is reported only if the blocks are weighed by their mean. The log is the only
    // reaction here; the joint curve stays as the averaging left it.
    LOG_IF(source.wglb == weigh_by_block_mean && weight_sum == 0, log, name, "tpf weight_sum 0!");
}

// `tpf_uniform_axis` and `tpf_cur_clip_th` must belong to the same frame as the joint curve. The
// valid mark is set once the table's three arrays have been filled.
void build_pipe_table(axis_domain domain, int32_t hdr_ratio, alg2_full_data& data) {
    alg2_full_pipe_table& table = data.pipe_table;
    gen_ltm_pipe_24pts_table(table.tpf_joint_curve, data.smoothing.tpf_uniform_axis, domain,
                             data.curves.tpf_cur_clip_th, hdr_ratio, precision::float32,
                             {table.tpf_pipe_gain, table.tpf_pipe_limit, table.tpf_pipe_level});
    table.tpf_pipe_valid = 1;
}

}  // namespace quelmar
