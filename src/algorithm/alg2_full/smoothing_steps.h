// What the smoothing and the init-setting calculation are made of.
#pragma once

#include "algorithm/alg2_full/state.h"
#include "algorithm/common/joint_curve.h"
#include "algorithm/common/pipe_table.h"

namespace quelmar {

inline constexpr const char* smoothing_name = "quelmar_alg2_ltm_vhdr_smooth_33pts_remapping";

smoothing_axes axes_of(full_smoothing& smoothing);

// Moves the threshold and the held curves towards the frame's, and averages the curves.
void smooth_over_time(const log_context& log, alg2_full_data& data, const case_info& frame);

void record_block_histories(alg2_full_data& data);

// The log line carries `name`.
void build_joint_curve(const log_context& log, const char* name, const joint_window& window, alg2_full_data& data);

// `domain` is that of tpf_uniform_axis.
void build_pipe_table(axis_domain domain, int32_t hdr_ratio, alg2_full_data& data);

// The summary and the input check.
void trace_smoothing(const log_context& log, const alg2_full_data& data, const alg2_in_param& live_param,
                     const case_info& frame);

}  // namespace quelmar
