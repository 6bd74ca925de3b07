// Whole-array arithmetic in 32 bits, wrapping. The first array gives the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quelmar {

inline int32_t sum_array_int(std::span<const int32_t> values) {
    int32_t sum = 0;
    for (const int32_t value : values) sum += value;
    return sum;
}

inline void add_array_int(std::span<int32_t> sums, std::span<const int32_t> addends) {
    for (size_t i = 0; i < sums.size(); ++i) sums[i] += addends[i];
}

// The result replaces a.
inline void blend_array_q10(std::span<int32_t> a, std::span<const int32_t> b, int32_t weight_a, int32_t weight_b) {
    for (size_t i = 0; i < a.size(); ++i) a[i] = (weight_a * a[i] + weight_b * b[i]) >> 10;
}

}  // namespace quelmar
