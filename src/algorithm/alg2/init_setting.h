#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"
#include "records/case_info.h"

namespace quelmar {

struct alg2_data;

// Runs in place of the per-frame calculation. A sync slave fits the held curves, which are its master's, to its own
// exposure and field of view; any other frame only renews the anchors of the pipe record.
void quelmar_alg2_data_calc_init_setting(const log_context& log, alg2_data& data, alg2_input_set& in,
                                         alg2_output_set& out, const case_info& frame);

}  // namespace quelmar
