/*
 * Checks cumulative curves and tail means on small histograms whose answers can be worked out by
 * hand, with counts large enough to overflow 32-bit products. Tail shares are in thousandths, and
 * bin positions come back in hundredths of a bin.
 */
#include <gmock/gmock.h>

#include "utility/histogram.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

constexpr std::array axis = {0, 1000, 2000, 4000};

TEST(Histogram, CumulativeCurvesRiseOnAFiftyMegapixelSensor) {
    const std::array crowded = {1'000'000, 1'000'000, 0, 2'000'000};
    const std::array empty = {0, 0, 0, 0};
    // The nonzero starting values show what an empty histogram writes: curve and total become 0,
    // while the mean keeps its 77.
    std::array<int32_t, 4> cdf{}, empty_cdf = {9, 9, 9, 9};
    int32_t mean = 0, total = 0, empty_mean = 77, empty_total = 5;
    cal_hist_cdf_pair(crowded, empty, axis, {cdf, mean, total}, {empty_cdf, empty_mean, empty_total});
    EXPECT_THAT(cdf, ElementsAre(1023, 2047, 2047, 4095));
    EXPECT_EQ(mean, 2250);
    EXPECT_EQ(total, 4'000'000);
    EXPECT_THAT(empty_cdf, testing::Each(0));
    EXPECT_EQ(empty_mean, 77);
    EXPECT_EQ(empty_total, 0);
}

TEST(Histogram, TailsTakePartOfTheirLastBin) {
    for (const int32_t scale : {1, 10'000'000}) {
        const std::array hist = {10 * scale, 60 * scale, 20 * scale, 10 * scale};
        const int64_t total = hist_total(hist);
        // The brightest 20 of 100 are 10 from bin 3 and 10 from bin 2, so the mean bin is 2.5.
        EXPECT_EQ(get_hist_tail_mean_bin(hist, 200, tail_side::bright), 250);
        EXPECT_EQ(get_hist_tail_mean_bin(hist, 400, tail_side::dark), 75);
        EXPECT_EQ(get_hist_tail_mean_bin(hist, 1000, tail_side::dark), 130);
        EXPECT_EQ(get_hist_tail_mean(hist, axis, total, 500, tail_side::dark), 800);
        EXPECT_EQ(get_hist_tail_mean(hist, axis, total, 200, tail_side::bright), 3000);

        std::array means = {-1, -1, -1, -1, -1};
        get_hist_tail_means(hist, axis, total, std::array{0, 50, 100, 400, 2000}, means, tail_side::bright);
        // Shares of 0 and 2000 are out of range and leave their entries at -1.
        EXPECT_THAT(means, ElementsAre(-1, 4000, 4000, 2250, -1));

        // Tail means 4000, 3000, 2250, 2000 and 1400, weighted by the drops 1000, 750, 250 and 600.
        EXPECT_EQ(get_hist_tail_blend({100, 200, 400, 500, 1000}, hist, axis, total), 2318);
        // Above, each drop weights the lower of its two means: 6027500 / 2600 = 2318. Here all
        // five tails lie within the last bin, so there are no drops to divide by and the common
        // mean is returned.
        EXPECT_EQ(get_hist_tail_blend({10, 20, 30, 40, 50}, hist, axis, total), 4000);
    }
}

TEST(Histogram, AnEmptyOneHasNoTail) {
    const std::array empty = {0, 0, 0, 0};
    EXPECT_EQ(get_hist_tail_mean_bin(empty, 500, tail_side::bright), 0);
    EXPECT_EQ(get_hist_tail_mean(empty, axis, 0, 500, tail_side::dark), 0);
    EXPECT_EQ(get_hist_tail_blend({10, 20, 30, 40, 50}, empty, axis, 0), 0);
}

}  // namespace
}  // namespace quelmar
