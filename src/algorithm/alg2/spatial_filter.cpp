/*
 * Smooths the block curves across neighbouring blocks, or copies them through when smoothing is
 * off or the distance maps cannot be allocated. Both paths end in acc_lcl_curve, from which the
 * packed result and the 33-node grid are made, so later steps need not know which one ran. The
 * maps are allocated on first use and kept across frames until they are freed.
 */
#include "algorithm/alg2/spatial_filter.h"

#include <cstdlib>

namespace quelmar {
namespace {

// False when there is no memory for the maps; the next frame tries again.
bool cal_distance_map(const log_context& log, alg2_spf_state& state, const filter_job& job) {
    if (state.dist_map == nullptr) state.dist_map = allocate_distance_maps();
    if (state.dist_map == nullptr) {
        LOG_WARNING(log, __func__, "malloc fail\n");
        return false;
    }
    measure_neighbours(job, *state.dist_map, state.tables);
    return true;
}

void get_tone_curve_result(const log_context& log, const alg2_in_ltms& ltms, const packed_blocks& curves,
                           blk_curve_grid& grid) {
    repack_block_curves(ltms, curves, grid);
    // Returns before the loop so that no strings are built when input logging is off.
    if (log.debug.log_input == 0) return;
    for (const block b : blocks_last_to_first(ltms.grid())) {
        LOG_INPUT(log, __func__, "[%d][%d] after tone_curve_result%s\n", b.row, b.col,
                  joined(grid.at(b.row, b.col), " %d").c_str());
    }
}

}  // namespace

void quelmar_calc_spatial_smooth(const log_context& log, alg2_spf_state& state, blk_curve_grid& spf_blk_grid,
                                 const alg2_stage_in& in, alg2_spf_result& result) {
    state.spf_kernel_size = choose_kernel_size(log, in.param.nvram_size, in.ltms.grid());
    const filter_job job = {in.param, in.ltms, in.lcl_curve.lcl_mtr_cdf, state.spf_kernel_size, in.ltms.fov_blk};

    // The map call stands first so that distances and tables are measured even when spf_en is 0.
    if (cal_distance_map(log, state, job) && in.param.spf_en != 0) {
        copy_block_curves(in.ltms, job.curves, state.src_lcl_curve);
        const kernel_debug debug = {.weight = log.debug.dumps_on() ? &state.blk_kernel_wt : nullptr};
        smooth_block_curves(job, *state.dist_map, state.tables, state.acc_lcl_curve, debug);
    } else {
        copy_block_curves(in.ltms, job.curves, state.acc_lcl_curve);
    }
    copy_block_curves(in.ltms, state.acc_lcl_curve, result.spf_lcl_curve);

    get_tone_curve_result(log, in.ltms, state.acc_lcl_curve, spf_blk_grid);
    result.spf_grid = result.spf_grid_copy = spf_blk_grid;
}

void free_distance_maps(alg2_spf_state& state) {
    std::free(state.dist_map);
    // Clearing the pointer makes a second call do nothing and lets a later frame allocate again.
    state.dist_map = nullptr;
}

}  // namespace quelmar
