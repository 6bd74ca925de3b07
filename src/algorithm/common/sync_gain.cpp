/*
 * Scales the clipping threshold of a sync slave's curves and, where it lies below 4095, resamples
 * the held curves onto the full axis. The resampled nodes land in tpf_ltms_grid first, and
 * publish_curves() spreads them from there to the other grids, so that grid has to be filled
 * before the call.
 */
#include "algorithm/common/sync_gain.h"

#include "utility/axes.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

// Where the nodes of curves that end at `clip_th` lie on the axis that ends at 4095.
blk_curve nodes_up_to(int32_t clip_th, precision width) {
    if (width == precision::float32) return even_nodes(gamma_encode_f(ratio_f(clip_th, level_max)));

    const double factor = gamma_encode(double(clip_th) / level_max);
    blk_curve nodes{};
    for (int i = 0; i < curve_nodes; ++i) nodes[i] = to_int(factor * ltm_x_axis_33_float[i] + 0.5);
    return nodes;
}

}  // namespace

float apply_sync_gain(const log_context& log, const char* name, int32_t mlct_gain, int32_t glb_clipping_thd,
                      alg2_out_ltm& ltm) {
    const uint64_t scaled = uint64_t{uint32_t(ltm.clip_th)} * uint32_t(mlct_gain);
    // Half of 1024 is added so that the shift rounds: a threshold of 4000 with a gain of 1200
    // comes to 4687.5 and becomes 4688. The factor returned below needs this new threshold.
    ltm.clip_th = ltm.clip_th_copy = saturate_cast<int32_t>((scaled + q10_one / 2) >> 10);
    LOG_ALWAYS(log, name, "mlct %d %d", mlct_gain, ltm.clip_th);
    return gamma_encode_f(ratio_f(glb_clipping_thd, ltm.clip_th));
}

void publish_curves(const held_curves& held, grid_size size, alg2_out_ltm& ltm) {
    for (blk_curve_grid* grid : {&held.tpf_cur_curves, &held.tpf_ref_curves, &ltm.blk_grid})
        copy_nodes(size, held.tpf_ltms_grid, *grid);
    copy_nodes(size, held.tpf_ltms_grid, ltm.ltms_grid);
}

void expand_to_full_axis(const held_curves& held, const smoothing_axes& axes, grid_size size, precision width,
                         alg2_out_ltm& ltm) {
    if (ltm.clip_th >= level_max) return;

    const blk_curve full_axis = even_nodes();
    const blk_curve short_axis = nodes_up_to(ltm.clip_th, width);
    // pred_segments is only scratch space here, and whatever it held is overwritten.
    locate_nodes(full_axis, nodes_of(short_axis), axes.pred_segments);
    const node_resampler resampler(full_axis, nodes_of(short_axis), axes.pred_segments);
    // read() needs a result that does not overlap its input, so the nodes go to tpf_ltms_grid and
    // not straight back to tpf_cur_curves.
    for (const block b : blocks_of(size))
        resampler.read(held.tpf_cur_curves.at(b.row, b.col), nodes_of(held.tpf_ltms_grid.at(b.row, b.col)));

    publish_curves(held, size, ltm);
    ltm.clip_th = level_max;
}

void set_sync_axes(const smoothing_axes& axes, float factor, int32_t clip_th, int bins) {
    spread_levels(ltm_x_axis_33_float, clip_th, axes.uniform);
    spread_bins(factor, clip_th, bins, axes.bin);
    locate_nodes(axes.uniform, std::span(axes.bin).first(bins), axes.bin_segments);
}

blk_curve even_nodes(float factor) {
    blk_curve nodes{};
    for (int i = 0; i < curve_nodes; ++i) nodes[i] = to_int(double{factor * ltm_x_axis_33_float[i]} + 0.5);
    return nodes;
}

}  // namespace quelmar
