#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "utility/arithmetic.h"

namespace quelmar {

struct point {
    int32_t x;
    int32_t y;
};

// A piecewise-linear curve. It has as many points as x has; y may be longer.
struct curve_view {
    std::span<const int32_t> x;
    std::span<const int32_t> y;

    size_t size() const { return x.size(); }
    point operator[](size_t i) const { return {x[i], y[i]}; }
    curve_view first(size_t count) const { return {x.first(count), y.first(count)}; }
    // The curve read backwards, from output to input.
    curve_view inverse() const { return {y.first(size()), x}; }
};

// offset / run of the way from y0 to y1, rounded half away from zero. Needs run > 0.
constexpr int32_t interpolate(int32_t y0, int32_t y1, int64_t offset, int64_t run) {
    const int64_t rise = int64_t{y1} - y0;
    const int64_t half = rise < 0 ? -(run / 2) : run / 2;
    return saturate_cast<int32_t>(y0 + (rise * offset + half) / run);
}

// The line through a and b at x. Needs a.x < b.x.
constexpr int32_t interpolate(point a, point b, int32_t x) {
    return interpolate(a.y, b.y, int64_t{x} - a.x, int64_t{b.x} - a.x);
}

// The same for any a and b: a.y at or below a.x, else b.y at or above b.x.
constexpr int32_t read_segment(point a, point b, int32_t x) {
    if (x <= a.x) return a.y;
    if (x >= b.x) return b.y;
    return interpolate(a, b, x);
}

// Reads a curve at many positions. The results are those of lookup(); while the positions ascend, the search only
// moves forward.
class curve_reader {
  public:
    explicit curve_reader(curve_view curve) : curve_(curve) {}

    int32_t at(int32_t x) {
        if (curve_.x.empty()) return 0;
        if (x <= curve_.x.front()) return curve_.y.front();
        if (x >= curve_.x.back()) return curve_.y[curve_.size() - 1];
        if (x < last_x_) right_ = 1;
        last_x_ = x;
        while (curve_.x[right_] < x) ++right_;
        return read_segment(curve_[right_ - 1], curve_[right_], x);
    }

  private:
    curve_view curve_;
    size_t right_ = 1;
    int32_t last_x_ = INT32_MIN;
};

// The curve at x: its end values outside, else interpolated on the first segment whose right end is at least x.
// The x values need not ascend. An empty curve gives 0.
inline int32_t lookup(curve_view curve, int32_t x) {
    return curve_reader(curve).at(x);
}

// Where a position lies on an axis, for reading many curves that share the axis.
struct axis_position {
    int32_t left, right;  // the points around it; the same one twice at a point and beyond the ends
    int64_t offset, run;  // from the left point to it, and to the right point
};

// The axis must not be empty.
axis_position locate(std::span<const int32_t> axis, int32_t x);

// The same as lookup({axis, values}, x).
inline int32_t read_at(std::span<const int32_t> values, const axis_position& at) {
    return interpolate(values[at.left], values[at.right], at.offset, at.run);
}

// values[i] = lookup(curve, positions[i]). `values` must not overlap the curve.
void lookup_all(curve_view curve, std::span<const int32_t> positions, std::span<int32_t> values);

// A ramp whose inner points are at least one step away from y0, so that what should move does move.
// 0 when x1 < x0.
template <typename T>
constexpr T min_step_ramp(T x0, T x1, T y0, T y1, T x) {
    if (x1 < x0) return 0;
    if (x <= x0) return y0;
    if (x >= x1 || y0 == y1) return y1;
    const T rounded = div_round_or_zero<T>((x - x0) * (y1 > y0 ? y1 - y0 : y0 - y1), x1 - x0);
    const T step = rounded < 1 ? 1 : rounded;
    return y1 > y0 ? y0 + step : y0 - step;
}
constexpr int32_t interp_linear_min_step(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t x) {
    return min_step_ramp(x0, x1, y0, y1, x);
}
constexpr uint32_t interp_linear_min_step_u32(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint32_t x) {
    return min_step_ramp(x0, x1, y0, y1, x);
}

// A falling ramp (y0 >= y1) in 32 bits.
constexpr int32_t interp_linear_round(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t x) {
    if (x <= x0) return y0;
    if (x >= x1) return y1;
    return y0 - div_round_or_zero((x - x0) * (y0 - y1), x1 - x0);
}

// Reads a curve at ascending positions. Where knots share an x, the last of them counts.
void resample_curve_linear(curve_view curve, std::span<const int32_t> positions, std::span<int32_t> values);

// Like lookup(), with 8 fractional bits on segments whose values are both in 0..31.
int32_t interp_curve_value(curve_view curve, int32_t x);

}  // namespace quelmar
