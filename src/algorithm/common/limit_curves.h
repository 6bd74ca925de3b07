// The two cubic Bezier curves between which a block's curve is kept above its reference point.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "records/block_curves.h"
#include "utility/interpolation.h"

namespace quelmar {

// The weight of each control point at evenly spaced t.
struct bernstein_tables {
    std::array<float, max_bins> w0, w1, w2, w3;
};

void fill_bernstein_tables(bernstein_tables& tables, int points);

// The level at which the limit curves end: where the scene's threshold lies under that of the statistics, with its
// distance from white scaled by the Q10 `multiplier`.
int32_t cal_limit_end_level(int32_t scene_thd, int32_t clipping_thd, int32_t multiplier);

struct bezier_control {
    point p0, p1, p2, p3;
};

// Where one block's limit curve is kept.
struct limit_curve {
    std::span<int32_t> x;
    std::span<int32_t> y;

    curve_view view() const { return {x, y}; }
};

// One limit curve a block.
struct limit_curve_table {
    packed_blocks x;
    packed_blocks y;

    limit_curve block(int index, int bins) { return {x.block(index, bins), y.block(index, bins)}; }
};

void draw_bezier(const bernstein_tables& weights, const bezier_control& control, limit_curve curve);

// curve = base + the Bezier curve of `terms`, which is truncated on its own. `curve` may be the base.
void add_bezier(const bernstein_tables& weights, curve_view base, const bezier_control& terms, limit_curve curve);

// Leaves `start` along the line through the origin and bends to the level of `end`, the later the larger `shoulder_x`.
bezier_control upper_limit_control(point start, int32_t shoulder_x, point end);

// Its inner points lie at x1 and x2 on the line from `start` to (4095, end.y).
bezier_control lower_limit_control(point start, int32_t x1, int32_t x2, point end);

// The lower limit's first inner point in the unrefined mode: on the identity, but clearly above `start`.
constexpr point lifted_tail(point start, int32_t tail, int32_t ceiling) {
    constexpr int32_t min_lift = 50;
    return {tail, std::min(std::max(tail, start.y + min_lift), ceiling)};
}

// A straight line from `start` that runs half a step a point ahead, and so passes `end` slightly.
void draw_ramp(point start, point end, limit_curve curve);

}  // namespace quelmar
