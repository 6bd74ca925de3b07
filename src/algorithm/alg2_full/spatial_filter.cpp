/*
 * Smooths each block's curve with its neighbours, then repacks the result as the target curves for
 * smoothing over time. Frames that use nothing but a custom curve skip both steps.
 */
#include "algorithm/alg2_full/spatial_filter.h"

#include "algorithm/alg2_full/state.h"

namespace quelmar {

void get_spf_kernel_size(const log_context& log, alg2_full_data& data, const case_info& frame) {
    if (is_custom_curve_only(frame)) return;
    const alg2_in_param& param = data.in.param;
    const alg2_in_ltms& ltms = data.in.ltms;
    full_spatial_filter& filter = data.spatial;

    const int32_t kernel_size = choose_kernel_size(log, param.nvram_size, ltms.grid());
    if (!filter.dist_map) filter.dist_map.reset(allocate_distance_maps());
    // Without memory the curves stay unsmoothed, and the next frame tries again.
    if (!filter.dist_map) return;

    // Smoothing writes in place, so the neighbours are read from this copy and not from blocks
    // already changed.
    copy_block_curves(ltms, data.tone.lcl_blk_curves, filter.lcl_blk_curves_src);
    const filter_job job = {param, ltms, filter.lcl_blk_curves_src, kernel_size, whole_grid(ltms.grid())};
    measure_neighbours(job, *filter.dist_map, filter.tables);
    // The distances are measured even when the filter is off; the curves and `ref_tpf_bypass` then
    // stay as they are.
    if (param.spf_en == 0) return;

    full_filter_debug& kept = filter.debug;
    const kernel_debug all_tables = {&kept.weight, &kept.hist_term, &kept.curve_term, &kept.spatial_term};
    smooth_block_curves(job, *filter.dist_map, filter.tables, data.tone.lcl_blk_curves,
                        log.debug.dumps_on() ? all_tables : kernel_debug{});
    if (log.debug.dumps_on()) copy_block_curves(ltms, data.tone.lcl_blk_curves, kept.smoothed);
    filter.ref_tpf_bypass = 0;
}

void quelmar_alg2_full_repack_block_curves(alg2_full_data& data, const case_info& frame) {
    if (is_custom_curve_only(frame)) return;
    repack_block_curves(data.in.ltms, data.tone.lcl_blk_curves, data.curves.tpf_ref_curves);
}

}  // namespace quelmar
