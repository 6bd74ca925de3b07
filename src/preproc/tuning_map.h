// The only place that gives the tuning words their meaning as parameters.
#pragma once

#include <span>

#include "platform/curvekit.h"
#include "records/alg2_in_param.h"

namespace quelmar {

using tuning_view = std::span<const int32_t, tuning_word_count>;

// Writes every parameter that comes from the tuning, at the brightness value `bv` (tenths).
// `manual_curve_mode` is left unchecked.
void map_tuning(tuning_view t, int32_t bv, alg2_in_param& param);

}  // namespace quelmar
