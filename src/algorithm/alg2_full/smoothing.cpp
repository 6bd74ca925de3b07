/*
 * Decides how the block curves get from the last frame to this one: replaced by the host's curve,
 * replaced by the central curve, held still, or smoothed over time. The choice also fixes whether
 * the axes are left in linear or gamma levels, and that domain is handed to the pipe table before
 * the axes are turned back to linear. What the next frame needs is remembered after that, and the
 * output record is filled last from the held state.
 */
#include "algorithm/alg2_full/smoothing.h"

#include <algorithm>

#include "algorithm/alg2_full/output_records.h"
#include "algorithm/alg2_full/smoothing_steps.h"
#include "algorithm/common/ltm_record.h"
#include "utility/axes.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

struct central_samples {
    words<curve_nodes> levels;  // evenly spaced up to the curve's end
    double end_lnr;             // the linear level of that end
};

central_samples sample_central_curve(const alg2_full_data& data) {
    // Keeps the count between 33 and 65 before it serves as an index for the end of the curve.
    const int points = std::clamp(glb_curve_points(data.in.param), curve_nodes, max_bins);
    const curve_view curve = {data.global.central_curve_x, data.global.central_curve_y};
    const int32_t end = curve.x[points - 1];

    // Of 33 points the last gives only the end; the curve is flat from the one before it.
    const int knots = points == curve_nodes ? points - 1 : points;
    // The end is a gamma level, so it is decoded before it scales the threshold. An end at half of
    // the range with a `tpf_gct` of 4000 gives about 870; an end at the top gives 4000 itself.
    return {sample_evenly(curve.first(knots), end), gamma_decode(double(end) / level_max) * data.curves.tpf_gct};
}

// Writes the held curves as well as both output grids, so a later frame that smooths over time
// starts from this global curve.
void give_blocks_the_joint_curve(alg2_full_data& data) {
    alg2_full_curves& curves = data.curves;
    for (const block b : blocks_of(data.in.ltms.grid())) {
        blk_curve& curve = curves.tpf_cur_curves.at(b.row, b.col);
        std::ranges::copy(nodes_of(data.pipe_table.tpf_joint_curve), curve.begin());
        curves.tpf_ltms_grid.at(b.row, b.col) = curves.tpf_blk_grid.at(b.row, b.col) = curve;
    }
}

// The host's curve is in linear levels, with the HDR ratio applied to its x.
void use_custom_curve(const log_context& log, const alg2_in_custom_glb& custom, alg2_full_data& data) {
    LOG_GENERAL(log, smoothing_name, "cust ltm glb only\n");
    const uint32_t end = custom.x[curve_nodes - 1];
    // Takes the HDR ratio, in thousandths, out of the curve's end: an end of 8190 with a ratio of
    // 2000 gives 4095. A ratio of 0 gives 0.
    const auto clip_th = int32_t(div_round_or_zero(end * 1000, data.in.ae.app_hdr_ratio));
    data.curves.tpf_cur_clip_th = data.curves.tpf_clip_th = clip_th;

    words<curve_nodes> x, y;
    std::ranges::copy(custom.x, x.begin());
    std::ranges::copy(custom.y, y.begin());
    curve_reader curve({x, y});
    for (int i = 0; i < curve_nodes; ++i) {
        // Even steps in gamma, decoded to a share of the linear range. The same share is taken of
        // `clip_th` for the axis and of `end` for the lookup, so both mean the same point without
        // and with the HDR ratio. With the numbers above, i = 16 gives a share of 0.2176, an axis
        // level of 891 and a lookup at 1782.
        const float share = gamma_decode_f(ratio_f(i, curve_nodes - 1));
        data.smoothing.tpf_uniform_axis[i] = to_int(share * float(clip_th));
        data.pipe_table.tpf_joint_curve[i] = gamma_level_f(ratio_f(curve.at(to_int(share * float(end))), level_max));
    }
    give_blocks_the_joint_curve(data);
}

