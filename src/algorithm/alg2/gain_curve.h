// The 33-point curve of the LTM gain, in the state's glb_ltm_curve_x and glb_ltm_curve_y.
#pragma once

#include "algorithm/alg2/glb_curve.h"
#include "algorithm/common/global_curve.h"

namespace quelmar {

// A straight line up to the compand point, then a Bezier knee.
void gen_ltm_glb_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in);

// For a manual gain: a straight line up to white, then flat.
void gen_ltm_glb_lnr_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_ltm_gain_result& gain);

// A knee that starts lower, at `ratio` percent of the level that the line of `slope` (Q10) has at `ref_point`, on a
// steeper line. It still passes through that level at `ref_point`.
knee_anchors cal_se_max_slope_unit(uint32_t ref_point, uint32_t slope, uint32_t ratio);

// The same, with the new line no steeper than `gain` (Q10).
knee_anchors cal_se_max_slope(uint32_t ref_point, uint32_t slope, uint32_t ratio, uint32_t gain);

}  // namespace quelmar
