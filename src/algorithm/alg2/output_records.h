// Turns the stage results into the records that post-processing reads.
#pragma once

#include "algorithm/alg2/driver.h"

namespace quelmar {

void set_default_outputs(const alg2_data& data, const alg2_input_set& in, alg2_output_set& out);

void set_out_ltms(const alg2_input_set& in, alg2_output_set& out);
void set_out_ltm(const alg2_input_set& in, alg2_output_set& out);
void set_out_exif(const alg2_data& data, const alg2_input_set& in, alg2_output_set& out);
void quelmar_alg2_set_out_ltm_pipe(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                                   alg2_output_set& out, const case_info& frame);

// What every init-setting calculation writes: the HDR ratio of both records, `mx` and the anchors.
void set_out_init_setting_anchors(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                                  alg2_output_set& out);

}  // namespace quelmar
