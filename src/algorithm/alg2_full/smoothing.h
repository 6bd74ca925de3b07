// The variant's step from one frame's curves to the next's.
#pragma once

#include "algorithm/common/joint_curve.h"
#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"
#include "records/case_info.h"

namespace quelmar {

struct alg2_full_data;

struct full_smoothing {
    int32_t pred_gct;  // the threshold that the frame's new curves were made for
    int32_t pre_ae_ev_offset;
    int32_t tpf_lcl_ref;  // blocks with this mean weigh most in the joint curve

    // Of the last frame that was smoothed over time.
    int32_t cwr_cwv_diff;  // thousandths of a stop
    float evc_ratio;       // what the exposure change did to the held threshold
    int32_t ltm_speed;     // of the threshold, percent
    int32_t x_speed;       // of the curves, percent

    // Between frames they hold linear levels.
    blk_curve tpf_uniform_axis;  // of the held curves
    blk_curve tpf_axis_pred;     // of the frame's new curves
    blk_curve tpf_axis_evc;      // of the last frame's curves after the exposure change
    per_bin tpf_axis_bin;        // of the block histograms

    // Where each point of tpf_uniform_axis lies in tpf_axis_pred, tpf_axis_evc and tpf_axis_bin.
    blk_curve tpf_seg_idx_a, tpf_seg_idx_b, tpf_seg_idx_c;

    std::array<uint64_t, curve_nodes + 1> tpf_avg_sum;
    blk_curve tpf_avg_wsum;
};

inline void init_smoothing(full_smoothing& smoothing) {
    smoothing.tpf_lcl_ref = default_lcl_ref;
}

// Moves the held curves towards the new ones, or replaces them with one global curve. Then rebuilds the pipe table
// and fills the LTM record.
void quelmar_alg2_ltm_vhdr_smooth_33pts_remapping(const log_context& log, alg2_full_data& data,
                                                  const alg2_input_set& in, alg2_out_ltm& ltm, const case_info& frame);

}  // namespace quelmar
