// Reshapes a block's curve above its reference point. All curves lie on `axis`, which has at least two points.
#pragma once

#include <algorithm>
#include <span>

#include "algorithm/common/block_bounds.h"
#include "diagnostics/log.h"
#include "records/block_curves.h"
#include "utility/interpolation.h"

namespace quelmar {

using axis_view = std::span<const int32_t>;

constexpr int32_t mix_q10(int32_t a, int32_t b, int32_t weight_a) {
    return (weight_a * a + (q10_one - weight_a) * b) / q10_one;
}

// Before the first tuning the curves have no points.
inline grid_size blocks_with_curves(const alg2_in_ltms& ltms) {
    return ltms.curve_bin_num > 0 ? ltms.grid() : grid_size{};
}

inline axis_view bin_axis_of(const alg2_in_ltms& ltms) {
    return axis_view(ltms.bin_axis).first(ltms.curve_bin_num);
}

inline void store_block(std::span<const int32_t> curve, packed_blocks& table, int index) {
    std::ranges::copy(curve, table.block(index, int(curve.size())).begin());
}

// Where a block's limit curves end.
constexpr int32_t limit_end_x(const alg2_in_param& param, const block_bounds& bounds) {
    return param.lcl_bezier_refine == 2 && param.rc == 2 ? bounds.clip : level_max;
}

// The global curve's arrays, cut to the points that the tuning uses; there is always one.
inline curve_view tuned_global_curve(const per_bin& x, const per_bin& y, const alg2_in_param& param) {
    return curve_view{x, y}.first(std::max(glb_curve_points(param), 1));
}

// The first index from `start` on whose position is at least `level`; the last index if there is none.
inline size_t first_bin_reaching(axis_view axis, int32_t level, size_t start = 0) {
    while (start + 1 < axis.size() && axis[start] < level) ++start;
    return start;
}

// The first bin at or above the reference point. Never bin 0, so that a segment ends at it.
size_t find_ref_bin(const log_context& log, axis_view axis, int32_t ref_pt);

// values[i] = the line from the origin through `ref` at axis[i].
void draw_origin_line(point ref, axis_view axis, std::span<int32_t> values);

// What a block's curve is made to follow.
struct remap_guides {
    size_t ref_bin;
    int32_t ref_level;   // the output at the reference point
    int32_t gained_top;  // the output that the LTM gain alone would give at the block's top
    curve_view global;
    curve_view upper_limit;
    curve_view lower_limit;
};

// Takes the curve through a target at each bound and keeps it within its limits. Leaves the bins below ref_bin.
// Returns the value that the curve had at the reference point.
int32_t remap_above_reference(const alg2_in_param& param, const block_bounds& bounds, const remap_guides& guides,
                              axis_view axis, std::span<int32_t> curve);

// The output that a block's clip level should reach; the LTM gain takes `white_point` to white.
int32_t get_clip_target(const alg2_in_param& param, const block_bounds& bounds, curve_view global, int32_t white_point);

// Where the curve stays below `clip_target` at the clip level: stretches it up to that, and goes on straight to white.
void stretch_high_part(const block_bounds& bounds, int32_t ref_level, int32_t clip_target, axis_view axis,
                       std::span<int32_t> curve);

}  // namespace quelmar
