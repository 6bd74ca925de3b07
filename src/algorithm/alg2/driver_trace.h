// The lines that automatic camera tests read. They change nothing.
#pragma once

#include "algorithm/alg2/driver.h"

namespace quelmar {

// Each block's mean level before and after the curves that were in force when the statistics were measured.
void kex_log(const log_context& log, const alg2_data& data, const alg2_input_set& in, const alg2_output_set& out);

// The frame in one self-check line.
void quelmar_alg2_calc_AutoDispatch_post(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                                         const alg2_output_set& out, const case_info& frame);

}  // namespace quelmar
