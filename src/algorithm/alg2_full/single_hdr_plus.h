#pragma once

#include "algorithm/alg2_full/state.h"

namespace quelmar {

// From the anchors of auto exposure and `data.tone.central_gct` to the dark reference g1, the LTM gain and the global
// curve. Fills `data.gains`, and g1, gain_lnr and quelmar_gain_ra of `data.tone`.
void single_hdr_plus(const log_context& log, alg2_full_data& data);

}  // namespace quelmar
