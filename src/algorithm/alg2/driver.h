// The second algorithm generation, as the controller sees it.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"
#include "records/case_info.h"

namespace quelmar {

struct alg2_data;

// Writes the defaults into a zero-filled state, and the output records of a camera that has seen no frame.
void quelmar_alg2_init(alg2_data& data, const alg2_input_set& in, alg2_output_set& out);

// One frame: the seven stages and all output records.
void quelmar_alg2_calc(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                       const case_info& frame);

// In its place on a sync slave, or when a result is asked for before there is one.
void quelmar_alg2_calc_init_setting(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                                    const case_info& frame);

// What both begin with: the zoom restore, the kept-state save and, unless the frame holds its results, stages 1 to 6.
void quelmar_alg2_calc_meter(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                             const case_info& frame);

}  // namespace quelmar
