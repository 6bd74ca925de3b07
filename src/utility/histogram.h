// Sums and products of counts are 64-bit: a block of a 50-megapixel sensor overflows 32.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "utility/arithmetic.h"

namespace quelmar {

using histogram_view = std::span<const int32_t>;

enum class tail_side { dark, bright };

int64_t hist_total(histogram_view hist);

// Where one histogram's summary goes. An empty histogram leaves `mean` as it is.
struct hist_summary {
    std::span<int32_t> cdf;  // 0..4095
    int32_t& mean;
    int32_t& total;
};

// `axis` has the level of each bin.
void cal_hist_cdf_pair(histogram_view first, histogram_view second, std::span<const int32_t> axis,
                       const hist_summary& first_out, const hist_summary& second_out);

struct block_statistics {
    histogram_view hist;
    std::span<const int32_t> curve;
    int32_t total;
};

struct block_distance {
    int32_t hist_diff;   // Q10 share of the pixels that differ
    int32_t curve_diff;  // mean gap between the curves, weighted by the pixels
};

// From the sums over the bins. A distance that is not asked for is 0.
constexpr block_distance distance_from_sums(int64_t differing, int64_t gap, int64_t total, bool hist_diff_en,
                                            bool curve_diff_en) {
    return {.hist_diff = hist_diff_en ? int32_t(div_or_zero(differing << 10, total)) : 0,
            .curve_diff = curve_diff_en ? int32_t(div_or_zero(gap, total)) : 0};
}

// A distance that is not asked for is 0.
block_distance cal_blk_hist_distance(const block_statistics& a, const block_statistics& b, bool hist_diff_en,
                                     bool curve_diff_en);

// The mean bin, in hundredths, of the darkest or brightest `share` permille of the pixels.
int32_t get_hist_tail_mean_bin(histogram_view hist, int32_t share, tail_side side);

// The mean level of that tail. `total` is the histogram's, which callers mostly have; else pass hist_total().
int32_t get_hist_tail_mean(histogram_view hist, std::span<const int32_t> axis, int64_t total, int32_t share,
                           tail_side side);

// The same for ascending shares, in one walk. A tail that is empty or never filled leaves its mean as it is.
void get_hist_tail_means(histogram_view hist, std::span<const int32_t> axis, int64_t total,
                         std::span<const int32_t> shares, std::span<int32_t> means, tail_side side);

// The means of five bright tails, each weighted by its drop from the one before: a few stray pixels count little.
int32_t get_hist_tail_blend(const std::array<int32_t, 5>& shares, histogram_view hist, std::span<const int32_t> axis,
                            int64_t total);

}  // namespace quelmar
