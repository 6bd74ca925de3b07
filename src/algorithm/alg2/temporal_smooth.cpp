/*
 * Moves the held clipping threshold and block curves a step towards this frame's, then reduces the
 * blocks to one joint curve and derives the pipe's x axis from it. The target and new curves are
 * set first, then the exposure change is handled, because the axes are built from the resulting
 * thresholds and ratio. Blending needs those axes, and the joint curve needs the blended blocks.
 * The output area carries what the next frame starts from, while the state holds this frame's
 * working values, which are published at the end.
 */
#include "algorithm/alg2/temporal_smooth.h"

#include <algorithm>

#include "algorithm/alg2/tpf_threshold.h"
#include "algorithm/alg2/tpf_views.h"
#include "algorithm/common/clip_tracking.h"
#include "algorithm/common/curve_blend.h"
#include "utility/axes.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

void start_frame(alg2_tpf_state& state, alg2_tpf_output_area& held, const alg2_stage_in& in, const case_info& frame) {
    state.evd_flags = {};
    held.evd_flag_b = 0;
    state.tpf_pipe_limit = default_pipe_limit;
    state.p_idx_f = in.ae.pline_index_f;
    // Set before evd_processing runs, which works with this frame's target.
    state.tpf_gct = target_threshold(in, frame);
    held.tpf_ref_curves = in.spf.spf_grid;
}

void build_axes(alg2_tpf_state& state, alg2_tpf_output_area& held, int bins) {
    // Each factor is a threshold over the current one, gamma encoded: a held 6000 against a
    // current 8000 encodes 0.75, and equal thresholds encode 1. The current threshold is the
    // divisor, so it must already be set and not zero.
    const auto over_clip = [&](float level) { return gamma_encode_f(level / float(held.tpf_cur_clip_th)); };
    gamma_factors& factor = state.tpf_gma_factor;
    factor = {.ltm_gain = gamma_encode_f(ratio_f(held.tpf_ltm_gain, q10_one)),
              .prev = over_clip(float(held.tpf_clip_prev)),
              .evc = over_clip(state.evc_ratio * float(held.tpf_clip_prev)),
              .pred = over_clip(float(state.pred_gct)),
              .pred_prev = over_clip(state.evc_ratio * float(held.pred_gct_prev))};

    const smoothing_axes axes = axes_of(state, held);
    set_gamma_axes(axes, held.tpf_cur_clip_th, factor.pred, factor.evc, bins);
    scale_axis(factor.prev, axes.uniform, state.tpf_axis_prev);
    // Comes last because it finds the uniform axis's points within the axes built above; indices
    // found earlier would belong to the previous frame's axes.
    locate_all_nodes(axes, bins);
}

void smooth_blocks(alg2_tpf_state& state, alg2_tpf_output_area& held, const alg2_stage_in& in, const case_info& frame) {
    const smoothing_axes axes = axes_of(state, held);
    const grid_size size = in.ltms.grid();
    // The new curves are brought onto the uniform axis first, since blending node by node only
    // makes sense when both sets share their x positions.
    resample_targets(axes, size, held.tpf_ref_curves, state.tpf_blk_grid);
    if (frame.hqc_en == 0) {
        const int32_t clip_th = held.tpf_cur_clip_th;
        // Turns the factor back into a level on the current scale: a factor of 0.5 with a clip_th
        // of 8000 gives 4000.
        const int32_t history_top = to_int(state.tpf_gma_factor.pred_prev * float(clip_th));
        stretch_held_curves(held.histories, {.clip_th = clip_th, .history_top = history_top, .linear = false}, axes.evc,
                            size, held.tpf_cur_curves);
        // Recorded only after the stretch, which still needs the previous frame's histories.
        record_histories(in.ltms, in.lcl_curve.ref_pt, held.histories);
    }
    blend_held_curves(axes, state.x_speed, size, state.tpf_blk_grid, held.tpf_cur_curves, state.tpf_ltms_grid);
}

void trace_joint_curve(const log_context& log, const char* name, const alg2_tpf_state& state) {
    LOG_INPUT(log, name, "after joint glb%s\n", joined(state.tpf_joint_curve, " %d").c_str());
}

