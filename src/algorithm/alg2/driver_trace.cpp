/*
 * Writes the log lines that the test tools read. For the blocks in the field of view it works out
 * a mean level before and after the local curve, both linear, and prints the two tables with their
 * averages. The curves come from the ring of earlier filter results, matched by request number to
 * the statistics at hand. A separate line sums up parameters and state for the automatic check.
 */
#include "algorithm/alg2/driver_trace.h"

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/common/test_tool.h"
#include "utility/axes.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

// The test tool reads this part of the grid, whatever its size.
constexpr grid_size tool_grid = {.rows = 8, .cols = 10};

// One level for each block of the field of view.
struct level_table {
    words<tool_grid.count()> shown{};
    int64_t sum = 0;
    int count = 0;

    // A block outside the 8 by 10 part is not shown but still counts in the mean. Block (2, 3)
    // lands at 2 * 10 + 3 = 23; places without a block in the field of view stay 0.
    void add(block b, int32_t level) {
        if (whole_grid(tool_grid).contains(b.row, b.col)) shown[b.row * tool_grid.cols + b.col] = level;
        sum += level;
        ++count;
    }
    // With no block in the field of view `count` is 0, and the mean is 0 too.
    int32_t mean() const { return static_cast<int32_t>(div_or_zero(sum, count)); }
};

// The oldest result that is newer than the statistics, or else the newest.
int ring_slot_for(const alg2_tpf_result& ring, int32_t next_slot, int32_t stt_mag_num) {
    // The walk starts at the slot to be written next, which holds the oldest result. With requests
    // 12, 13, 10, 11 in four slots, next slot 2 and statistics of request 11, it passes 10 and 11
    // and stops at 12, in slot 0. For request 13 nothing is newer, and it ends on slot 1, the last
    // one visited.
    int slot = 0;
    for (uint32_t age = 0; age < result_ring_size; ++age) {
        slot = static_cast<int>((next_slot + age) % result_ring_size);
        if (ring.ring_req[slot] > stt_mag_num) break;
    }
    return slot;
}

// Where the statistics' last bin lies on the axis of curves that end at `clip_th`.
int32_t last_bin_position(const alg2_input_set& in, int32_t clip_th) {
    // Both values are divisors below. The caller takes the 0 as a sign that there is no usable
    // position.
    if (clip_th == 0 || in.ae.stt_hdr_ratio == 0) return 0;
    // Brings the statistics' threshold to a ratio of 1000: 16000 at a ratio of 4000 becomes 4000.
    // On curves that also end at 4000 that is a share of 1, so the last bin lies at the axis' end.
    const float stat_clip = static_cast<float>(in.ltms.ltmso_ct) * 1000 / static_cast<float>(in.ae.stt_hdr_ratio);
    return to_int(static_cast<float>(clip_th) * gamma_encode_f(stat_clip / static_cast<float>(clip_th)));
}

void measure_window(const alg2_input_set& in, const ltms_blk_curve_grid& curves, int32_t clip_th, level_table& before,
                    level_table& after) {
    const int32_t top = last_bin_position(in, clip_th);
    // Stretches the fixed node positions from 0..level_max to 0..clip_th, the scale in which `top`
    // and the block means are given.
    words<curve_nodes> axis;
    for (int node = 0; node < curve_nodes; ++node)
        axis[node] = to_int((static_cast<float>(clip_th) * ltm_x_axis_33_float[node] + 0.5) / level_max);

    for (const block b : blocks_of(in.ltms.grid())) {
        if (!in.ltms.fov_blk.contains(b.row, b.col)) continue;
        const int32_t mean = block_mean_level(in.ltms, b.row, b.col, top);
        // With `top` at 0 this floating-point quotient is meaningless, and the next line does not
        // use it. The same test covers an stt_hdr_ratio of 0, for which `top` is 0 as well.
        const double share = static_cast<double>(mean) / top;
        before.add(b, top == 0 ? 0 : to_int(gamma_decode(share) * in.ltms.ltmso_ct * 1000 / in.ae.stt_hdr_ratio));
        after.add(b, level_after_curve(in.ltms, axis, curves.at(b.row, b.col), mean));
    }
}

}  // namespace

