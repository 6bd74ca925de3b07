/*
 * Samples a Bezier curve into an array, and finds by linear interpolation where a given curve
 * reaches three fixed output levels.
 */
#include "utility/curves.h"

namespace quelmar {

void gen_quartic_bezier_curve(const std::array<int32_t, 5>& control, std::span<int32_t> samples) {
    if (samples.empty()) return;
    const size_t last = samples.size() - 1;
    // Stops before the last sample, so a single sample never causes a division by zero.
    for (size_t i = 0; i < last; ++i) {
        const float t = float(double(i) / double(last));
        const float u = 1 - t;
        const double b1 = u * u * u * t;
        const double b2 = u * u * t * t;
        const double b3 = u * t * t * t;
        const double b4 = t * t * t * t;
        samples[i] = to_int(b4 * control[4] + 4.0 * control[1] * b1 + 6.0 * control[2] * b2 + 4.0 * control[3] * b3);
    }
    samples[last] = level_max;
}

tone_anchors get_curve_tone_anchors(curve_view curve) {
    constexpr std::array<int32_t, 3> levels = {409, 1842, 3071};
    tone_anchors anchors = {.x = levels, .y = levels};
    size_t start = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        for (size_t i = start; i + 1 < curve.size(); ++i) {
            const point a = curve[i];
            const point b = curve[i + 1];
            if (a.y > levels[k] || b.y < levels[k]) continue;
            const uint64_t scaled_run = uint64_t{uint32_t(levels[k] - a.y)} * uint32_t(b.x - a.x);
            // From (256, 300) to (384, 500), level 409 lies 109 * 128 / 200 = 70 further on, at
            // 326. A segment lying flat on the level divides by 0, which gives a.x.
            anchors.x[k] = a.x + int32_t(div_round_or_zero(scaled_run, uint32_t(b.y - a.y)));
            // Not i + 1, because a steep segment can hold the next level too.
            start = i;
            break;
        }
    }
    return anchors;
}

}  // namespace quelmar
