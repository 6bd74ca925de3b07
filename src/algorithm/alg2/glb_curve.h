// Stage 4: the global tone curve and the hardware's gtm table.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

// Each way of making the curve writes its own fields; the others keep what an earlier frame left.
struct alg2_glb_curve_state {
    words<curve_nodes> glb_ltm_curve_x, glb_ltm_curve_y;  // the gain's curve, with central_gct at x = 4095
    int32_t central_gct;
    int32_t ltm_gain_precheck;         // 1: that curve starts with the gain asked for
    per_bin glb_curve_y, glb_curve_x;  // with glb_clipping_thd at x = 4095
    per_bin glb_ref_curve;             // the histogram's own curve, on bin_axis_copy
    int32_t ref_point_rgct;            // the reference point on glb_curve_x
    int32_t ref_point_y;
    int32_t compand_point;
    int32_t newlnr_slope_en;
    words<3075> glb_state_reserved;
    words<gtm_points> gtm_table_165;
};
static_assert(sizeof(alg2_glb_curve_state) == 14028);  // dumped byte for byte
ASSERT_WORD(alg2_glb_curve_state, glb_curve_y, 68);
ASSERT_WORD(alg2_glb_curve_state, ref_point_rgct, 263);
ASSERT_WORD(alg2_glb_curve_state, gtm_table_165, 3342);

void quelmar_init_global_tone_curve(alg2_glb_curve_state& state);

// However it is made, the curve has glb_curve_points() points: with 65 bins its end is point 64, not point 32.
void get_global_tone_curve(const log_context& log, alg2_glb_curve_state& state, const alg2_stage_in& in,
                           alg2_glb_curve_result& result, const case_info& frame);

}  // namespace quelmar