void use_central_curve(const log_context& log, alg2_full_data& data) {
    LOG_GENERAL(log, smoothing_name, "vln ltm glb only\n");
    const central_samples central = sample_central_curve(data);
    data.curves.tpf_cur_clip_th = data.curves.tpf_clip_th = to_int(central.end_lnr);
    spread_levels(ltm_x_axis_33_float, data.curves.tpf_clip_th, data.smoothing.tpf_uniform_axis);
    std::ranges::copy(central.levels, data.pipe_table.tpf_joint_curve.begin());
    give_blocks_the_joint_curve(data);
}

// Returns the domain that the axes are left in.
axis_domain update_held_curves(const log_context& log, alg2_full_data& data, const alg2_input_set& in,
                               const case_info& frame) {
    if (frame.custom_glb_en != 0) {
        // Without global-only the curves hold still.
        if (frame.is_glb_only != 0) use_custom_curve(log, in.custom_glb, data);
        // Holds for both cases: the custom curve writes linear levels, and axes left alone are
        // still linear from the frame before.
        return axis_domain::linear;
    }
    if (frame.is_glb_only != 0) {
        use_central_curve(log, data);
        return axis_domain::gamma;
    }
    smooth_over_time(log, data, frame);
    // Must follow the same switch as `build_axes`, which filled the axes.
    return data.in.param.gm_smth != 0 ? axis_domain::gamma : axis_domain::linear;
}

void remember_frame(alg2_full_data& data, const case_info& frame) {
    data.version.ltm_precheck = alg2_ltm_precheck;
    data.version.ltm_so = alg2_ltm_so;
    // Stored after smoothing, because `build_axes` still needs the previous frame's value to place
    // its histogram.
    data.history.pred_gct_prev = data.smoothing.pred_gct;
    if (frame.hqc_en == 0) data.history.pre_pline_idx_f = data.in.ae.pline_index_f;
}

void set_out_ltm(const alg2_full_data& data, const alg2_input_set& in, alg2_out_ltm& ltm) {
    set_out_grid_info(data, ltm);
    ltm.ltms_grid = data.curves.tpf_ltms_grid;
    ltm.blk_grid = data.curves.tpf_blk_grid;
    ltm.hdr_ratio = in.ae.app_hdr_ratio;
    ltm.curve_x_divisor = in.pipe.curve_x_divisor;
    set_out_clip_levels(data.curves.tpf_clip_th, in.param.ct_by_curve_en != 0, data.in.pipe, in.ae.app_hdr_ratio, ltm);
    // Set after the clip levels, so this is the value the record ends up with.
    ltm.clip_lb = data.in.pipe.curve_x_start;  // in either mode

    // Sampled from this frame's central curve, also when the blocks were smoothed over time or
    // follow the host's curve.
    const central_samples central = sample_central_curve(data);
    ltm.glb_curve_33 = central.levels;
    ltm.glb_gct_lnr = to_int(central.end_lnr * data.in.ae.app_hdr_ratio / 1000);
}

}  // namespace

void quelmar_alg2_ltm_vhdr_smooth_33pts_remapping(const log_context& log, alg2_full_data& data,
                                                  const alg2_input_set& in, alg2_out_ltm& ltm, const case_info& frame) {
    const axis_domain domain = update_held_curves(log, data, in, frame);
    // The table is told the domain of the axes, so it has to be built before they are made linear.
    build_pipe_table(domain, in.ae.app_hdr_ratio, data);
    if (domain == axis_domain::gamma) linearise_axes(axes_of(data.smoothing), data.curves.tpf_cur_clip_th);
    remember_frame(data, frame);

    set_out_ltm(data, in, ltm);
    // Works on the filled record, so it follows `set_out_ltm`.
    if (frame.ltm_linear_mode != 0) apply_linear_mode(log, smoothing_name, data.curves.held(), ltm);
    trace_smoothing(log, data, in.param, frame);
}

}  // namespace quelmar
