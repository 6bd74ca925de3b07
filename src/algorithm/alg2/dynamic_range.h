// The scene's dynamic range, from its mid-tones to its highlights.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "diagnostics/log.h"

namespace quelmar {

struct dynamic_range {
    double dr;           // thousandths of a stop
    int32_t hist_total;  // the pixels that it was measured on
};

dynamic_range measure_dynamic_range(const log_context& log, const alg2_stage_in& in);

}  // namespace quelmar
