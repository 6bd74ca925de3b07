#pragma once

#include "algorithm/alg2/stage_in.h"
#include "diagnostics/log.h"

namespace quelmar {

// The levels at gtm_x_165 of a curve that is the identity for a scene of 12 bits and turns logarithmic as the scene's
// range grows to 24 bits.
words<gtm_points> gen_ltm_companding_curve(const log_context& log, const alg2_in_pipe& pipe, const alg2_in_ltms& ltms,
                                           const alg2_in_ae& ae);

}  // namespace quelmar
