// The step of stage 5 that pins each block's curve to the global curve at the reference point.
#pragma once

#include "algorithm/alg2/lcl_curve.h"
#include "algorithm/common/block_remap.h"

namespace quelmar {

// What is the same for every block of a frame.
struct remap_plan {
    point ref;          // the reference point, never 0, and its output level
    per_bin ref_line;   // from the origin through ref
    per_bin dark_part;  // the curve below ref, unless the blocks keep their own dark contrast
    per_bin halo_curve;
};

// The global curve with as many points as the blocks have.
inline curve_view global_curve_of(const alg2_stage_in& in) {
    return curve_view{in.glb_curve.glb_curve_x, in.glb_curve.glb_curve_y}.first(in.ltms.curve_bin_num);
}

inline bool halo_balance_on(const alg2_in_param& param) {
    return param.wt_x_lb != 0 && param.wt_x_hb != 0;
}

// Sets wt_y_hb from the light value and the dynamic range.
void get_wt_y_hb(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in);

remap_plan plan_remap(const alg2_lcl_curve_state& state, const alg2_stage_in& in, int32_t ref_pt);

// Rewrites the block's curve and its two limit curves.
void lcl_glb_ref(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in, const remap_plan& plan,
                 int block_index, const block_bounds& bounds);

}  // namespace quelmar
