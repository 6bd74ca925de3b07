// The first half of the temporal stage: the clipping threshold that the frame's curves get.
#pragma once

#include "algorithm/alg2/temporal_smooth.h"

namespace quelmar {

// The linear level at which the frame's new curves end.
int32_t target_threshold(const alg2_stage_in& in, const case_info& frame);

// Corrects the held threshold for the exposure change, moves it towards tpf_gct, and sets the frame's speeds.
void evd_processing(const log_context& log, alg2_tpf_state& state, alg2_tpf_output_area& held, const alg2_stage_in& in,
                    const case_info& frame);

}  // namespace quelmar
