// The point at which a block's curve is pinned: its reference point, and the output there.
#pragma once

#include "algorithm/alg2_full/state.h"
#include "algorithm/common/block_remap.h"
#include "utility/gamma.h"

namespace quelmar {

inline curve_view central_curve_of(const alg2_full_data& data) {
    return tuned_global_curve(data.global.central_curve_x, data.global.central_curve_y, data.in.param);
}

inline int32_t linear_level(const alg2_full_data& data, int32_t level) {
    return to_int(gamma_decode(double(level) / level_max) * data.in.ltms.glb_clipping_thd);
}

// Moves a block's reference point towards this frame's, and returns it.
int32_t cal_ref_pt(const log_context& log, alg2_full_data& data, int index);

// The central curve's first point at or above the reference point. Never point 0, so that a segment ends at it.
size_t find_central_bin(const log_context& log, const char* name, const alg2_full_data& data, int32_t ref_pt);

// Moves the output at a block's reference point towards this frame's, and returns it. It is never below the central
// curve, and rises no higher than the line from the origin to (top, 4095).
int32_t cal_ref_target(const log_context& log, alg2_full_data& data, int index, int32_t ref_pt, size_t central_bin,
                       int32_t top);

// The output at the reference point: the central curve's, or cal_ref_target() while CAE is off.
int32_t get_ref_level(const log_context& log, alg2_full_data& data, int index, int32_t ref_pt, size_t central_bin,
                      int32_t top);

}  // namespace quelmar
