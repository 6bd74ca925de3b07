// The settings of the next statistics: their clipping threshold follows the brightest pixels of these.
#pragma once

#include "diagnostics/older_log.h"
#include "records/alg1_inputs.h"
#include "records/alg1_output.h"

namespace quelmar {

struct alg1_ltms_state {
    int32_t hist_ct;  // as measured
    int32_t pred_ct;  // as expected under the next exposure
};

void init_algorithm_ltms(const alg1_in_param& param, alg1_ltms_result& out);
void algorithm_ltms(const older_log& log, alg1_ltms_state& state, const alg1_input_set& in, alg1_ltms_result& out);

}  // namespace quelmar
