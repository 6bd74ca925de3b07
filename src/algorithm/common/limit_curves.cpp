/*
 * Places the control points of the limit curves and samples them into a block's spans.
 * fill_bernstein_tables has to run first, with the number of points that the curves have.
 * upper_limit_control and lower_limit_control then supply control points that draw_bezier turns
 * into samples, while add_bezier lays such samples over an existing curve. draw_ramp is a straight
 * line and needs no tables.
 */
#include "algorithm/common/limit_curves.h"

#include <algorithm>

#include "algorithm/common/tone_gain.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

using coordinate = int32_t point::*;

// One coordinate of a Bezier curve. Its control values are held so far inside 32 bits that no sample can leave them,
// which spares every sample a range check.
class bezier_samples {
  public:
    // `of` selects x or y of the control points, so the same code samples either coordinate.
    bezier_samples(const bernstein_tables& weights, const bezier_control& control, coordinate of)
        : weights_(weights),
          c0_(bounded(control.p0.*of)),
          c1_(bounded(control.p1.*of)),
          c2_(bounded(control.p2.*of)),
          c3_(bounded(control.p3.*of)) {}

    int32_t operator[](size_t i) const {
        return int32_t(weights_.w0[i] * c0_ + weights_.w1[i] * c1_ + weights_.w2[i] * c2_ + weights_.w3[i] * c3_);
    }

  private:
    static float bounded(int32_t value) { return float(std::clamp(value, -(1 << 30), 1 << 30)); }

    const bernstein_tables& weights_;
    float c0_, c1_, c2_, c3_;
};

}  // namespace

void fill_bernstein_tables(bernstein_tables& tables, int points) {
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 makes t reach exactly 1, so the last weights are 0, 0, 0, 1 and
        // the curve ends on p3. It takes at least two points.
        const double t = double(i) / (points - 1);
        const double s = 1 - t;
        tables.w0[i] = float(s * s * s);
        tables.w1[i] = float(3 * s * s * t);
        tables.w2[i] = float(3 * s * t * t);
        tables.w3[i] = float(t * t * t);
    }
}

int32_t cal_limit_end_level(int32_t scene_thd, int32_t clipping_thd, int32_t multiplier) {
    const int32_t below_white = level_max - gamma_encode_by_lut(scene_thd, clipping_thd);
    // If the scene's threshold lies at level 3500, it is 595 below white; a multiplier of 2048
    // doubles that to 1190, and the end level is 2905. Large multipliers stop at 0.
    return std::max(level_max - apply_gain(below_white, multiplier), 0);
}

void draw_bezier(const bernstein_tables& weights, const bezier_control& control, limit_curve curve) {
    const bezier_samples x(weights, control, &point::x);
    const bezier_samples y(weights, control, &point::y);
    for (size_t i = 0; i < curve.x.size(); ++i) {
        curve.x[i] = x[i];
        curve.y[i] = y[i];
    }
}

void add_bezier(const bernstein_tables& weights, curve_view base, const bezier_control& terms, limit_curve curve) {
    const bezier_samples x(weights, terms, &point::x);
    const bezier_samples y(weights, terms, &point::y);
    for (size_t i = 0; i < curve.x.size(); ++i) {
        // Each base value is read before its own place is written, which is what lets `curve` be
        // the base.
        curve.x[i] = base.x[i] + x[i];
        curve.y[i] = base.y[i] + y[i];
    }
}

bezier_control upper_limit_control(point start, int32_t shoulder_x, point end) {
    // Where the line from the origin through `start` reaches end.y: a start of (1000, 2000) and an
    // end of (4095, 4000) give 2000. The third point's x is the shoulder held between this and
    // end.x, so a shoulder of 1500 becomes 2000 and one of 3000 stays.
    const int32_t line_end_x = std::min(div_or_zero(end.y * start.x, start.y), end.x);
    return {start, {line_end_x, end.y}, {std::min(std::max(line_end_x, shoulder_x), end.x), end.y}, end};
}

bezier_control lower_limit_control(point start, int32_t x1, int32_t x2, point end) {
    const auto on_line = [&](int32_t x) {
        // From (1095, 1000) towards an end.y of 4000, x = 2095 gives 1000 + 3000 * 1000 / 3000 =
        // 2000. A start at x = 4095 leaves no run, and the result is start.y.
        return point{x, start.y + div_or_zero((end.y - start.y) * (x - start.x), level_max - start.x)};
    };
    return {start, on_line(x1), on_line(x2), end};
}

void draw_ramp(point start, point end, limit_curve curve) {
    const int32_t steps = int32_t(curve.x.size()) - 1;
    const int32_t run = end.x - start.x;
    for (int32_t i = 0; i <= steps; ++i) {
        // With a run of 320 in 32 steps, the last advance is 336, which is 16 beyond the end. y is
        // computed from this rounded advance rather than from i, which keeps the point on the
        // line.
        const int32_t advance = div_or_zero(i * (run + steps / 2), steps);
        curve.x[i] = start.x + advance;
        curve.y[i] = start.y + div_or_zero(advance * (end.y - start.y), run);
    }
}

}  // namespace quelmar
