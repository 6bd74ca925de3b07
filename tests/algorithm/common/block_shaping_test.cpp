/*
 * Checks the steps that shape one block's curve, each called by itself on levels chosen to make
 * the sums easy. Block levels are first put in order between a reference point and a top, and
 * limit curves are drawn as Beziers or straight ramps. Nodes above the reference point are then
 * moved to targets taken from a global curve and those limits, and finally the part near white is
 * stretched. The remap and stretch functions change the curve they are given, so it is reset to
 * the identity before each call.
 */
#include <gmock/gmock.h>

#include "algorithm/common/block_remap.h"
#include "algorithm/common/limit_curves.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(BlockBounds, AreOrderedBetweenTheReferencePointAndTheTop) {
    // Levels that are already in order and far from the limits, so the first case returns them
    // unchanged and the later ones show a single limit at work.
    constexpr block_levels bright = {900, 1200, 1500, 2000};
    struct {
        block_levels levels;
        top_candidates candidates;
        int32_t ref_pt;
        bound_limits limits;
        // The expected values in rising order, not in the order in which block_bounds declares
        // them.
        words<6> tail_tail3_mean_gma_clip_top;
    } const cases[] = {
        {bright, {2500, 3000}, 500, {1000, 4095, false}, {900, 1200, 1500, 2000, 2500, 3000}},
        {{10, 20, 30, 40}, {50, 50}, 500, {1000, 4095, false}, {500, 500, 500, 500, 1000, 1000}},
        {bright, {2500, 3000}, 500, {1000, 800, false}, {900, 1000, 1000, 1000, 1000, 800}},
        {bright, {2500, 3000}, 2800, {1000, 4095, false}, {2800, 2800, 2800, 2800, 2500, 3000}},
        {bright, {2500, 3000}, 2800, {1000, 4095, true}, {2800, 2800, 2800, 2800, 2800, 3000}},
        {bright, {2500, 3000}, 500, {1000, 1800, false, 3500}, {900, 1200, 1500, 3500, 3500, 3500}},
    };
    // In the second case the levels rise to the reference point, 500, but clip and top rise to the
    // limit of 1000. A ceiling of 800 holds the top only, as clip stays at 1000. With the
    // reference point above clip, clip is lifted to it only when the flag is set. The 3500 of the
    // last case overrides even its ceiling of 1800.
    for (const auto& c : cases) {
        const block_bounds b = cal_block_bounds(c.levels, c.candidates, c.ref_pt, c.limits);
        EXPECT_EQ((words<6>{b.tail, b.tail_3x3, b.mean_3x3, b.gma, b.clip, b.top}), c.tail_tail3_mean_gma_clip_top);
    }
}

TEST(BlockBounds, HighlightLimitCapsOnlyWhereItWasComputed) {
    alg2_in_param param{};
    EXPECT_EQ(get_bound_limits(param, 0, 3000, 8000).top_ceiling, 4095);
    param.hlc_chk_en = 1;
    // The smaller of the two levels wins: 3000 against 8000 here, 2000 against 3000 in the next
    // call.
    EXPECT_EQ(get_bound_limits(param, 0, 3000, 8000).top_ceiling, 3000);
    EXPECT_EQ(get_bound_limits(param, 0, 3000, 2000).top_ceiling, 2000);
    param.ct_by_curve_en = 1;
    // A limit of 0 means that there is none, so the ceiling is the full 4095 and not 0.
    EXPECT_EQ(get_bound_limits(param, 0, 0, 8000).top_ceiling, 4095);
}

class LimitCurves : public testing::Test {
  protected:
    // The weights depend on the number of points alone, so one set serves each curve drawn here.
    LimitCurves() { fill_bernstein_tables(weights, curve_nodes); }

    bernstein_tables weights{};
    words<curve_nodes> x{}, y{};
};

