/*
 * Finds the segment of a piecewise-linear curve around a position and reads the value there, for
 * one position or a whole array. Positions beyond the ends take the end values, and those tests
 * also keep the searches within the axis.
 */
#include "utility/interpolation.h"

namespace quelmar {

axis_position locate(std::span<const int32_t> axis, int32_t x) {
    // A run of 1 lets read_at divide as usual.
    const auto at_point = [](int32_t index) { return axis_position{index, index, 0, 1}; };
    if (x <= axis.front()) return at_point(0);
    if (x >= axis.back()) return at_point(int32_t(axis.size()) - 1);
    int32_t right = 1;
    while (axis[right] < x) ++right;
    if (axis[right] == x) return at_point(right);
    // On an axis of 0, 128, 256, x = 160 gives points 1 and 2, offset 32 and run 128.
    return {right - 1, right, int64_t{x} - axis[right - 1], int64_t{axis[right]} - axis[right - 1]};
}

void lookup_all(curve_view curve, std::span<const int32_t> positions, std::span<int32_t> values) {
    curve_reader reader(curve);
    for (size_t i = 0; i < positions.size(); ++i) values[i] = reader.at(positions[i]);
}

void resample_curve_linear(curve_view curve, std::span<const int32_t> positions, std::span<int32_t> values) {
    // Never moves back, so a position lower than the one before would be read from the wrong
    // segment.
    size_t right = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        while (right < curve.size() && curve.x[right] <= positions[i]) ++right;
        if (right == 0) {
            values[i] = curve.y.front();
        } else if (right == curve.size()) {
            values[i] = curve.y[right - 1];
        } else {
            values[i] = read_segment(curve[right - 1], curve[right], positions[i]);
        }
    }
}

int32_t interp_curve_value(curve_view curve, int32_t x) {
    if (curve.x.empty()) return 0;
    if (x <= curve.x.front()) return curve.y.front();
    if (x >= curve.x.back()) return curve.y[curve.size() - 1];

    size_t right = 1;
    while (curve.x[right] <= x) ++right;
    const point a = curve[right - 1];
    const point b = curve[right];
    constexpr uint32_t small_value_end = 32;
    // As unsigned, a negative value counts as large and takes the plain path.
    if (uint32_t(a.y) >= small_value_end || uint32_t(b.y) >= small_value_end) return interpolate(a, b, x);
    // Rounding twice can change the result: from (0, 0) to (1000, 1), x = 499 gives 128 / 256 and
    // so 1, not 0.
    return (interpolate({a.x, a.y << 8}, {b.x, b.y << 8}, x) + 128) >> 8;
}

}  // namespace quelmar
