// How a sync slave fits its master's curves to its own exposure. The sync gain moves their clipping threshold.
#pragma once

#include "algorithm/common/held_curves.h"
#include "algorithm/common/precision.h"
#include "algorithm/common/smoothing_axes.h"

namespace quelmar {

// Q10. Above it, the threshold rises so far that the slave's brightest pixels would stay grey.
constexpr int32_t large_sync_gain = 1200;

// Scales the threshold of `ltm` by mlct_gain. Returns the factor that takes a position under `glb_clipping_thd` to
// one under the new threshold. The log line carries `name`.
float apply_sync_gain(const log_context& log, const char* name, int32_t mlct_gain, int32_t glb_clipping_thd,
                      alg2_out_ltm& ltm);

// Makes the nodes in tpf_ltms_grid the held curves, the frame's new curves and both grids of `ltm`.
void publish_curves(const held_curves& held, grid_size size, alg2_out_ltm& ltm);

// No threshold may be below 4095. Under a lower one the held curves are squeezed into the start of the full axis.
void expand_to_full_axis(const held_curves& held, const smoothing_axes& axes, grid_size size, precision width,
                         alg2_out_ltm& ltm);

// The axes that the joint curve needs: the nodes under `clip_th`, and the histogram bins `factor` times as far out.
void set_sync_axes(const smoothing_axes& axes, float factor, int32_t clip_th, int bins);

// The nodes of 0..4095, evenly spaced and times `factor`, rounded.
blk_curve even_nodes(float factor = 1);

}  // namespace quelmar
