// The step of the held block curves from the last frame to this one.
#pragma once

#include "algorithm/common/block_histories.h"
#include "algorithm/common/smoothing_axes.h"
#include "records/alg2_inputs.h"

namespace quelmar {

// Where the last frame's levels lie on this frame's axes.
struct stretch_frame {
    int32_t clip_th;
    int32_t history_top;  // the position of a history of 4095
    bool linear;          // the axes hold linear levels; histories are always gamma levels
};

// A lower threshold cuts the top off the held curves. Each is stretched above a knee until it reaches white at the
// new threshold. Blocks without a history stay as they are.
void stretch_held_curves(const block_histories& histories, const stretch_frame& frame, const blk_curve& axis,
                         grid_size size, blk_curve_grid& held);

void record_histories(const alg2_in_ltms& ltms, const per_block& ref_pt, block_histories& histories);

// Brings the frame's new curves onto the uniform axis.
void resample_targets(const smoothing_axes& axes, grid_size size, const blk_curve_grid& fresh, blk_curve_grid& targets);

// Brings the held curves onto it too, and moves each node `speed` percent of the way to its target, and at least one
// level. `held_wide` gets a copy.
void blend_held_curves(const smoothing_axes& axes, int32_t speed, grid_size size, const blk_curve_grid& targets,
                       blk_curve_grid& held, ltms_blk_curve_grid& held_wide);

}  // namespace quelmar
