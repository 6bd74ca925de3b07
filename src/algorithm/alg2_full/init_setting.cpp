/*
 * Fills the output when the ordinary frame path isn't used. In sync mode with alignment data, the
 * frame runs through all stages, is fitted to the master's result, and is then remapped to this
 * camera's view. In sync mode without alignment data, only the existing pipe record is rescaled to
 * the new HDR ratio. In every case the exposure index is remembered and the anchors are written at
 * the end.
 */
#include "algorithm/alg2_full/driver.h"
#include "algorithm/alg2_full/output_records.h"
#include "algorithm/alg2_full/smoothing_steps.h"
#include "algorithm/common/pipe_record.h"
#include "algorithm/common/sync_gain.h"

namespace quelmar {
namespace {

constexpr const char* calc_name = "quelmar_alg2_full_calc_init_setting";

void fit_held_curves(const log_context& log, alg2_full_data& data, alg2_out_ltm& ltm) {
    const alg2_in_ltms& ltms = data.in.ltms;
    const smoothing_axes axes = axes_of(data.smoothing);
    // Runs before the rest because its factor is needed to set the axes below.
    const float own_to_held = apply_sync_gain(log, calc_name, data.in.pipe.mlct_gain, ltms.glb_clipping_thd, ltm);
    expand_to_full_axis(data.curves.held(), axes, ltms.grid(), precision::float32, ltm);
    set_sync_axes(axes, own_to_held, ltm.clip_th, histogram_bins(ltms.curve_bin_num));
    // The held threshold takes over the one in the output record, so later smoothing continues
    // from what was published.
    data.curves.tpf_cur_clip_th = ltm.clip_th;

    // The joint curve is built from the held curves once they are expanded and their axes set, and
    // the pipe table comes after it.
    record_block_histories(data);
    build_joint_curve(log, calc_name, all_blocks(ltms.grid()), data);
    build_pipe_table(axis_domain::gamma, data.in.ae.app_hdr_ratio, data);
}

void remap_to_own_view(const log_context& log, const void* rt_fov_align_ptr, alg2_full_data& data, alg2_out_ltm& ltm) {
    alg2_full_curves& curves = data.curves;
    const grid_size size = data.in.ltms.grid();
    update_sync_output_curve(log, rt_fov_align_ptr, size, curves.tpf_ltms_grid);
    LOG_WARNING(log, "update_sync_output_curve", " req %d backup sync curve \n", log.req_num);
    // The remapped curves also become the zoom backup, so both hold the same view. Copying before
    // the remap would keep the unaligned curves.
    copy_nodes(size, curves.tpf_ltms_grid, curves.isz_backup_curves);
    publish_curves(curves.held(), size, ltm);
}

void follow_master(const log_context& log, alg2_full_data& data, alg2_input_set& in, alg2_output_set& out,
                   const case_info& frame) {
    // Must come first: the branch below reads mlct_gain from the input copy that this call
    // refreshes.
    run_full_stages(log, data, in, out, frame);
    // Target and previous target are set to the same threshold, so smoothing sees no change of
    // target left over from earlier frames.
    data.curves.tpf_gct = data.history.pred_gct_prev = data.in.ltms.glb_clipping_thd;
    // Set to the current index before smoothing, so that no exposure change against an older frame
    // is corrected.
    data.history.pre_pline_idx_f = data.in.ae.pline_index_f;

    // With a large gain the slave moves towards its own curves, and leaves the gain aside.
    if (data.in.pipe.mlct_gain > large_sync_gain) {
        quelmar_alg2_ltm_vhdr_smooth_33pts_remapping(log, data, in, out.ltm, frame);
    } else {
        fit_held_curves(log, data, out.ltm);
    }
    remap_to_own_view(log, in.ae_fov.rt_fov_align_ptr, data, out.ltm);

    set_out_grid_info(data, out.ltm);
    // Copied after either branch and the remapping are done, so it matches the final threshold.
    out.ltm.clip_th_copy = out.ltm.clip_th;
    set_pipe_axes(out.ltm_pipe, data.pipe_table.tpf_pipe_level, frame.ltm_linear_mode != 0, data.pipe_table.tail_table);
}

}  // namespace

void quelmar_alg2_full_calc_init_setting(const log_context& log, alg2_full_data& data, alg2_input_set& in,
                                         alg2_output_set& out, const case_info& frame) {
    // Copied here as well, because without alignment data the stages don't run and the state would
    // keep an older gain and ratio.
    data.in.ae.isp_gain = in.ae.isp_gain;
    data.in.ae.app_hdr_ratio = out.ltm.hdr_ratio = in.ae.app_hdr_ratio;
    if (frame.sync_mode != 0) {
        if (in.ae_fov.rt_fov_align_ptr != nullptr) {
            follow_master(log, data, in, out, frame);
        } else {
            // Converts from the ratio stored with the pipe table to this frame's ratio, without
            // computing any new curves.
            rescale_lxa(out.ltm_pipe, data.pipe_table.stored_hdr_ratio, in.ae.app_hdr_ratio, precision::float32);
        }
    }
    // Recorded on every path, so the next frame measures its exposure change from this one.
    data.history.pre_pline_idx_f = in.ae.pline_index_f;
    set_out_init_setting_anchors(log, data, out.ltm_pipe);
}

}  // namespace quelmar
