// Stage 7: moves the clipping threshold and the block curves from the last frame's towards this frame's.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "algorithm/common/block_histories.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

// Each is a ratio of two thresholds in the gamma domain, but for the first.
struct gamma_factors {
    float ltm_gain;
    float prev;       // the last frame's threshold over this frame's
    float evc;        // the same after the exposure change
    float pred;       // the predicted threshold over this frame's
    float pred_prev;  // the last frame's prediction, after the exposure change, over this frame's threshold
};

// Axes and segment tables have the shape of a block curve: 33 entries and a spare word.
struct alg2_tpf_state {
    int32_t tpf_clip_value;
    int32_t tpf_clip_th;                // 4095..2^24
    int32_t pred_gct;                   // the threshold that the frame's new curves were made for
    int32_t tpf_lcl_ref;                // blocks with this mean weigh most in the joint curve
    ltms_blk_curve_grid tpf_ltms_grid;  // tpf_cur_curves in rows of 16
    std::array<uint64_t, curve_nodes + 1> tpf_avg_sum;
    blk_curve tpf_joint_curve;         // one curve that stands for all blocks
    words<pipe_points> tpf_pipe_gain;  // the dynamic x axis on a scale of 256
    int32_t tpf_pipe_limit;
    words<pipe_points> tpf_pipe_level;  // the same on a scale of tpf_pipe_limit
    int32_t cwr_cwv_diff;               // thousandths of a stop
    float evc_ratio;                    // what the exposure change did to the held threshold
    words<2> evd_flags;
    int32_t p_idx_f;
    int32_t tpf_gct;    // target threshold
    int32_t ltm_speed;  // of the threshold, percent
    int32_t x_speed;    // of the curves, percent
    gamma_factors tpf_gma_factor;
    int32_t tpf_pipe_valid;
    // Where each point of tpf_uniform_axis lies in tpf_axis_pred, tpf_axis_evc and tpf_axis_bin.
    blk_curve tpf_seg_idx_a, tpf_seg_idx_b, tpf_seg_idx_c;
    blk_curve tpf_axis_prev;      // of the held curves, before the exposure change
    blk_curve tpf_axis_evc;       // and after it
    per_bin tpf_axis_bin;         // of the block histograms
    blk_curve_grid tpf_blk_grid;  // tpf_ref_curves on tpf_uniform_axis
    blk_curve tpf_avg_wsum;
    int32_t reserved;
    int32_t tpf_nle_ref;  // never written
    blk_curve_grid sync_save_ref_curves, sync_save_cur_curves;
    blk_curve_grid isz_backup_curves;
    int32_t sync_save_clip_th, sync_save_gct;
};
static_assert(sizeof(alg2_tpf_state) == 95336);  // dumped byte for byte
ASSERT_WORD(alg2_tpf_state, tpf_avg_sum, 8708);
ASSERT_WORD(alg2_tpf_state, tpf_pipe_level, 8835);
ASSERT_WORD(alg2_tpf_state, tpf_pipe_valid, 8872);
ASSERT_WORD(alg2_tpf_state, tpf_axis_bin, 9043);
ASSERT_WORD(alg2_tpf_state, tpf_nle_ref, 12815);
ASSERT_WORD(alg2_tpf_state, isz_backup_curves, 20160);

// What the next frame starts from. It follows the state, and every keyframe dump carries it.
struct alg2_tpf_output_area {
    int32_t pred_gct_prev;
    int32_t tpf_cur_clip_th;  // of tpf_cur_curves
    block_histories histories;
    blk_curve_grid tpf_cur_curves;  // the held curves
    blk_curve tpf_uniform_axis;     // their axis
    blk_curve_grid tpf_ref_curves;  // the frame's new curves
    blk_curve tpf_axis_pred;        // their axis
    blk_curve tpf_joint_curve_out;
    int32_t tpf_req, tpf_mag;
    int32_t evd_flag_b;
    int32_t pre_pline_idx_f;  // -1 before the first frame
    int32_t tpf_ltm_gain;     // Q10
    int32_t tpf_clip_prev;
    int32_t pre_ae_ev_offset;
    int32_t tpf_req_ring_idx;  // the result ring's next slot
};
static_assert(sizeof(alg2_tpf_output_area) == 32704);  // dumped byte for byte
ASSERT_WORD(alg2_tpf_output_area, tpf_cur_curves, 722);
ASSERT_WORD(alg2_tpf_output_area, tpf_axis_pred, 8100);
ASSERT_WORD(alg2_tpf_output_area, pre_pline_idx_f, 8171);

void quelmar_init_temporal_smooth(alg2_tpf_state& state, alg2_tpf_output_area& held, alg2_tpf_result& result);

void quelmar_calc_temporal_smooth(const log_context& log, alg2_tpf_state& state, alg2_tpf_output_area& held,
                                  const alg2_stage_in& in, alg2_tpf_result& result, const case_info& frame);

}  // namespace quelmar
