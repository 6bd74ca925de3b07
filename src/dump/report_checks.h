// The report's five checks. Each measures the gain of one curve near the reference point and compares it with the
// gain that stage 3 asked for.
#pragma once

#include <cstdio>

#include "controller/if3_controller.h"

namespace quelmar {

// The x positions of the global curve as linear levels.
words<curve_nodes> global_axis_lnr(const alg2_output_set& results);

// These four look at block 0 and write one line each. Only the filtered curve's value is made linear first: the
// others set a gamma level against a linear one, and may fail on a good frame.
void check_reference_curve(FILE* file, const if3_alg2_controller& frame);
void check_global_reference(FILE* file, const if3_alg2_controller& frame);
void check_filtered_curve(FILE* file, const if3_alg2_controller& frame);
void check_result_curve(FILE* file, const if3_alg2_controller& frame);

// The curve that the rest of the pipeline is given, in linear levels.
struct pipe_curve_lnr {
    words<pipe_points> x;  // without the HDR ratio
    words<pipe_points> y;
};
pipe_curve_lnr get_pipe_curve_lnr(const if3_alg2_controller& frame);

// Writes its operands before the verdict. It expects the LTM gain times the HDR ratio.
void precheck_ltm_gain(FILE* file, const if3_alg2_controller& frame, const pipe_curve_lnr& curve);

// trunc((level / 4095)^2.2 x white)
int32_t to_linear(int32_t level, int32_t white);

}  // namespace quelmar
