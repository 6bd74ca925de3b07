// The temporal filter: moves the clipping threshold and the curve part of the way to their targets in every call.
#pragma once

#include "diagnostics/older_log.h"
#include "records/alg1_inputs.h"
#include "records/alg1_output.h"
#include "utility/interpolation.h"

namespace quelmar {

// All zeros at first, so the picture fades in.
struct alg1_tpf_state {
    int32_t clip_th;
    int32_t target_clip_th;
    int32_t cae_gain;  // Q10
    per_bin curve;     // under clip_th
};

// `target` maps gamma levels under `target_clip_th` to display levels.
void algorithm_tpf(const older_log& log, alg1_tpf_state& state, const alg1_input_set& in, curve_view target,
                   int32_t target_clip_th, alg1_tpf_result& out);

}  // namespace quelmar