// With companding, the tone mapping that all blocks share is in the gtm table.
void cal_joint_global_curve_from_gtm(const log_context& log, alg2_tpf_state& state, const alg2_stage_in& in) {
    blk_curve positions{};
    // The cast drops fractions, so a position of 12.9 is looked up as 12.
    std::ranges::transform(ltm_x_axis_33_float, positions.begin(), [](float level) { return int32_t(level); });
    lookup_all({in.ltms.gtm_x_165, in.glb_curve.gtm_table_165}, positions, state.tpf_joint_curve);
    // No block average is taken on this path, so the sums are cleared to keep an earlier frame's
    // values out of the dump.
    state.tpf_avg_sum = {};
    state.tpf_avg_wsum = {};
    trace_joint_curve(log, __func__, state);
}

// Recomputes each block's weight for the log from the same reference and mean, so it fits only the
// weighting by block mean; the caller checks for that mode.
void trace_block_weights(const log_context& log, const char* name, const alg2_tpf_state& state,
                         const joint_source& source, uint64_t weight_sum) {
    for (const block inside : blocks_of(source.window.size())) {
        const block b = source.window.in_grid(inside, source.ltms.blk_x_num);
        const int32_t mean = source.ltms.lct_mean[b.index];
        LOG_INPUT(log, name, "[%d][%d] weight %d lcl_apl %d after dc result y%s\n", b.row, b.col,
                  block_weight(source.lcl_ref, mean), mean, joined(source.curves.at(b.row, b.col), " %d").c_str());
    }
    if (weight_sum == 0) {
        LOG_INPUT(log, name, "tpf weight_sum 0!");
        return;
    }
    LOG_INPUT(log, name, "weight sum %d after joint glb 64%s\n", int32_t(weight_sum),
              joined(state.tpf_avg_sum, " %llu").c_str());
    trace_joint_curve(log, name, state);
}

void cal_joint_global_curve_from_local(const log_context& log, alg2_tpf_state& state, alg2_tpf_output_area& held,
                                       const alg2_stage_in& in) {
    state.tpf_lcl_ref = default_lcl_ref;

    // Around a zoom switch only the blocks count that the picture will show.
    joint_window window = all_blocks(in.ltms.grid());
    if (in.isp.isz_sync_flag > isz_sync_off) {
        window = blocks_under(in.isp.isz_info.app, in.ltms.grid());
        LOG_GENERAL(log, __func__, "blk_y_idx_start: %d, blk_y_idx_end: %d, blk_x_idx_start: %d, blk_x_idx_end: %d",
                    window.row_start, window.row_end, window.col_start, window.col_end);
    }

    const joint_source source = {.curves = held.tpf_cur_curves,
                                 .axes = axes_of(state, held),
                                 .ltms = in.ltms,
                                 .window = window,
                                 .wglb = in.param.wglb,
                                 .lcl_ref = state.tpf_lcl_ref,
                                 .rules = {.reads_past_last_bin = true, .weighs_spare_word = true}};
    // Returns the sum of the weights, which the trace uses to tell an empty average from a real
    // one.
    const uint64_t weight_sum = average_block_curves(source, joint_output_of(state));
    if (log.debug.log_input != 0 && source.wglb == weigh_by_block_mean)
        trace_block_weights(log, __func__, state, source, weight_sum);
}

void get_ltm_x_axis(const log_context& log, alg2_tpf_state& state, const alg2_tpf_output_area& held,
                    int32_t hdr_ratio) {
    // The uniform axis must still be in the gamma domain here, as the argument says.
    const pipe_table_steps steps =
        gen_ltm_pipe_24pts_table(state.tpf_joint_curve, held.tpf_uniform_axis, axis_domain::gamma, held.tpf_cur_clip_th,
                                 hdr_ratio, precision::float64, pipe_table_of(state));
    state.tpf_pipe_valid = 1;

    if (log.debug.log_warning == 0) return;
    for (int i = 0; i < curve_nodes; ++i)
        LOG_WARNING(log, __func__, "after [%d] y_gma %d, y:%d, gct:%d\n", i, steps.node_inputs[i],
                    held.tpf_uniform_axis[i], held.tpf_cur_clip_th);
    for (int i = 0; i < pipe_points; ++i)
        LOG_WARNING(log, __func__, "after [%d] x_gma %d, tnc_x_axis_dyn:%d\n", i, steps.point_inputs[i],
                    state.tpf_pipe_level[i]);
    LOG_WARNING(log, __func__, "after ltm_x_axis_fbase %0.2f\n", double(state.tpf_pipe_limit));
}

