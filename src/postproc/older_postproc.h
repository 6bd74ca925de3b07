// Post-processing of the older interface: from the result of alg1 to the caller's output records. It keeps no state.
#pragma once

#include "diagnostics/older_log.h"
#include "quelmar/if2.h"
#include "records/alg1_inputs.h"
#include "records/alg1_output.h"

namespace quelmar {

// Both run the four items, and return 0.
int32_t init_postproc_if2_alg1(const older_log& log, const alg1_input_set& in, const alg1_output& result,
                               quelmar_if2_out& out);
int32_t calc_postproc_if2_alg1(const older_log& log, const alg1_input_set& in, const alg1_output& result,
                               quelmar_if2_out& out, int32_t flow);

void postproc_ltm(const older_log& log, const alg1_in_param& param, const alg1_output& result,
                  quelmar_if2_out_ltm& out);
void postproc_ltms(const older_log& log, const alg1_in_param& param, const alg1_in_isp& isp,
                   const alg1_ltms_result& result, quelmar_if2_out_ltms& out);
void postproc_ltmpipe(const older_log& log, const alg1_input_set& in, const alg1_tpf_result& result,
                      quelmar_ltm_pipe& out);
void postproc_exif(const older_log& log, const alg1_output& result, quelmar_if2_out_exif& out);

}  // namespace quelmar
