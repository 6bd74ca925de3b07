// Between linear levels and the gamma domain of the curves. The precision of a power shows in the results, so each
// function says which it uses; the caller decides the precision of the ratio that goes in.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "utility/arithmetic.h"

namespace quelmar {

// ratio^(1/2.2) and ratio^2.2 in double precision.
inline double gamma_encode(double ratio) {
    return std::pow(ratio, 0.45454545454545453);
}
inline double gamma_decode(double ratio) {
    return std::pow(ratio, 2.2);
}

// The same in single precision.
inline float gamma_encode_f(float ratio) {
    return std::pow(ratio, 0.45454547F);
}
inline float gamma_decode_f(float ratio) {
    return std::pow(ratio, 2.2F);
}

// trunc(ratio^(1/2.2) x 4095) in double precision, and in single.
inline int32_t gamma_level(double ratio) {
    return to_int(gamma_encode(ratio) * level_max);
}
inline int32_t gamma_level_f(float ratio) {
    return to_int(gamma_encode_f(ratio) * level_max);
}

// A quotient formed in single precision.
constexpr float ratio_f(int32_t numerator, int32_t divisor) {
    return static_cast<float>(numerator) / static_cast<float>(divisor);
}

// (i / 32)^2.2: where each node of a curve lies in linear levels, as a share of the clipping threshold.
const std::array<double, 33>& linear_node_shares();

// Both powers over 0..4095, rounded to the nearest.
struct gamma_tables {
    std::array<int32_t, level_max + 1> encode;
    std::array<int32_t, level_max + 1> decode;
};
extern const gamma_tables gamma_lut;

// A value of 0..max as a level of 0..4095 in the other domain.
int32_t gamma_encode_by_lut(int32_t value, int32_t max);
int32_t gamma_decode_by_lut(int32_t value, int32_t max);

// In place; the results stay in 0..max. Reads the table one entry above the truncated index, so 0 does not stay 0.
void gamma_encode_array_by_lut(std::span<int32_t> values, int32_t max);

}  // namespace quelmar
