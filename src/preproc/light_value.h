// Tuning tables with one entry for each light value from 0 to 13.
#pragma once

#include <cstdint>
#include <span>

#include "utility/interpolation.h"

namespace quelmar {

constexpr size_t light_value_count = 14;
constexpr int32_t lv_x10_max = 130;

// Auto exposure reports the brightness value, which is the light value less 5.
constexpr int32_t light_value_of(int32_t bv_x10) {
    return bv_x10 + 50;
}

// A negative light value reads the last entry, like a high one: limit it first where that is not wanted.
constexpr int32_t at_light_value(std::span<const int32_t, light_value_count> table, int32_t lv_x10) {
    const uint32_t lv_x1000 = uint32_t(lv_x10) * 100;
    const uint32_t below = lv_x1000 / 1000;
    if (below >= light_value_count - 1) return table.back();
    return interpolate({0, table[below]}, {1000, table[below + 1]}, int32_t(lv_x1000 % 1000));
}

}  // namespace quelmar
