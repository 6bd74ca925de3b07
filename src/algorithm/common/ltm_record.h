// Parts of the LTM record.
#pragma once

#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"
#include "utility/interpolation.h"

namespace quelmar {

// The threshold, and the linear range that the curves span: the AE curve's with `by_curve`, else from 0 to the
// threshold at the HDR ratio.
void set_out_clip_levels(int32_t clip_th, bool by_curve, const alg2_in_pipe& pipe, int32_t hdr_ratio,
                         alg2_out_ltm& ltm);

// The curve at 33 evenly spaced positions from 0 to `end`.
words<curve_nodes> sample_evenly(curve_view curve, int32_t end);

}  // namespace quelmar
