// The full-precision variant: the same job as alg2, from and to the same records. No exported function runs it.
#pragma once

#include "algorithm/alg2_full/state.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

// Writes the defaults into a zero-filled state, and the output records of a camera that has seen no frame.
void quelmar_alg2_full_init(const log_context& log, alg2_full_data* data, alg2_output_set& out);

// Copies the inputs into the state, and takes up the curves kept for a zoom switch once its frame has come.
void quelmar_alg2_set_calc_in(const log_context& log, alg2_full_data& data, alg2_input_set& in);

// From the input copy to the frame's new curves in tpf_ref_curves. Fills the LTMS record on the way.
void run_full_stages(const log_context& log, alg2_full_data& data, alg2_input_set& in, alg2_output_set& out,
                     const case_info& frame);

// One frame: stages, smoothing and all output records.
void quelmar_alg2_full_set_out_ltm_pipe(const log_context& log, alg2_full_data& data, alg2_input_set& in,
                                        alg2_output_set& out, const case_info& frame);

// In its place on a sync slave, or when a result is asked for before there is one.
void quelmar_alg2_full_calc_init_setting(const log_context& log, alg2_full_data& data, alg2_input_set& in,
                                         alg2_output_set& out, const case_info& frame);

}  // namespace quelmar
