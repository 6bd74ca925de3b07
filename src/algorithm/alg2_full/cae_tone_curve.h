#pragma once

#include "algorithm/alg2_full/state.h"

namespace quelmar {

// Draws the normal curve (mode 0) or the central one (mode 1) into `data.gains`, and chooses its ref_point_lnr.
void gen_cae_tone_curve_normal(const log_context& log, alg2_full_data& data, int32_t mode);

}  // namespace quelmar