TEST_F(LimitCurves, UpperOneLeavesAlongTheLineThroughTheOrigin) {
    draw_bezier(weights, upper_limit_control({500, 1000}, 3000, {4095, 4000}), {x, y});
    // At the middle node t is 1/2 and the weights are 1, 3, 3 and 1 eighths. The 2000 is where the
    // line from the origin through (500, 1000) reaches the height of 4000.
    EXPECT_THAT((words<3>{x[0], x[16], x[32]}), ElementsAre(500, (500 + 3 * 2000 + 3 * 3000 + 4095) / 8, 4095));
    EXPECT_THAT((words<3>{y[0], y[16], y[32]}), ElementsAre(1000, (1000 + 7 * 4000) / 8, 4000));

    // The second control point may not lie left of the first, so 100 becomes 2000.
    EXPECT_EQ(upper_limit_control({500, 1000}, 100, {4095, 4000}).p2.x, 2000);
    // The line would reach 4000 only at 20000, so the point stops at the curve's end, 3000.
    EXPECT_EQ(upper_limit_control({500, 100}, 100, {3000, 4000}).p1.x, 3000);
    // A start at height 0 has no slope to divide by.
    EXPECT_EQ(upper_limit_control({500, 0}, 100, {4095, 4000}).p1.x, 0);
}

TEST_F(LimitCurves, LowerOnesFollowTheLineToTheEnd) {
    // The slope is 2000 / 4000 = 1/2, taken up to 4095 and not to the curve's end at 3500.
    const bezier_control control = lower_limit_control({95, 1000}, 1095, 2095, {3500, 3000});
    EXPECT_THAT(control.p1, FieldsAre(1095, 1500));
    EXPECT_THAT(control.p2, FieldsAre(2095, 2000));
    draw_ramp({95, 1000}, {4095, 3000}, {x, y});
    // The last point lies a little beyond white but still on the line: 4016 across and 2008 up
    // from the start.
    EXPECT_THAT((words<4>{x[16], y[16], x[32], y[32]}), ElementsAre(2103, 2004, 4111, 3008));

    // A start at 4095 leaves no distance to divide by, and the line stays flat at its first
    // height.
    EXPECT_EQ(lower_limit_control({4095, 1000}, 4095, 4095, {4095, 3000}).p2.y, 1000);
    draw_ramp({4095, 1000}, {4095, 3000}, {x, y});
    EXPECT_THAT(y, testing::Each(1000));
}

class BlockRemap : public testing::Test {
  protected:
    // The identity, remapped, at 512, 1024, ..., 3072 and at white.
    words<7> remapped(int32_t lower, int32_t upper) {
        static constexpr words<7> global_x = {0, 512, 1024, 1536, 2048, 3072, 4095};
        static constexpr words<7> global_y = {0, 1024, 1792, 2304, 2816, 3584, 4095};
        static constexpr words<2> ends = {0, 4095};
        // Two equal points make each limit constant over the whole range, so an expected value
        // shows directly which limit it came from.
        const words<2> upper_y = {upper, upper};
        const words<2> lower_y = {lower, lower};
        curve = ltm_x_axis_33;
        const remap_guides guides = {4, 1024, 4000, {global_x, global_y}, {ends, upper_y}, {ends, lower_y}};
        // The value at the reference point is returned, and the node just below it keeps its 384.
        EXPECT_EQ(remap_above_reference(param, bounds, guides, ltm_x_axis_33, curve), 512);
        EXPECT_EQ(curve[3], 384);
        return {curve[4], curve[8], curve[12], curve[16], curve[20], curve[24], curve[32]};
    }

    alg2_in_param param{};
    // Apart from tail, each bound lies exactly on one of the nodes that remapped() returns, so
    // targets can be read without interpolation.
    block_bounds bounds = {
        .ref_pt = 512, .tail = 0, .tail_3x3 = 1024, .gma = 2048, .clip = 2560, .mean_3x3 = 1536, .top = 3072};
    words<curve_nodes> curve = ltm_x_axis_33;
};

