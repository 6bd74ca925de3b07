/*
 * Checks the two steps that make a tone curve from anchors: moving the dark and mid anchors to a
 * chosen level, then drawing a curve through the resulting points. The steps are tested apart, the
 * first by a table of anchors and the second by its samples and its log lines.
 */
#include "algorithm/common/cae_anchors.h"

#include <gmock/gmock.h>

#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

TEST(CaeAnchors, SlideToTheMidLevelUnlessTheyAreCustom) {
    // A mid gain of 8, and 2.5 more in the shadows.
    const tone_anchors usual = {{10, 100, 2000}, {200, 800, 3000}};
    const struct {
        const char* name;
        tone_anchors given;
        int32_t mode, cust_anchor_en, manual_mt_y_en;
        tone_anchors wanted;
    } cases[] = {
        {"usual", usual, 0, 0, 0, {{24, 153, 2000}, {491, 1228, 3000}}},
        {"no dark gain", {{50, 100, 2000}, usual.y}, 0, 0, 0, {{153, 153, 2000}, {1227, 1228, 3000}}},
        {"tones of 0 count as 500", {{0, 0, 2000}, {1000, 1000, 3000}}, 0, 0, 0, {{153, 614, 2000}, {614, 1228, 3000}}},
        {"no mid gain", {usual.x, {0, 0, 3000}}, 0, 0, 0, {{1227, 1228, 2000}, {1227, 1228, 3000}}},
        {"huge mid gain", {{1024, 1, 2000}, {200, 4095, 3000}}, 0, 0, 0, {{1, 0, 2000}, {1227, 1228, 3000}}},
        {"manual level", usual, 1, 0, 1, {{40, 256, 2000}, {819, 2048, 3000}}},
        {"manual level, normal curve", usual, 0, 0, 1, {{1, 0, 2000}, {-1, 0, 3000}}},
        {"custom", usual, 0, 1, 0, usual},
        {"custom, central curve", usual, 1, 1, 0, {{24, 153, 2000}, {491, 1228, 3000}}},
        {"unknown custom mode", usual, 0, 2, 0, {{0, 0, 2000}, {0, 0, 3000}}},
    };
    for (const auto& c : cases) {
        alg2_in_param param{};
        param.cust_anchor_en = c.cust_anchor_en;
        param.manual_mt_y_en = c.manual_mt_y_en;
        // Read as permille of 4096 in the case with a manual level: 2048, then 2048 / 8 = 256 for
        // the tone.
        param.manual_mt_prec = 500;
        const tone_anchors anchors = anchor_process({}, "", c.given, param, c.mode, 1);
        EXPECT_EQ(anchors.x, c.wanted.x) << c.name;
        EXPECT_EQ(anchors.y, c.wanted.y) << c.name;
    }
}

TEST(CaeAnchors, BezierCurveLeavesTheDarkAnchorAndRisesToWhite) {
    const test::log_capture capture;
    const cae_knots knots = {{0, 320, 1024, 2048, 4095}, {0, 1000, 2400, 3600, 4095}, 5};
    const auto curve = draw_cae_curve(test::verbose_log(), "draw", knots, false);
    EXPECT_EQ(curve[0], 0);
    // Up to the dark anchor the curve is a straight line, so half of 320 gives half of 1000.
    EXPECT_EQ(curve[160 / 16], 500);
    EXPECT_EQ(curve[320 / 16], 1000);
    EXPECT_EQ(curve.back(), 4095);
    EXPECT_TRUE(std::ranges::is_sorted(curve));

    // At t = 1/2 the weights are 4, 6, 4 and 1 sixteenths: fractions of 1231 and 2305, so the point is (1454, 2741).
    EXPECT_NEAR(lookup({cae_x_axis_145, curve}, 1454), 2741, 1);
    EXPECT_THAT(capture.lines_with("outCurveX[32]    [0]:0 [5]:"), testing::SizeIs(2));
    EXPECT_THAT(
        capture.lines_with("outputCurveTempY [0]:0 "),
        testing::ElementsAre(testing::AllOf(testing::HasSubstr(" [15]:2305 "), testing::EndsWith(" [30]:4095\n"))));
}

}  // namespace
}  // namespace quelmar
