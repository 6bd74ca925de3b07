// The global curve: a cubic Bezier curve whose control points follow the dark and the bright half of the histogram.
#pragma once

#include "diagnostics/older_log.h"
#include "records/alg1_inputs.h"
#include "records/alg1_output.h"

namespace quelmar {

struct alg1_global_state {
    int32_t gct;
    anchor_triple g;    // G1, G2, G3: the control points as gamma levels under gct
    anchor_triple g_y;  // the same as linear levels
    per_bin curve;
};

void init_algorithm_global(const alg1_in_param& param, alg1_global_result& out);
void algorithm_global(const older_log& log, alg1_global_state& state, const alg1_input_set& in,
                      alg1_global_result& out);

}  // namespace quelmar
