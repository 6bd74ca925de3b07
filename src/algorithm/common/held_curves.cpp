/*
 * Resets, saves, restores and remaps the block curves that outlive a frame, working through
 * references into the caller's state. save_kept_state and restore_kept_state form a pair around
 * one frame. Both sync updates turn their windows into a master and slave pair for the same remap.
 * The zoom variant also leaves a backup and a flag, which restore_isz_backup uses up once the
 * statistics have caught up with the switch.
 */
#include "algorithm/common/held_curves.h"

#include "algorithm/common/window_remap.h"
#include "utility/axes.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

template <typename... Grids>
void write_identity(grid_size size, Grids&... grids) {
    // The fold copies the axis itself into each grid in turn: a curve whose levels equal its
    // positions changes nothing.
    for (const block b : blocks_of(size)) (std::ranges::copy(ltm_x_axis_33, grids.at(b.row, b.col).begin()), ...);
}

void remap(const log_context& log, const char* name, const window_pair& windows, grid_size size,
           ltms_blk_curve_grid& grid) {
    const auto& [stt, app] = windows;
    LOG_WARNING(log, name, "req %d stt %d %d %d %d %d %d app %d %d %d %d %d %d \n", log.req_num, stt.x_start, stt.x_end,
                stt.y_start, stt.y_end, stt.width, stt.height, app.x_start, app.x_end, app.y_start, app.y_end,
                app.width, app.height);
    sync_remapping_win(log, windows, size, grid);
}

}  // namespace

void fill_with_identity(const held_curves& held, grid_size size) {
    write_identity(size, held.tpf_ltms_grid, held.tpf_ref_curves, held.tpf_blk_grid, held.tpf_cur_curves,
                   held.isz_backup_curves);
}

// `held` is const, but its members are references, so these assignments do write to the state
// behind it.
void save_kept_state(const held_curves& held) {
    held.sync_save_ref_curves = held.tpf_ref_curves;
    held.sync_save_gct = held.tpf_gct;
    held.sync_save_cur_curves = held.tpf_cur_curves;
    held.sync_save_clip_th = held.tpf_cur_clip_th;
}

void restore_kept_state(const held_curves& held, grid_size size) {
    held.tpf_ref_curves = held.sync_save_ref_curves;
    held.tpf_gct = held.sync_save_gct;
    held.tpf_cur_curves = held.sync_save_cur_curves;
    // tpf_ltms_grid has no save slot. It is rebuilt from tpf_cur_curves, which must therefore be
    // restored first; blocks outside `size` are not touched.
    for (const block b : blocks_of(size)) held.tpf_ltms_grid.at(b.row, b.col) = held.tpf_cur_curves.at(b.row, b.col);
    held.tpf_cur_clip_th = held.sync_save_clip_th;
    // tpf_cur_clip_th gets the saved value as it was, whereas this one is held in range: a saved 0
    // becomes 4095 here.
    held.tpf_clip_th = std::clamp(held.sync_save_clip_th, level_max, clip_th_max);
}

void apply_linear_mode(const log_context& log, const char* name, const held_curves& held, alg2_out_ltm& ltm) {
    LOG_GENERAL(log, name, "LTM linear mode enabled\n");
    ltm.clip_th = ltm.clip_th_copy = held.tpf_cur_clip_th = level_max;
    write_identity(ltm.grid(), ltm.blk_grid, ltm.ltms_grid);
    fill_with_identity(held, ltm.grid());
}

void update_sync_output_curve(const log_context& log, const void* rt_fov_align_ptr, grid_size size,
                              ltms_blk_curve_grid& grid) {
    // The window that the host calls the slave's is the one that the curves are read from.
    const auto fov = load<rt_fov_align>(rt_fov_align_ptr);
    remap(log, __func__, {.master = fov.slave, .slave = fov.master}, size, grid);
}

void update_isz_sync_output_curve(const log_context& log, alg2_in_isp& isp, grid_size size, ltms_blk_curve_grid& grid,
                                  blk_curve_grid& backup) {
    remap(log, __func__, {.master = isp.isz_info.stt, .slave = isp.isz_info.app}, size, grid);
    // Copied after the remap, so that the backup already lies in the window of the new zoom. The
    // flag then tells restore_isz_backup that there is something to take.
    copy_nodes(size, grid, backup);
    isp.isz_sync_flag = isz_sync_backed_up;
}

bool restore_isz_backup(const log_context& log, const char* name, const held_curves& held, alg2_in_isp& isp) {
    int32_t& first_isz_req = isp.isz_info.first_isz_req;
    LOG_WARNING(log, name, " restore ISZ curve %d %d %d \n", log.stt_mag_num, first_isz_req, isp.isz_sync_flag);
    // With first_isz_req at 120, statistics of request 119 are still refused and those of 120 are
    // accepted. Clearing both fields below makes the restore happen once per switch, so that later
    // frames do not overwrite the held curves with the same backup.
    if (log.stt_mag_num < first_isz_req || isp.isz_sync_flag <= isz_sync_off) return false;

    first_isz_req = QUELMAR_NO_ISZ_SWITCH;
    isp.isz_sync_flag = isz_sync_off;
    held.tpf_cur_curves = held.isz_backup_curves;
    LOG_WARNING(log, name, " restore ISZ curve \n");
    return true;
}

}  // namespace quelmar
