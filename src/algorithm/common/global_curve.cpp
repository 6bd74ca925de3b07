/*
 * Draws a tone curve as a Bezier knee between black and white, then reshapes it on other axes.
 * draw_knee samples the anchors, while subdivide, fit_to_points and scale_axis prepare positions
 * at which move_onto_axis reads the curve again. cdf_to_curve and bend_through turn the running
 * sums of a histogram into a second curve, which blend_contrast mixes into the first. No state is
 * kept here: results go into the caller's spans, often in place, so the order of reads and writes
 * inside a function matters.
 */
#include "algorithm/common/global_curve.h"

namespace quelmar {
namespace {

// The weights are single precision, the sums double.
int32_t quadratic_to_white(float t, double p0, double p1) {
    const float u = 1 - t;
    return to_int(u * u * p0 + 2 * t * u * p1 + t * t * double{level_max});
}

int32_t cubic_to_white(float t, double p0, double p1, double p2) {
    const float u = 1 - t;
    return to_int(u * u * u * p0 + 3 * t * (u * u) * p1 + 3 * (t * t) * u * p2 + t * t * t * double{level_max});
}

// White is the implied last control point. Without clip_x the curve is quadratic; with it, a
// further control point at (clip_x, 4095) holds the curve near white level for longer. For a
// quadratic with start.x 1000 and corner.x 2000, t = 0.5 gives 250 + 1000 + 1023.75, so x is about
// 2274.
point knee_at(const knee_anchors& knee, float t) {
    if (!knee.clip_x) {
        return {quadratic_to_white(t, knee.start.x, knee.corner.x), quadratic_to_white(t, knee.start.y, knee.corner.y)};
    }
    return {cubic_to_white(t, knee.start.x, knee.corner.x, *knee.clip_x),
            cubic_to_white(t, knee.start.y, knee.corner.y, level_max)};
}

// The left end of the segment that lookup() reads at x; beyond the last point, that point.
size_t segment_at(std::span<const int32_t> axis, int32_t x) {
    // The two early returns guarantee that the loop stops inside the axis. An x that equals an
    // inner point belongs to the segment on its left: on the axis 0, 100, 200, x = 100 gives 0,
    // and x = 200 gives 2.
    if (x <= axis.front()) return 0;
    if (x >= axis.back()) return axis.size() - 1;
    size_t left = 0;
    while (axis[left + 1] < x) ++left;
    return left;
}

int32_t q10_slope(int32_t rise, int32_t run) {
    // An empty run gives a slope of 1.0 instead of 0, so a pivot at black or at white does not
    // flatten the curve.
    return run != 0 ? div_or_zero(rise * q10_one, run) : q10_one;
}

int32_t wide_mix_q10(int64_t a, int64_t b, int64_t weight_of_a) {
    return int32_t((a * weight_of_a + b * (q10_one - weight_of_a)) / q10_one);
}

}  // namespace

void trace_knee_anchors(const log_context& log, const char* name, const knee_anchors& knee) {
    const int32_t fourth = knee.clip_x ? level_max : 0;
    LOG_ITEM(log, name, "anchor_x:0/%d/%d/%d/%d\n", knee.start.x, knee.corner.x, knee.clip_x.value_or(level_max),
             fourth);
    LOG_ITEM(log, name, "anchor_y:0/%d/%d/4095/%d\n", knee.start.y, knee.corner.y, fourth);
}

bool ltm_gain_precheck(const log_context& log, const char* name, point start, uint32_t gain) {
    constexpr uint32_t tolerance = 512;
    constexpr uint32_t least_gain = 1000;
    // The gain at the knee's start is y / x in Q10: (1000, 2000) gives 2048, which passes for a
    // requested gain of 1537 to 2559. An x of 0 gives 0 and fails against least_gain.
    const uint32_t applied = div_or_zero<uint32_t>(uint32_t(start.y) << 10, start.x);
    const bool pass = applied >= least_gain && applied > gain - tolerance && applied < gain + tolerance;
    LOG_ITEM(log, name, "[ltm_gain_precheck] %s, apply_gian_x:%d\n", pass ? "pass" : "fail", start.x);
    return pass;
}

void draw_knee(const knee_anchors& knee, curve_span curve) {
    // The two end points are set directly, so n points leave n - 2 samples. With 33 points t runs
    // from 0/31 to 30/31, and the last point supplies t = 1.
    const int steps = int(curve.x.size()) - 2;
    curve.x.front() = curve.y.front() = 0;
    for (int step = 0; step < steps; ++step) {
        const point sample = knee_at(knee, ratio_f(step, steps));
        curve.x[step + 1] = sample.x;
        curve.y[step + 1] = sample.y;
    }
    curve.x.back() = curve.y.back() = level_max;
}

void subdivide(std::span<const int32_t> coarse, std::span<int32_t> fine) {
    if (fine.empty()) return;
    // From 33 to 65 points the step is 2, and from 33 to 33 it is 1, which is a plain copy.
    // `coarse` needs at least two points, or this divides by zero.
    const int step = int((fine.size() - 1) / (coarse.size() - 1));
    for (size_t gap = 0; gap + 1 < coarse.size(); ++gap) {
        for (int offset = 0; offset < step; ++offset) {
            fine[gap * step + offset] = read_segment({0, coarse[gap]}, {step, coarse[gap + 1]}, offset);
        }
    }
    // The loops stop one short of the last coarse point, so it is added here.
    fine.back() = coarse.back();
}

void fit_to_points(const words<curve_nodes>& nodes, int points, per_bin& values) {
    // With 33 points or fewer, the entries of `values` behind the first 33 keep their old
    // contents.
    subdivide(nodes, std::span(values).first(points > curve_nodes ? max_bins : curve_nodes));
}

void scale_axis(std::span<const int32_t> from, float factor, std::span<int32_t> to) {
    for (size_t i = 0; i < to.size(); ++i) to[i] = to_int(factor * float(uint32_t(from[i])));
}

void cdf_to_curve(std::span<int32_t> cdf, int32_t total, int32_t cdf_weight, std::span<const int32_t> identity) {
    for (size_t i = 0; i < cdf.size(); ++i) {
        // The product needs 64 bits for large pixel counts, and an empty histogram divides by 1.
        // For example, 500 of 1000 pixels gives level 2047; with weight 512 and an identity of
        // 1000 the result is 1523.
        const auto level = int32_t(int64_t{cdf[i]} * level_max / std::max(total, 1));
        cdf[i] = (cdf_weight * level + (q10_one - cdf_weight) * identity[i]) >> 10;
    }
}

void bend_through(point pivot, std::span<const int32_t> axis, std::span<int32_t> levels) {
    if (axis.empty()) return;
    const size_t last_below = segment_at(axis, pivot.x);
    const int64_t slope_below = q10_slope(pivot.y, pivot.x);
    // Must be read before the first loop, which overwrites levels on the left that this lookup may
    // need. Above the pivot the distance to white is scaled, so white stays white and the old
    // level at the pivot moves to about pivot.y.
    const int64_t scale_above = q10_slope(level_max - pivot.y, level_max - lookup({axis, levels}, pivot.x));
    for (size_t i = 0; i <= last_below; ++i) levels[i] = int32_t(axis[i] * slope_below / q10_one);
    for (size_t i = last_below + 1; i < axis.size(); ++i) {
        levels[i] = int32_t(level_max - (level_max - levels[i]) * scale_above / q10_one);
    }
}

void move_onto_axis(curve_span curve, std::span<const int32_t> axis) {
    // The new levels go through a buffer because the lookup still reads curve.x and curve.y.
    // `axis` must not be longer than either of them.
    per_bin levels;
    lookup_all(curve.view(), axis, levels);
    std::copy_n(levels.begin(), axis.size(), curve.y.begin());
    std::ranges::copy(axis, curve.x.begin());
}

void blend_contrast(const log_context& log, const char* name, curve_span curve, curve_view histogram_curve, point pivot,
                    contrast_weights weights) {
    curve_reader histogram_level(histogram_curve);
    for (size_t i = 0; i < curve.x.size(); ++i) {
        const int32_t x = curve.x[i];
        int32_t& y = curve.y[i];
        // The histogram is mixed in first, and the line to white then acts on that result. A y of
        // 2000 and a histogram level of 3000 at weight 256 give 2250. From the pivot on, a
        // glb_dark_rat of 1024 keeps this value and 0 replaces it with the line.
        y = wide_mix_q10(histogram_level.at(x), y, weights.glb_contrast_rat);
        if (x >= pivot.x) y = wide_mix_q10(y, read_segment(pivot, white_point, x), weights.glb_dark_rat);
    }
    LOG_WARNING(log, name, "glb_contrast_rat:%d, glb_dark_rat:%d\n", weights.glb_contrast_rat, weights.glb_dark_rat);
}

}  // namespace quelmar
