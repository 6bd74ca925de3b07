// The first algorithm generation: one global curve, smoothed over time, and the next frame's statistics settings.
#pragma once

#include "algorithm/alg1/global.h"
#include "algorithm/alg1/ltms.h"
#include "algorithm/alg1/tpf.h"

namespace quelmar {

struct alg1_data {
    alg1_global_state global;
    alg1_tpf_state tpf;
    alg1_ltms_state ltms;
};

// Clears no state: a second init smooths on from where the last frame left off. Both return 0.
int32_t init_algorithm_alg1(const older_log& log, alg1_data& data, const alg1_input_set& in, alg1_output& out);
int32_t calc_algorithm_alg1(const older_log& log, alg1_data& data, const alg1_input_set& in, alg1_output& out,
                            int32_t flow);

}  // namespace quelmar
