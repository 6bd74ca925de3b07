// Carries block curves from one field of view to another: from a sync master to a slave, or across a zoom switch.
#pragma once

#include "diagnostics/log.h"
#include "quelmar/inputs.h"
#include "records/block_curves.h"

namespace quelmar {

// The same part of the scene as two frames see it.
struct window_pair {
    quelmar_fov_window master;  // in the frame that has the curves
    quelmar_fov_window slave;   // in the frame that gets them
};

// In place, on the 33 nodes of each block. Every block under the slave window becomes the area-weighted mean of the
// blocks that it covers in the master window; the blocks outside it copy the nearest one inside.
void sync_remapping_win(const log_context& log, const window_pair& windows, grid_size size, ltms_blk_curve_grid& grid);

void trace_windows(const log_context& log, const char* name, const char* label, const window_pair& windows);

}  // namespace quelmar
