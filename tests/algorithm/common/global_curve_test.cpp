/*
 * Checks the arithmetic of the frame-wide curve steps on arrays of three to five nodes, small
 * enough to work out by hand. The cases share no state. `cdf_to_curve`, `bend_through` and
 * `blend_contrast` overwrite the levels that they are given, so one array carries both the input
 * and the result.
 */
#include "algorithm/common/global_curve.h"

#include <gmock/gmock.h>

namespace quelmar {
namespace {

using testing::ElementsAre;

TEST(GlobalCurve, KneeIsQuadraticOrCubic) {
    words<4> x;  // black, then t = 0, 1/2 and 1
    words<4> y;
    draw_knee({{400, 800}, {2000, 4000}, {}}, {x, y});
    EXPECT_THAT(x, ElementsAre(0, 400, (400 + 2 * 2000 + 4095) / 4, 4095));
    EXPECT_THAT(y, ElementsAre(0, 800, (800 + 2 * 4000 + 4095) / 4, 4095));
    // With a third value the knee is cubic, (P0 + 3 P1 + 3 P2 + P3) / 8 at t = 1/2. That value is
    // just the x of P2; its y is white, which is why the y line counts 4095 four times.
    draw_knee({{400, 800}, {2000, 4000}, 3000}, {x, y});
    EXPECT_EQ(x[2], (400 + 3 * 2000 + 3 * 3000 + 4095) / 8);
    EXPECT_EQ(y[2], (800 + 3 * 4000 + 4 * 4095) / 8);
}

TEST(GlobalCurve, PrecheckWantsTheGainAndNoDarkening) {
    const struct {
        point start;
        uint32_t gain;
        bool pass;
    } cases[] = {{{1024, 1000}, 1024, true},  {{1024, 999}, 1024, false},  {{1024, 2559}, 2048, true},
                 {{1024, 2560}, 2048, false}, {{1024, 1536}, 2048, false}, {{0, 1024}, 1024, false},
                 {{1024, 1000}, 511, false}};
    // At a gain of 2048 the start 1024 would move to 2048. Ends 512 away from that, 1536 and 2560,
    // already fail, while 2559 passes.
    for (const auto& c : cases) EXPECT_EQ(ltm_gain_precheck({}, "", c.start, c.gain), c.pass) << c.start.y;
}

TEST(GlobalCurve, HistogramCurveOfALargeSensorDoesNotOverflow) {
    words<3> cdf = {0, 1500000, 2000000};
    // 1500000 x 4095 does not fit in 32 bits; divided by the total it is 3071. The weight of 256
    // is a quarter, so the axis level 2048 counts three times.
    cdf_to_curve(cdf, 2000000, 256, words<3>{0, 2048, 4095});
    EXPECT_THAT(cdf, ElementsAre(0, (3071 + 3 * 2048) / 4, 4095));
}

TEST(GlobalCurve, BendsThroughThePivot) {
    const words<5> axis = {0, 1000, 2000, 3000, 4095};
    // Below the pivot the old levels are dropped for the line from black, near 1000 x 3071 / 1500
    // at the first node. From the pivot on, the distance to white is scaled, so 2095 becomes 4095
    // - 2000 / 2.
    const auto bent = [&](point pivot, words<5> levels) { return bend_through(pivot, axis, levels), levels; };
    // The curve is 2048 below white at the pivot, and shall be 1024 below.
    EXPECT_THAT(bent({1500, 3071}, {50, 1999, 2095, 3095, 4095}), ElementsAre(0, 2046, 3095, 3595, 4095));
    // A pivot at black, or where the curve is white already, scales nothing.
    EXPECT_THAT(bent({0, 0}, {0, 1999, 2095, 3095, 4095}), ElementsAre(0, 1999, 2095, 3095, 4095));
    EXPECT_THAT(bent({2000, 3000}, {0, 2000, 4095, 4095, 4095}), ElementsAre(0, 1500, 4095, 4095, 4095));
}

TEST(GlobalCurve, ContrastEverywhereAndTheHighlightLineAboveThePivot) {
    words<4> x = {500, 1095, 2595, 4095};
    words<4> y = {1000, 2000, 4000, 4095};
    const words<2> identity = {0, 4095};
    // The contrast weight is a quarter: (3 x 2000 + 1095) / 4 = 1773. From the pivot on, half of
    // the line to white is mixed in, which at 2595 is 2095 + 1500 x 2000 / 3000 = 3095.
    blend_contrast({}, "", {x, y}, {identity, identity}, {1095, 2095}, {.glb_contrast_rat = 256, .glb_dark_rat = 512});
    EXPECT_THAT(y, ElementsAre(875, (1773 + 2095) / 2, (3648 + 3095) / 2, 4095));
}

}  // namespace
}  // namespace quelmar
