/*
 * Prepares a frame that runs in sync with another camera, then sets the anchors and restores the
 * backup for every frame. When alignment data is present, the frame is measured first, and the
 * held curves are brought to its gain, adjusted and published. The joint curve and pipe table are
 * rebuilt from them, and the pipe axes come last because they use that table. The steps pass their
 * results on through data.tpf, data.tpf_out and the output set, so their order matters. Without
 * alignment data only the pipe levels are rescaled.
 */
#include "algorithm/alg2/init_setting.h"

#include <algorithm>

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/alg2/driver.h"
#include "algorithm/alg2/output_records.h"
#include "algorithm/alg2/tpf_views.h"
#include "algorithm/common/curve_blend.h"
#include "algorithm/common/pipe_record.h"
#include "algorithm/common/sync_gain.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

constexpr const char* calc_name = "quelmar_alg2_data_calc_init_setting";

void measure_own_frame(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                       const case_info& frame) {
    // Goes first because the statistics it measures are what the rest of the synchronised path
    // reads, down to the grid size.
    quelmar_alg2_calc_meter(log, data, in, out, frame);
    set_out_ltms(in, out);
    out.ltm.lcl_blk_vals = out.lcl_curve.blk_gma_bnd;

    data.tpf.tpf_gct = data.tpf_out.pred_gct_prev = in.ltms.glb_clipping_thd;
    data.tpf_out.pre_pline_idx_f = in.ae.pline_index_f;
    record_histories(in.ltms, out.lcl_curve.ref_pt, data.tpf_out.histories);
}

void remap_to_own_view(const log_context& log, alg2_data& data, const alg2_input_set& in, alg2_out_ltm& ltm) {
    // The grid is realigned in place, so the output has to be published again afterwards to match
    // it.
    update_sync_output_curve(log, in.ae_fov.rt_fov_align_ptr, in.ltms.grid(), data.tpf.tpf_ltms_grid);
    publish_curves(data.held(), in.ltms.grid(), ltm);
}

// Raises the curve so that it is white at `white_x`, with a gain that fades in from `keep_x`.
void raise_highlights(const blk_curve& axis, int32_t keep_x, int32_t white_x, blk_curve& curve) {
    // Read before the loop, which overwrites the curve. A level of 3276 gives a Q10 gain of 4095 *
    // 1024 / 3276 = 1280, or 1.25. A level of 0 gives a gain of 1, which leaves the curve
    // unchanged.
    const int32_t level = lookup({nodes_of(axis), curve}, white_x);
    const int64_t gain = level != 0 ? level_max * q10_one / level : q10_one;
    for (int i = 0; i < curve_nodes; ++i) {
        const int32_t raised = saturate_cast<int32_t>(std::min<int64_t>((gain * curve[i]) >> 10, level_max));
        // With that gain, keep_x 1000 and white_x 3000, a node at x = 2000 with the value 3000 has
        // a raised value of 3750 and ends halfway, at 3375.
        curve[i] = read_segment({keep_x, curve[i]}, {white_x, raised}, axis[i]);
    }
}

// Each block turns white where the slave's own curve would. Below the reference point it stays the master's.
void rescale_highlights(alg2_data& data, float own_to_held, grid_size size, alg2_output_set& out) {
    constexpr int32_t near_white = 4090;
    const blk_curve held_axis = even_nodes();
    // The slave's nodes are scaled so that its curves can be read at positions on the held axis.
    // keep_x below is converted by the same factor.
    const blk_curve own_axis = even_nodes(own_to_held);
    const int32_t keep_x = to_int(double{own_to_held * float(out.glb_curve.ref_point_rgct)} + 0.5);
    for (const block b : blocks_of(size)) {
        const curve_view own_curve = {nodes_of(own_axis), out.spf.spf_grid.at(b.row, b.col)};
        // The inverse lookup gives the x where the slave's curve reaches 4090. The lower bound
        // keeps the fade from running backwards when that lies below the reference point.
        const int32_t white_x = std::max(lookup(own_curve.inverse(), near_white), keep_x);
        raise_highlights(held_axis, keep_x, white_x, data.tpf.tpf_ltms_grid.at(b.row, b.col));
    }
    publish_curves(data.held(), size, out.ltm);
}

