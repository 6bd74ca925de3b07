/*
 * Moves auto exposure's linear anchors to the wanted mid level, converts them to gamma and draws a
 * tone curve through or along them. Anchors stay linear until to_gamma_knots, which divides inputs
 * by the central threshold and outputs by white. A clip knot, if wanted, has to be added between
 * that conversion and the drawing. The drawing either joins the knots directly or samples a Bezier
 * curve for x and y separately and then reads y over x on the common axis.
 */
#include "algorithm/common/cae_anchors.h"

#include <algorithm>

#include "utility/axes.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

constexpr int32_t fallback_tone = 500;  // stands in for a tone of 0

// value / gain, or a gain as a quotient of two levels; in 32 bits.
int32_t q10_quotient(int32_t numerator, int32_t divisor) {
    // The numerator has to stay below 2^21, or the product leaves the 32-bit range.
    return div_or_zero(numerator * q10_one, divisor);
}

int32_t or_if_zero(int32_t value, int32_t fallback) {
    return value != 0 ? value : fallback;
}

int32_t target_mid_y(const alg2_in_param& param, int32_t mode) {
    if (param.manual_mt_y_en == 0) return standard_mid_y;
    return param.manual_mt_y_en == 1 && mode == cae_central_curve ? manual_mid_y(param) : 0;
}

tone_anchors slide_anchors(const log_context& log, tone_anchors anchors, int32_t mid_y, int32_t min_dark_x) {
    auto& [x, y] = anchors;
    // Both gains are taken from the old anchors, so they must be computed before the assignments
    // below. Example: mid 1000 to 2000 and dark 100 to 300 give mid_gain 2048, lifted_dark 200 and
    // dark_gain 1536. With mid_y 1228 the mid x becomes 614, the dark y 818 and the dark x 272, so
    // the dark anchor still gains about three times.
    const int32_t mid_gain =
        or_if_zero(q10_quotient(y[QUELMAR_MID], or_if_zero(x[QUELMAR_MID], fallback_tone)), q10_one);
    // What the shadows need on top of the mid gain.
    const int32_t lifted_dark =
        or_if_zero(saturate_cast<int32_t>(int64_t{mid_gain} * x[QUELMAR_DARK] / q10_one), fallback_tone);
    const int32_t dark_gain = lifted_dark < y[QUELMAR_DARK] ? q10_quotient(y[QUELMAR_DARK], lifted_dark) : q10_one;
    LOG_WARNING(log, anchor_step, "dark_gain:%d, mid_gian:%d\n", dark_gain, mid_gain);

    y[QUELMAR_MID] = mid_y;
    x[QUELMAR_MID] = q10_quotient(mid_y, mid_gain);
    // With a dark_gain of 1024 the dark output would equal the mid output; the cap keeps it one
    // level below.
    y[QUELMAR_DARK] = std::min(q10_quotient(mid_y, dark_gain), mid_y - 1);
    x[QUELMAR_DARK] = std::max(q10_quotient(q10_quotient(y[QUELMAR_DARK], mid_gain), dark_gain), min_dark_x);
    return anchors;
}

// One coordinate of the Bezier curve.
struct bezier_outline {
    words<31> fractions;  // Q12, of the way from the dark anchor to white
    words<32> points;     // black, then from the dark anchor to white
};

bezier_outline make_outline(const words<6>& knots) {
    bezier_outline outline{};
    // Only the first five knots steer the curve. After add_clip_knot the fifth x is the clip
    // position, so the extent below ends there instead of at white.
    gen_quartic_bezier_curve({knots[0], knots[1], knots[2], knots[3], knots[4]}, outline.fractions);
    const int32_t dark = knots[1];
    const int64_t extent = int64_t{knots[4]} - dark;
    for (size_t i = 1; i + 1 < outline.points.size(); ++i) {
        // A fraction of 2048 is half the way: from a dark anchor at 500 to white it gives 500 +
        // 1797 = 2297. points[0] stays 0 from the initialisation.
        outline.points[i] = int32_t(dark + ((outline.fractions[i - 1] * extent) >> 12));
    }
    outline.points.back() = level_max;
    return outline;
}

// Needs at least 30 values, since index 29 is read whatever the size.
void trace_samples(const log_context& log, const char* name, const char* label, std::span<const int32_t> values) {
    LOG_WARNING(log, name, "%s [0]:%d [5]:%d [10]:%d [15]:%d [20]:%d [25]:%d [29]:%d [%zu]:%d\n", label, values[0],
                values[5], values[10], values[15], values[20], values[25], values[29], values.size() - 1,
                values.back());
}

void draw_bezier(const log_context& log, const char* name, const cae_knots& knots, std::span<int32_t> curve) {
    const bezier_outline x = make_outline(knots.x);
    const bezier_outline y = make_outline(knots.y);
    trace_samples(log, name, "outputCurveTempX", x.fractions);
    trace_samples(log, name, "outputCurveTempY", y.fractions);
    trace_samples(log, name, "outCurveX[32]   ", x.points);
    trace_samples(log, name, "outCurveY[32]   ", y.points);
    trace_samples(log, name, "outCurveX[32]   ", x.points);

    // Equal indices in both outlines belong to the same point of the Bezier curve, so the pair can
    // be read as y over x.
    lookup_all({x.points, y.points}, cae_x_axis_145, curve);
    for (int32_t& level : curve) level = std::clamp(level, 0, level_max);
}

}  // namespace

