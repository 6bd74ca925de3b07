#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "utility/interpolation.h"

namespace quelmar {

// One coordinate of a quartic Bezier curve at evenly spaced t. It starts at 0 whatever control[0] is, and its last
// sample is 4095.
void gen_quartic_bezier_curve(const std::array<int32_t, 5>& control, std::span<int32_t> samples);

// Dark, mid, bright.
struct tone_anchors {
    std::array<int32_t, 3> x;
    std::array<int32_t, 3> y;
};

// Where the curve reaches 10, 45 and 75 percent of white. A level that it never reaches is its own x.
tone_anchors get_curve_tone_anchors(curve_view curve);

}  // namespace quelmar
