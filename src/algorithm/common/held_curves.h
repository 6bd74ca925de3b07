// What the drivers do to the curves that are carried from frame to frame.
#pragma once

#include <algorithm>

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"

namespace quelmar {

// A view of them, wherever a state keeps them.
struct held_curves {
    ltms_blk_curve_grid& tpf_ltms_grid;
    blk_curve_grid& tpf_ref_curves;
    blk_curve_grid& tpf_blk_grid;
    blk_curve_grid& tpf_cur_curves;
    blk_curve_grid& isz_backup_curves;
    int32_t& tpf_gct;
    int32_t& tpf_cur_clip_th;
    int32_t& tpf_clip_th;
    blk_curve_grid& sync_save_ref_curves;
    blk_curve_grid& sync_save_cur_curves;
    int32_t& sync_save_gct;
    int32_t& sync_save_clip_th;
};

// The 33 nodes of each block in use; the spare words stay.
template <typename From, typename To>
void copy_nodes(grid_size size, const From& from, To& to) {
    for (const block b : blocks_of(size))
        std::ranges::copy(nodes_of(from.at(b.row, b.col)), to.at(b.row, b.col).begin());
}

// In the five grids that are not save slots.
void fill_with_identity(const held_curves& held, grid_size size);

// Around a kept-state frame, which gives results and leaves the held curves as it found them.
void save_kept_state(const held_curves& held);
void restore_kept_state(const held_curves& held, grid_size size);

// The identity in every block of `ltm`'s grid size, held or handed out. The log line carries `name`.
void apply_linear_mode(const log_context& log, const char* name, const held_curves& held, alg2_out_ltm& ltm);

// Carries a sync master's curves into this camera's field of view. `rt_fov_align_ptr` is the host's, and not null.
void update_sync_output_curve(const log_context& log, const void* rt_fov_align_ptr, grid_size size,
                              ltms_blk_curve_grid& grid);

// Carries the output curves across the zoom switch that `isp` announces, and keeps them in `backup`.
void update_isz_sync_output_curve(const log_context& log, alg2_in_isp& isp, grid_size size, ltms_blk_curve_grid& grid,
                                  blk_curve_grid& backup);

// Once the statistics are from after the switch, the backup becomes the held curves and `isp` forgets the switch.
// Returns whether that happened. The log lines carry `name`.
bool restore_isz_backup(const log_context& log, const char* name, const held_curves& held, alg2_in_isp& isp);

}  // namespace quelmar
