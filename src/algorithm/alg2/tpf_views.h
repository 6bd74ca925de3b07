// The temporal stage's fields as the routines in common/ take them.
#pragma once

#include "algorithm/alg2/temporal_smooth.h"
#include "algorithm/common/joint_curve.h"
#include "algorithm/common/pipe_table.h"

namespace quelmar {

// The first two axes belong to the held area and the others to the state, so both must be passed.
// The values are matched by position: keep the order in step with smoothing_axes.
inline smoothing_axes axes_of(alg2_tpf_state& state, alg2_tpf_output_area& held) {
    return {held.tpf_uniform_axis, held.tpf_axis_pred,  state.tpf_axis_evc, state.tpf_axis_bin,
            state.tpf_seg_idx_a,   state.tpf_seg_idx_b, state.tpf_seg_idx_c};
}

inline joint_output joint_output_of(alg2_tpf_state& state) {
    return {state.tpf_joint_curve, state.tpf_avg_sum, state.tpf_avg_wsum};
}

// Also filled by position, in the order gain, limit, level.
inline pipe_table_view pipe_table_of(alg2_tpf_state& state) {
    return {state.tpf_pipe_gain, state.tpf_pipe_limit, state.tpf_pipe_level};
}

}  // namespace quelmar