void rebuild_pipe_table(const log_context& log, alg2_data& data, const alg2_input_set& in, alg2_tpf_result& result) {
    alg2_tpf_state& state = data.tpf;
    const joint_source source = {.curves = data.tpf_out.tpf_cur_curves,
                                 .axes = axes_of(state, data.tpf_out),
                                 .ltms = in.ltms,
                                 .window = all_blocks(in.ltms.grid()),
                                 .wglb = in.param.wglb,
                                 .lcl_ref = state.tpf_lcl_ref,
                                 .rules = {.reads_past_last_bin = true, .weighs_spare_word = false}};
    // Averages the blocks into the state's joint curve, from which the table below is made.
    const uint64_t weight_sum = average_block_curves(source, joint_output_of(state));
    LOG_IF(source.wglb == weigh_by_block_mean && weight_sum == 0, log, calc_name, "tpf weight_sum 0!");

    gen_ltm_pipe_24pts_table(state.tpf_joint_curve, source.axes.uniform, axis_domain::gamma,
                             data.tpf_out.tpf_cur_clip_th, in.ae.app_hdr_ratio, precision::float32,
                             pipe_table_of(state));
    state.tpf_pipe_valid = 1;
    // follow_master later hands these levels to set_pipe_axes, so the table must be rebuilt before
    // that call.
    std::ranges::copy(state.tpf_pipe_level, result.lxa.begin());
}

void follow_master(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                   const case_info& frame) {
    measure_own_frame(log, data, in, out, frame);
    const grid_size size = in.ltms.grid();
    const smoothing_axes axes = axes_of(data.tpf, data.tpf_out);
    alg2_out_ltm& ltm = out.ltm;
    const float own_to_held = apply_sync_gain(log, calc_name, in.pipe.mlct_gain, in.ltms.glb_clipping_thd, ltm);

    // The curves must be in the view of the statistics while the two meet.
    if (frame.case_tag == case_slave_own_stats) remap_to_own_view(log, data, in, ltm);
    // The slave's own curves set the new white points here, and their positions are converted with
    // own_to_held.
    if (in.pipe.mlct_gain > large_sync_gain) rescale_highlights(data, own_to_held, size, out);
    // Comes after the highlights are raised, so that the expanded curves include the change.
    expand_to_full_axis(data.held(), axes, size, precision::float64, ltm);
    set_sync_axes(axes, own_to_held, ltm.clip_th, histogram_bins(in.ltms.curve_bin_num));
    // rebuild_pipe_table reads this threshold, so it has to be stored before that call.
    data.tpf_out.tpf_cur_clip_th = ltm.clip_th;
    rebuild_pipe_table(log, data, in, out.tpf);
    // In this case the work above is done in the master's view, and the curves move to the slave's
    // view at the end. The two case tags differ, so the remapping runs at most once a frame.
    if (frame.case_tag == case_slave_master_stats) remap_to_own_view(log, data, in, ltm);

    ltm.blk_y_num = size.rows;
    ltm.blk_x_num = size.cols;
    ltm.local_tone_mode = in.param.local_tone_mode;
    ltm.clip_th_copy = ltm.clip_th;
    set_pipe_axes(out.ltm_pipe, out.tpf.lxa, frame.ltm_linear_mode != 0, data.tail_table);
}

}  // namespace

void quelmar_alg2_data_calc_init_setting(const log_context& log, alg2_data& data, alg2_input_set& in,
                                         alg2_output_set& out, const case_info& frame) {
    if (frame.sync_mode != 0) {
        if (in.ae_fov.rt_fov_align_ptr != nullptr) {
            follow_master(log, data, in, out, frame);
        } else {
            // The levels were made for the stored HDR ratio and are brought to the current one.
            rescale_lxa(out.ltm_pipe, data.stored_hdr_ratio, in.ae.app_hdr_ratio, precision::float64);
        }
    }
    set_out_init_setting_anchors(log, data, in, out);
    restore_isz_backup(log, calc_name, data.held(), in.isp);
}

}  // namespace quelmar