void kex_log(const log_context& log, const alg2_data& data, const alg2_input_set& in, const alg2_output_set& out) {
    // The axis in `measure_window` has `curve_nodes` entries, so longer curves cannot be evaluated
    // with it.
    if (in.ltms.curve_bin_num > curve_nodes) {
        LOG_ALWAYS(log, __func__, "unsupported 65 bin curve");
        return;
    }
    const int32_t next_slot = data.tpf_out.tpf_req_ring_idx;
    LOG_BARE_IF(true, "[LTM] cam_id: %d, req_num: %d, buf%s, %d", log.cam_id, log.stt_mag_num,
                joined(out.tpf.ring_req, " %d").c_str(), next_slot);

    // The grid and its threshold must come from the same slot, since the curves are defined under
    // that threshold.
    const int slot = ring_slot_for(out.tpf, next_slot, log.stt_mag_num);
    level_table before;
    level_table after;
    measure_window(in, out.tpf.ring_grid[slot], out.tpf.ring_clip_th[slot], before, after);
    LOG_BARE_IF(true, "[LTM] cam_id: %d, req_num: %d, id: %s\n", log.cam_id, log.stt_mag_num,
                joined(before.shown, "%d", ",").c_str());
    LOG_BARE_IF(true, "[LTM] cam_id: %d, req_num: %d, od: %s\n", log.cam_id, log.stt_mag_num,
                joined(after.shown, "%d", ",").c_str());

    // Where the global curve's straight start ends, in linear levels.
    const int32_t gp_x = to_int(gamma_decode_f(ratio_f(out.glb_curve.ref_point_rgct, level_max)) *
                                static_cast<float>(in.ltms.glb_clipping_thd));
    // Applies the Q10 gain in 64 bits: a gp_x of 300 at a gain of 2048 gives 600.
    const auto gp_y = static_cast<int32_t>(int64_t{out.ltm_gain.ltm_gain_lnr} * gp_x / q10_one);
    LOG_BARE_IF(true, "[LTM] cam_id: %d, req_num: %d, glb_input_diff: %d, glb_output_diff: %d, gp_x: %d, gp_y: %d",
                log.cam_id, log.stt_mag_num, before.mean(), after.mean(), gp_x, gp_y);
}

// Reports a pass when `para_minor` equals `alg2_ltm_so`; the other fields are there to be read.
void quelmar_alg2_calc_AutoDispatch_post(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                                         const alg2_output_set& out, const case_info& frame) {
    const check_point point = {"quelmar_alg2", __func__, "Tone_SEMIAUTO_DISPATCH_LTM", "NA"};
    const alg2_in_param& param = in.param;
    // Arguments and placeholders pair up by position, so a new field needs its argument at the
    // same place. Some labels differ from the names of their sources: spf_s prints `nvram_size`,
    // delta_ev prints `cwr_cwv_diff`, and `alg2_revision` appears twice, as Rev and as cb_ver.
    LOG_PASS(log, point,
             "cid %d req %d ltm_precheck/so:%d,%d para:%d,%d,%d pass:%d date 0 ltm_db_size 0 curvekit_db_size 0 "
             "dbsize_check_pass 1 db_param_id %d lcl_bin %d spf_s %d ltm_blk %d %d gct %d gctr %d ltmso_ct %d f %d "
             "cwr %d cwv %d aao_hdrr %d aeif_hdrr %d delta_ev %d face_tpf_dis: %d face_tpf_s: %d $Rev: %d $ cb_ver %d "
             "subsample %d cache_en %d ltm_gctr %d ltms_lcl %d algo_thd_done 1 rc %d mag %d appev %d ae_mau %d gm %d "
             "tone_mode %d force_do_algo %d wglb %d d/a/b %d %d %d gcr %d rrc 0 gcs %d gct_r_en %d hlc_protect_en %d "
             "pred_HLC %d rvevp %d\n",
             log.cam_id, log.req_num, alg2_ltm_precheck, alg2_ltm_so, param.para_major, param.para_minor,
             param.param_version_copy, param.para_minor == alg2_ltm_so, param.param_id, in.ltms.curve_bin_num,
             param.nvram_size, in.ltms.blk_y_num, in.ltms.blk_x_num, data.tpf.tpf_gct, data.tpf.tpf_clip_th,
             in.ltms.ltmso_ct, in.ae.pline_index_f, in.ae.cwr, in.ae.cwv, in.ae.stt_hdr_ratio, out.ltms.hdr_ratio,
             data.tpf.cwr_cwv_diff, param.face_tpf_dis, param.face_tpf_s, alg2_revision, alg2_revision, frame.subsample,
             frame.cache_en, data.ltms_ct.ltm_gctr, out.ltms.ltms_lcl, param.rc, log.stt_mag_num, in.ae.ae_ev_offset,
             log.debug.ae_mgr_preview_update, log.debug.glb_enable, data.tpf.evd_flags[0], frame.force_do_algo,
             param.wglb, param.anchor_blend_b, param.anchor_blend_e, param.anchor_blend_c, param.glb_contrast_rat,
             param.gcs, param.gct_r_en, param.hlc_protect_en, data.ltms_ct.pred_HLC, param.rvevp);
}

}  // namespace quelmar
