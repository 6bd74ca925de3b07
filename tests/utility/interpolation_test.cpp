/*
 * Checks interpolation between two points, lookups and resampling along whole curves, ramps with a
 * minimum step, and the curve generators built around them. The cases concentrate on rounding of
 * halves, repeated or falling axis positions, and input beyond the ends.
 */
#include "utility/interpolation.h"

#include <gmock/gmock.h>

#include "utility/curves.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

TEST(Interpolation, RoundsHalvesAwayFromZeroAndNeverOverflows) {
    EXPECT_EQ(interpolate({0, 10}, {4, 12}, 1), 11);
    // The offset from the first value is what gets rounded: -0.5 becomes -1, so 11.5 ends as 11.
    EXPECT_EQ(interpolate({0, 12}, {4, 10}, 1), 11);
    EXPECT_EQ(interpolate({0, 0}, {1 << 30, 1 << 30}, 1 << 29), 1 << 29);
    EXPECT_EQ(interpolate({0, 0}, {1, INT32_MAX}, 2), INT32_MAX);
}

TEST(Interpolation, LookupTakesTheFirstSegmentThatReachesThePosition) {
    // A step at 20, and an axis that falls back.
    const std::array x = {10, 20, 20, 15, 40};
    const std::array y = {100, 200, 500, 0, 250};
    const std::array positions = {0, 15, 20, 25, 99, 18, 10};
    std::array<int32_t, positions.size()> values{};
    lookup_all({x, y}, positions, values);
    // Position 20 stops at the first knot there and gives 200, not 500. 25 is first reached by the
    // segment from 15 to 40: 250 * 10 / 25 = 100.
    EXPECT_THAT(values, ElementsAre(100, 150, 200, 100, 250, 180, 100));
    EXPECT_EQ(lookup({}, 5), 0);
}

TEST(Interpolation, ResamplingTakesTheLastOfEqualKnots) {
    const std::array x = {10, 20, 20, 30};
    const std::array y = {5, 0, 50, 55};
    std::array<int32_t, 5> values{};
    resample_curve_linear({x, y}, std::array{0, 11, 20, 21, 31}, values);
    EXPECT_THAT(values, ElementsAre(5, 4, 50, 51, 55));
}

TEST(Interpolation, Ramps) {
    // A hundredth of the way from 10 to 11 would round to no change, so the minimum step of 1
    // applies; equal ends, as next, stay put.
    EXPECT_EQ(interp_linear_min_step(0, 100, 10, 11, 1), 11);
    EXPECT_EQ(interp_linear_min_step(0, 100, 10, 10, 50), 10);
    EXPECT_EQ(interp_linear_min_step(0, 100, 10, -90, 25), -15);
    // Reversed positions give 0 here, but the start value in interp_linear_round below.
    EXPECT_EQ(interp_linear_min_step(5, 4, 10, 20, 0), 0);
    EXPECT_EQ(interp_linear_min_step_u32(0, 100, 0x80000001, 0x7fffffff, 1), 0x80000000);
    EXPECT_EQ(interp_linear_round(0, 18, 50, 1, 9), 25);
    EXPECT_EQ(interp_linear_round(33, 20, 50, 1, 30), 50);
}

TEST(Interpolation, CurveValueKeepsFractionsOnlyOfSmallValues) {
    const std::array x = {0, 10, 20, 30};
    const std::array y = {10, 0, 100, 50};
    EXPECT_EQ(interp_curve_value({x, y}, 3), 7);
    EXPECT_EQ(interp_curve_value({x, y}, 23), 85);
    EXPECT_EQ(interp_curve_value({x, y}, 99), 50);

    // 0.499 of a step: 127.7 / 256 rounds to a half, which rounds up in turn.
    const std::array wide = {0, 1000};
    EXPECT_EQ(interp_curve_value({wide, std::array{30, 31}}, 499), 31);
    // Once the segment reaches 32 the half is dropped, so 31.5 ends as 31.
    EXPECT_EQ(interp_curve_value({wide, std::array{31, 32}}, 499), 31);
}

TEST(Curves, QuarticBezierStartsAtZeroAndEndsAtWhite) {
    std::array<int32_t, 3> samples{};
    gen_quartic_bezier_curve({999, 160, 320, 800, 1600}, samples);
    // The first control point, 999, counts as 0 even in the middle sample, which is 7360 / 16 =
    // 460.
    EXPECT_THAT(samples, ElementsAre(0, (4 * 160 + 6 * 320 + 4 * 800 + 1600) / 16, 4095));
}

TEST(Curves, ToneAnchorsAreWhereTheCurveCrossesTheirLevels) {
    const std::array x = {0, 100, 1100};
    const std::array y = {0, 818, 2818};
    const tone_anchors anchors = get_curve_tone_anchors({x, y});
    // 1842 is crossed at 100 + (1842 - 818) / 2 = 612. The curve ends at 2818, below 3071, so that
    // anchor takes its level as x.
    EXPECT_THAT(anchors.x, ElementsAre(50, 612, 3071));
    EXPECT_THAT(anchors.y, ElementsAre(409, 1842, 3071));
}

}  // namespace
}  // namespace quelmar
