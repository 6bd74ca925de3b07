/*
 * Turns a clipping threshold into a rounded reciprocal and back; the shift is chosen first, from
 * the threshold's size, and the base is then fitted to that shift.
 */
#include "utility/clip_threshold.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "utility/arithmetic.h"

namespace quelmar {
namespace {

constexpr int32_t base_max = 1023;

// From 1024 on, this keeps the base near 32..64: 4096 gives 4, bit width 3, shift 8 and base 2^18
// / 4096 = 64.
int32_t shift_for(uint64_t threshold_over_1024) {
    return threshold_over_1024 == 0 ? 0 : 5 + int32_t(std::bit_width(threshold_over_1024));
}

// 64-bit, because 2^(10 + shift) leaves 32 bits from a threshold of 2^26 on.
int64_t base_for(int64_t threshold, int32_t shift) {
    if (threshold == 0) return base_max;
    return std::clamp<int64_t>(div_round_or_zero(int64_t{1024} << shift, threshold), 0, base_max);
}

}  // namespace

// 5000 gets shift 8 and base 52, and comes back as 5041. A negative threshold gets base 0 and
// returns 0, while 0 gets base 1023 and returns 1.
int32_t cal_hw_clipping_thd(int32_t threshold) {
    const int32_t shift = shift_for(std::max(threshold, 0) >> 10);
    return saturate_cast<int32_t>(div_round_or_zero(int64_t{1024} << shift, base_for(threshold, shift)));
}

clip_base_shift cal_clip_th_base_shift(int32_t threshold) {
    return cal_wide_clip_th_base_shift(uint32_t(threshold));
}

clip_base_shift cal_wide_clip_th_base_shift(uint64_t threshold) {
    threshold = std::min(threshold, uint64_t{1} << 56);  // beyond it, 2^(10 + shift) leaves 64 bits
    const int32_t shift = shift_for((threshold + 512) >> 10);
    return {int32_t(base_for(int64_t(threshold), shift)), shift};
}

double clip_th_of(uint32_t base, uint32_t shift) {
    return 1 / (float(base) / std::exp2(shift + 10.0));
}

}  // namespace quelmar
