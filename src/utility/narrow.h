// 16-bit copies of curves and histograms. Real ones fit, and a vector holds twice as many of their values and
// multiplies them in one step. What does not fit is left to the 32-bit code, which gives the same results.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "utility/arrays.h"
#include "utility/histogram.h"

namespace quelmar {

// Room for `count` values in whole vectors.
constexpr size_t lanes_for(size_t count) {
    return (count + 7) / 8 * 8;
}

template <size_t Lanes>
struct narrow_values {
    alignas(16) std::array<int16_t, Lanes> values;  // padded with zeros

    // True if every value lies in 0..16383, so that the sum or difference of two fits as well.
    bool assign(std::span<const int32_t> wide) {
        values = {};
        uint32_t bits = 0;
        for (size_t i = 0; i < wide.size(); ++i) {
            values[i] = int16_t(wide[i]);
            bits |= uint32_t(wide[i]);
        }
        return bits < 1U << 14;
    }

    // Not inlined: g++ would merge this loop with the caller's and then vectorise neither.
    [[gnu::noinline]] void add_weighted(int16_t weight, std::array<int32_t, Lanes>& sums) const {
        for (size_t i = 0; i < Lanes; ++i) sums[i] += weight * values[i];
    }
};

template <size_t Lanes>
struct narrow_statistics {
    narrow_values<Lanes> hist;
    narrow_values<Lanes> curve;
    int32_t hist_sum;
    int32_t total;  // as the block claims it
    bool fits;      // the values fit, and so do the sums of a distance

    void assign(const block_statistics& wide) {
        hist_sum = sum_array_int(wide.hist);
        total = wide.total;
        fits = hist.assign(wide.hist) && curve.assign(wide.curve) && hist_sum <= UINT16_MAX;
    }
};

// Both blocks must fit.
template <size_t Lanes>
block_distance cal_blk_hist_distance(const narrow_statistics<Lanes>& a, const narrow_statistics<Lanes>& b,
                                     bool hist_diff_en, bool curve_diff_en) {
    uint16_t shared = 0;
    int32_t gap = 0;
    for (size_t i = 0; i < Lanes; ++i) {
        const auto rise = int16_t(b.curve.values[i] - a.curve.values[i]);
        shared += std::min(a.hist.values[i], b.hist.values[i]);
        gap += int16_t(a.hist.values[i] + b.hist.values[i]) * std::max(rise, int16_t(-rise));
    }
    const int32_t differing = a.hist_sum + b.hist_sum - 2 * shared;
    return distance_from_sums(differing, gap, int64_t{a.total} + b.total, hist_diff_en, curve_diff_en);
}

}  // namespace quelmar
