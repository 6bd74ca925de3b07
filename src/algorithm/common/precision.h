// Some steps that alg2 and the full variant share differ only in precision, which can move a result by one level.
#pragma once

namespace quelmar {

enum class precision { float32, float64 };

constexpr double quotient(precision width, double numerator, double divisor) {
    if (width == precision::float64) return numerator / divisor;
    return static_cast<float>(numerator) / static_cast<float>(divisor);
}

}  // namespace quelmar
