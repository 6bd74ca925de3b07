/*
 * Builds the level axes on which curves are sampled, fixed at compile time; they run from 0 to
 * 4095.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "utility/arithmetic.h"

namespace quelmar {

// The formula fills entries 0 to N - 2 only. The last is set to 4095, because even steps of 128 or
// 256 would end on 4096, one above the highest level.
template <typename T, size_t N>
constexpr std::array<T, N> make_axis(auto position) {
    std::array<T, N> axis{};
    for (size_t i = 0; i + 1 < N; ++i) axis[i] = position(static_cast<int32_t>(i));
    axis.back() = level_max;
    return axis;
}

// 0, 128, ..., 3968, 4095: also the identity curve.
inline constexpr auto ltm_x_axis_33 = make_axis<int32_t, 33>([](int32_t i) { return 128 * i; });

// Evenly spaced, and exact in single precision.
inline constexpr auto ltm_x_axis_33_float = make_axis<float, 33>([](int32_t i) { return float(i * level_max) / 32; });

// Steps of 16 up to 2048, then of 128: entry 143 is 3968.
inline constexpr auto cae_x_axis_145 =
    make_axis<int32_t, 145>([](int32_t i) { return i <= 128 ? 16 * i : 2048 + 128 * (i - 128); });

inline constexpr std::array<int32_t, 24> ltm_pipe_x_axis_24 = {0,    64,   128,  192,  256,  320,  384,  448,
                                                               512,  640,  768,  1024, 1280, 1536, 1792, 2048,
                                                               2304, 2560, 2816, 3072, 3328, 3584, 3840, 4095};

inline constexpr auto lc_axis_17 = make_axis<int32_t, 17>([](int32_t i) { return 256 * i; });

// Multiplying before dividing keeps truncation from adding up: entries 1 to 3 are 63, 127 and 191.
inline constexpr auto alg1_x_axis_65 = make_axis<int32_t, 65>([](int32_t i) { return i * level_max / 64; });

}  // namespace quelmar