int32_t anchor_mode_central_gct(const alg2_in_param& param, int32_t isp_gain, int32_t glb_clipping_thd) {
    if (param.dgn_16_gain_en == 2) return level_max;
    if (param.dgn_16_gain_en == 1) return 16 * level_max;
    if (param.glb_curve_by_real_gct_en == 1) return glb_clipping_thd;
    // An isp_gain of 2048 puts white at twice the normal level, 8190. The tuned cases above take
    // precedence in the order of their tests.
    return saturate_cast<int32_t>(int64_t{isp_gain} * level_max / q10_one);
}

int32_t clip_position(int32_t glb_clipping_thd, int32_t central_gct) {
    return std::min(gamma_level(ratio_f(glb_clipping_thd, central_gct)), level_max);
}

tone_anchors anchor_process(const log_context& log, const char* name, const tone_anchors& anchors,
                            const alg2_in_param& param, int32_t mode, int32_t min_dark_x) {
    LOG_WARNING(log, name, "before cae anchor_x :0/%s/4095\n", joined(anchors.x, "%d", "/").c_str());
    LOG_WARNING(log, name, "before cae anchor_y :0/%s/4095\n", joined(anchors.y, "%d", "/").c_str());
    if (mode == cae_central_curve || param.cust_anchor_en == 0) {
        return slide_anchors(log, anchors, target_mid_y(param, mode), min_dark_x);
    }
    if (param.cust_anchor_en == 1) return anchors;
    // Other values of cust_anchor_en drop the dark and mid anchors to black, so that only the
    // bright one shapes the curve.
    return {.x = {0, 0, anchors.x[QUELMAR_BRIGHT]}, .y = {0, 0, anchors.y[QUELMAR_BRIGHT]}};
}

int32_t pick_ref_anchor(const tone_anchors& anchors, int32_t ref_point_mode, int32_t previous) {
    if (ref_point_mode == ref_by_dark_x) return anchors.x[QUELMAR_DARK];
    if (ref_point_mode == ref_by_mid_x) return anchors.x[QUELMAR_MID];
    return ref_point_mode == ref_by_mid_y ? anchors.y[QUELMAR_MID] : previous;
}

tone_anchors to_gamma_anchors(const tone_anchors& linear, int32_t central_gct) {
    tone_anchors gamma;
    for (size_t i = 0; i < gamma.x.size(); ++i) {
        // The two coordinates have different scales: an input equal to central_gct is full scale,
        // while an output is full scale at 4095.
        gamma.x[i] = gamma_level(ratio_f(linear.x[i], central_gct));
        gamma.y[i] = gamma_level(ratio_f(linear.y[i], level_max));
    }
    return gamma;
}

cae_knots to_gamma_knots(const log_context& log, const tone_anchors& anchors, int32_t central_gct) {
    const auto [x, y] = to_gamma_anchors(anchors, central_gct);
    // White stands twice so that index 4 can later be overwritten with the clip position. Until
    // then a count of 5 hides the duplicate.
    const cae_knots knots = {
        {0, x[0], x[1], x[2], level_max, level_max}, {0, y[0], y[1], y[2], level_max, level_max}, 5};
    LOG_WARNING(log, anchor_step, "after cae anchor_x :%s\n", joined({knots.x.data(), knots.count}, "%d", "/").c_str());
    LOG_WARNING(log, anchor_step, "after cae anchor_y :%s\n", joined({knots.y.data(), knots.count}, "%d", "/").c_str());
    LOG_WARNING(log, anchor_step, "after cae anchor_x_lnr :%s\n", joined(anchors.x, "%d", "/").c_str());
    LOG_WARNING(log, anchor_step, "after cae anchor_y_lnr ::%s\n", joined(anchors.y, "%d", "/").c_str());
    return knots;
}

void add_clip_knot(const log_context& log, const char* name, cae_knots& knots, int32_t clip_x) {
    // Only x changes. The y at this index is already white, so joined with straight lines the
    // curve is flat from clip_x to the end.
    knots.x[4] = clip_x;
    knots.count = 6;
    LOG_WARNING(log, name, "6p_en after cae anchor_x(gma):%s\n", joined(knots.x, "%d", "/").c_str());
    LOG_WARNING(log, name, "6p_en after cae anchor_y(gma):%s\n", joined(knots.y, "%d", "/").c_str());
}

words<cae_points> draw_cae_curve(const log_context& log, const char* name, const cae_knots& knots, bool atc_mode) {
    words<cae_points> curve;
    if (atc_mode) {
        resample_curve_linear(curve_view{knots.x, knots.y}.first(knots.count), cae_x_axis_145, curve);
    } else {
        // knots.count has no effect on this path. The levels are also clamped to 0..4095 here,
        // unlike those of the straight lines.
        draw_bezier(log, name, knots, curve);
    }
    return curve;
}

void trace_cae_curve(const log_context& log, const char* name, const words<cae_points>& curve) {
    LOG_WARNING(log, name, "[CENTRAL uni_curve_x]: %s\n", joined(cae_x_axis_145, "%d", ",").c_str());
    LOG_WARNING(log, name, "[CENTRAL uni_curve_y]: %s\n", joined(curve, "%d", ",").c_str());
}

}  // namespace quelmar
