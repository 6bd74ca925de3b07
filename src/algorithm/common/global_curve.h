// The one tone curve of the whole frame: a straight line with the LTM gain, then a knee to white. It is drawn on the
// axis of the CAE curves, carried over to the axis of the statistics, and there given contrast from the histogram.
// `name` is the caller's, for the log.
#pragma once

#include <algorithm>
#include <optional>

#include "diagnostics/log.h"
#include "records/block_curves.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {

constexpr point white_point = {level_max, level_max};

// A curve that is being written. x and y are equally long.
struct curve_span {
    std::span<int32_t> x;
    std::span<int32_t> y;

    curve_view view() const { return {x, y}; }
};

// A line through black. The arithmetic is unsigned.
struct gain_line {
    uint32_t white_x;  // where it reaches white
    uint32_t slope;    // Q10

    point at(uint32_t x) const { return {int32_t(x), int32_t(std::min<uint32_t>((x * slope) >> 10, level_max))}; }
};

// Where a Q10 gain reaches white, and the other way round.
constexpr uint32_t white_x_of(uint32_t gain) {
    return div_or_zero<uint32_t>(level_max * q10_one, gain);
}

constexpr gain_line line_of_gain(uint32_t gain) {
    return {white_x_of(gain), div_or_zero<uint32_t>((level_max + 1) * q10_one, white_x_of(gain))};
}

// The control points of a Bezier curve that ends at white.
struct knee_anchors {
    point start;                    // where it leaves the line
    point corner;                   // where the line would reach white
    std::optional<int32_t> clip_x;  // a further point at white level, which makes the curve cubic
};

void trace_knee_anchors(const log_context& log, const char* name, const knee_anchors& knee);

// Whether the knee starts within 0.5 of the gain, and does not darken. It changes nothing in the curve.
bool ltm_gain_precheck(const log_context& log, const char* name, point start, uint32_t gain);

// Black, then the knee at evenly spaced t.
void draw_knee(const knee_anchors& knee, curve_span curve);

// Puts points evenly between those of `coarse`, which stay. Each gap must get the same number.
void subdivide(std::span<const int32_t> coarse, std::span<int32_t> fine);

// One coordinate of a 33-point curve, in 65 points if `points` is more than 33.
void fit_to_points(const words<curve_nodes>& nodes, int points, per_bin& values);

// The factor from the axis of the CAE curves to that of the statistics.
inline float axis_factor(int32_t central_gct, int32_t clipping_thd) {
    return gamma_encode_f(ratio_f(central_gct, clipping_thd));
}

void scale_axis(std::span<const int32_t> from, float factor, std::span<int32_t> to);

// In place: the running sums of a histogram become levels, blended with `identity`. `cdf_weight` is Q10.
void cdf_to_curve(std::span<int32_t> cdf, int32_t total, int32_t cdf_weight, std::span<const int32_t> identity);

// Makes the curve straight up to `pivot`, and scales the rest to run from there to white.
void bend_through(point pivot, std::span<const int32_t> axis, std::span<int32_t> levels);

// The same curve with its points on `axis`.
void move_onto_axis(curve_span curve, std::span<const int32_t> axis);

// Q10.
struct contrast_weights {
    int32_t glb_contrast_rat;  // of the histogram's curve
    int32_t glb_dark_rat;      // of the curve itself, against a straight line from the pivot to white
};

void blend_contrast(const log_context& log, const char* name, curve_span curve, curve_view histogram_curve, point pivot,
                    contrast_weights weights);

}  // namespace quelmar