TEST_F(BlockRemap, TargetsComeFromTheGlobalCurveOrFromTheLimits) {
    // 1024 is a weight of one, so the targets are the global curve's own values. At 2560 the 3200
    // is half way between 2816 and 3584.
    param.anchor_blend_b = param.anchor_blend_e = param.anchor_blend_c = 1024;
    EXPECT_THAT(remapped(0, 0), ElementsAre(1024, 1792, 2304, 2816, 3200, 3584, 4094));

    param.anchor_blend_b = param.anchor_blend_e = param.anchor_blend_c = 0;
    param.hb_blend = 512;
    // The 2250 is half way between the limits, and the 3250 between its neighbours 3000 and 3500.
    EXPECT_THAT(remapped(1500, 3000), ElementsAre(1500, 1500, 2250, 3000, 3250, 3500, 4094));
    param.h_limit_en = 1;
    // The upper limit now holds the clip level as well, so 3250 becomes 3000.
    EXPECT_THAT(remapped(1500, 3000), ElementsAre(1500, 1500, 2250, 3000, 3000, 3500, 4094));
}

TEST_F(BlockRemap, EqualTargetsArePulledApart) {
    param.anchor_blend_b = param.anchor_blend_e = 1024;
    // Four targets meet at 1700 and are set one apart, downwards from the last, which keeps the
    // curve rising. The node at 2560 lies between 1699 and 1700 and is rounded down.
    EXPECT_THAT(remapped(0, 1700), ElementsAre(1024, 1697, 1698, 1699, 1699, 1700, 4094));
}

TEST_F(BlockRemap, ReferenceBinIsNeverTheFirst) {
    const test::log_capture capture;
    // The first node at or above the level: 129 lies between 128 and 256. Levels beyond the axis
    // get the last node, and a result of 0 becomes 1, so that there is a node before it.
    EXPECT_EQ(find_ref_bin(test::verbose_log(), ltm_x_axis_33, 129), 2U);
    EXPECT_EQ(find_ref_bin(test::verbose_log(), ltm_x_axis_33, 5000), 32U);
    EXPECT_EQ(find_ref_bin(test::verbose_log(), ltm_x_axis_33, -1), 1U);
    EXPECT_THAT(capture.lines(), ElementsAre("[lcl_glb_ref][1][2][3][4] warning ref_pt_next_bin_idx is 0, remapped to "
                                             "1 for stability reason\n"));
}

TEST_F(BlockRemap, HighPartIsStretchedUpToItsTarget) {
    struct {
        int32_t ref_pt, clip, target;
        words<5> at_512_1536_2048_3072_white;
    } const cases[] = {
        {1024, 2048, 3072, {512, 2048, 3072, 3583, 4093}},
        {1024, 2048, 2048, {512, 1536, 2048, 3072, 4095}},  // already there
        {0, 0, 3071, {3199, 3455, 3583, 3839, 4094}},       // no segment ends at the clip level
        {5000, 2048, 4095, {512, 1536, 2048, 3072, 4095}},  // the reference point is off the axis
    };
    for (const auto& c : cases) {
        curve = ltm_x_axis_33;
        bounds.ref_pt = c.ref_pt;
        bounds.clip = c.clip;
        // On the identity the curve's value at the reference point is the point itself, at most
        // 4095. In the first case 1024 to 2048 is stretched to 1024 to 3072, so 1536 lands on
        // 2048, and the rest is squeezed into what is left below white.
        stretch_high_part(bounds, std::min(c.ref_pt, 4095), c.target, ltm_x_axis_33, curve);
        EXPECT_EQ((words<5>{curve[4], curve[12], curve[16], curve[24], curve[32]}), c.at_512_1536_2048_3072_white);
    }
}

TEST_F(BlockRemap, ClipTargetRisesFromTheGlobalCurveToWhite) {
    const curve_view identity = {ltm_x_axis_33, ltm_x_axis_33};
    EXPECT_EQ(get_clip_target(param, bounds, identity, 4608), 4095);
    param.new_lct_clip_en = 1;
    // The reference point is 512, so (2560 - 512) / (4608 - 512) = 1/2 of the 1535 left up to
    // white is added.
    EXPECT_EQ(get_clip_target(param, bounds, identity, 4608), 2560 + 768);
    EXPECT_EQ(get_clip_target(param, bounds, identity, 2560), 4095);
    bounds.ref_pt = 2560;
    // Both distances are 0 here, and the global curve's value is kept.
    EXPECT_EQ(get_clip_target(param, bounds, identity, 2560), 2560);
}

}  // namespace
}  // namespace quelmar
