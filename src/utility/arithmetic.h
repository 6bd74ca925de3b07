// The arithmetic of 64-bit ARM, on every machine. Use these wherever an operand comes from outside.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace quelmar {

constexpr int32_t level_max = 4095;
constexpr int32_t q10_one = 1024;
constexpr int32_t clip_th_max = 1 << 24;

// Truncates toward zero. x / 0 is 0, and the most negative number / -1 wraps.
// The numerator's type is the width and signedness of the division.
template <std::integral T>
constexpr T div_or_zero(T numerator, std::type_identity_t<T> divisor) {
    if (divisor == 0) return 0;
    if (std::is_signed_v<T> && divisor == T(-1)) return T(0) - numerator;
    return numerator / divisor;
}

// (numerator + divisor / 2) / divisor: rounds to the nearest where neither is negative.
template <std::integral T>
constexpr T div_round_or_zero(T numerator, std::type_identity_t<T> divisor) {
    return div_or_zero<T>(numerator + divisor / 2, divisor);
}

// Truncates toward zero. The product is 64-bit.
constexpr int32_t times_permille(int32_t value, int32_t permille) {
    return int32_t(int64_t{value} * permille / 1000);
}

// Truncates toward zero and stops at the ends of the range. NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To saturate_cast(From value) {
    using limits = std::numeric_limits<To>;
    constexpr From past_max = From((limits::max() >> 1) + 1) * 2;
    if (value > From(limits::min()) && value < past_max) [[likely]]
        return static_cast<To>(value);
    if (value > 0) return limits::max();
    return value < 0 ? limits::min() : 0;
}

template <std::integral To, std::integral From>
constexpr To saturate_cast(From value) {
    using limits = std::numeric_limits<To>;
    if (std::cmp_less(value, limits::min())) return limits::min();
    return std::cmp_greater(value, limits::max()) ? limits::max() : static_cast<To>(value);
}

// The commonest conversion.
constexpr int32_t to_int(std::floating_point auto value) {
    return saturate_cast<int32_t>(value);
}

// The count is taken modulo the width.
template <std::integral T>
constexpr T shift_left(T value, int32_t count) {
    return value << (count & int32_t{8 * sizeof(T) - 1});
}

// The most negative number stays as it is.
template <std::signed_integral T>
constexpr T wrapping_abs(T value) {
    return value < 0 ? T(0) - value : value;
}

// Unlike std::clamp it allows lo > hi.
constexpr int32_t clamp_int_value(int32_t value, int32_t lo, int32_t hi) {
    return value < lo ? lo : value > hi ? hi : value;
}

constexpr int32_t get_constant_23196() {
    return 23196;
}

}  // namespace quelmar