void remember_frame(const log_context& log, const alg2_tpf_state& state, alg2_tpf_output_area& held,
                    const case_info& frame) {
    held.tpf_req = log.req_num;
    held.tpf_mag = log.stt_mag_num;
    // Becomes the numerator of the next frame's pred_prev factor, so it must be stored after this
    // frame's axes have used the old value.
    held.pred_gct_prev = state.pred_gct;
    held.tpf_joint_curve_out = state.tpf_joint_curve;
    // Frames with hqc_en set leave the held exposure index as it was, just as smooth_blocks then
    // leaves the histories.
    if (frame.hqc_en == 0) held.pre_pline_idx_f = state.p_idx_f;
}

void publish(const alg2_tpf_state& state, alg2_tpf_output_area& held, alg2_tpf_result& result) {
    result.tpf_ltms_grid = state.tpf_ltms_grid;
    result.tpf_blk_grid = state.tpf_blk_grid;
    // The copy does not check its destination, so lxa must have room for pipe_points entries.
    std::ranges::copy(state.tpf_pipe_level, result.lxa.begin());
    result.tpf_clip_th = state.tpf_clip_th;

    const uint32_t slot = uint32_t(held.tpf_req_ring_idx) % result_ring_size;  // a replayed index may be anything
    // The grid, threshold and request number share a slot, so a reader can find the grid and
    // threshold that belong to a request.
    result.ring_grid[slot] = state.tpf_ltms_grid;
    result.ring_clip_th[slot] = state.tpf_clip_th;
    result.ring_req[slot] = held.tpf_req;
    // Stores an index already within the ring: after the last slot it returns to 0.
    held.tpf_req_ring_idx = int32_t((slot + 1) % result_ring_size);
}

}  // namespace

void quelmar_init_temporal_smooth(alg2_tpf_state& state, alg2_tpf_output_area& held, alg2_tpf_result& result) {
    state.tpf_clip_value = 4096;
    state.tpf_clip_th = state.tpf_gct = held.tpf_cur_clip_th = level_max;
    state.tpf_lcl_ref = default_lcl_ref;
    state.tpf_pipe_limit = default_pipe_limit;
    set_identity_pipe_table(pipe_table_of(state));

    state.evd_flags = {};
    state.p_idx_f = held.evd_flag_b = held.pre_ae_ev_offset = held.tpf_req_ring_idx = 0;
    // Marks that there is no earlier exposure to compare with; 0 would look like a real index.
    held.pre_pline_idx_f = no_exposure_yet;
    forget_blocks(held.histories, history_size);
    // Empty slots carry a marker so that they are not taken for the result of a request.
    result.ring_req.fill(no_request);

    // Each node's y equals its x, so the curve changes nothing. The spare word after the 33 nodes
    // stays 0.
    blk_curve identity{};
    std::ranges::copy(ltm_x_axis_33, identity.begin());
    for (auto* grid : {&state.tpf_blk_grid, &state.isz_backup_curves, &held.tpf_cur_curves, &held.tpf_ref_curves})
        grid->blocks.fill(identity);
    // This grid has a different row layout from the others, so it is filled by row and column.
    for (const block b : blocks_of({max_blk_y, max_blk_x})) state.tpf_ltms_grid.at(b.row, b.col) = identity;
}

void quelmar_calc_temporal_smooth(const log_context& log, alg2_tpf_state& state, alg2_tpf_output_area& held,
                                  const alg2_stage_in& in, alg2_tpf_result& result, const case_info& frame) {
    start_frame(state, held, in, frame);
    LOG_INPUT(log, __func__, "after in local tone curve y%s\n", joined(held.tpf_ref_curves.at(0, 0), " %d").c_str());

    evd_processing(log, state, held, in, frame);
    build_axes(state, held, histogram_bins(in.ltms.curve_bin_num));
    smooth_blocks(state, held, in, frame);

    if (in.param.glb_compand_mode == 1) {
        cal_joint_global_curve_from_gtm(log, state, in);
    } else {
        cal_joint_global_curve_from_local(log, state, held, in);
    }
    LOG_INPUT(log, __func__, "after lr_remap_tar_x%s\n", joined(held.tpf_uniform_axis, " %d").c_str());
    // Must precede linearise_axes, which takes the axes out of the gamma domain that this step
    // reads.
    get_ltm_x_axis(log, state, held, in.ae.app_hdr_ratio);
    linearise_axes(axes_of(state, held), held.tpf_cur_clip_th);

    // Must precede publish, which copies the request number stored here into the result ring.
    remember_frame(log, state, held, frame);
    publish(state, held, result);
    LOG_INPUT(log, __func__, "after dynamic%s\n", joined(state.tpf_pipe_level, " %d").c_str());
    LOG_INPUT(log, __func__, "141 after ltm_max_lct:%d\n", state.tpf_clip_th);
}

}  // namespace quelmar
