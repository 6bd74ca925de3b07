// The joint curve, and the pipe table that is read from it.
#include "algorithm/common/joint_curve.h"

#include <gmock/gmock.h>

#include <memory>

#include "algorithm/common/pipe_table.h"
#include "support/curves.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using test::flat;
using test::ramp;

// A column of two blocks, at 1000 and 2001.
struct JointCurve : testing::Test {
    std::unique_ptr<alg2_in_ltms> ltms = std::make_unique<alg2_in_ltms>();
    blk_curve_grid curves{};
    blk_curve uniform{}, unused{}, segments{};
    per_bin bin{};
    joint_window window = all_blocks({2, 1});
    // Starts with a wrong level, so that a node left unwritten shows up in the comparisons.
    blk_curve joint = flat(77);

    JointCurve() {
        ltms->blk_y_num = 2;
        ltms->blk_x_num = 1;
        ltms->curve_bin_num = curve_nodes;
        curves.at(0, 0) = flat(1000);
        curves.at(1, 0) = flat(2001);
    }

    // The bins reach `bins_end` of the way to the last node.
    uint64_t average(int32_t wglb, histogram_rules rules = {}, float bins_end = 1) {
        // Four members are bound to the one `unused` curve and overwrite one another there. The
        // order of the members matters, as most have the same type and a swap would still compile.
        const smoothing_axes axes = {uniform, unused, unused, bin, unused, unused, segments};
        set_gamma_axes(axes, 4095 * 32, bins_end, bins_end, ltms->curve_bin_num);
        // Has to follow `set_gamma_axes`, since the segments are looked up on the axes that it
        // writes.
        locate_all_nodes(axes, ltms->curve_bin_num);
        std::array<uint64_t, curve_nodes + 1> sums;
        // The work arrays hold 77 on entry, which would spoil the averages if the routine did not
        // clear them first.
        sums.fill(77);
        blk_curve weight_sums = flat(77);
        return average_block_curves({curves, axes, *ltms, window, wglb, 2000, rules}, {joint, sums, weight_sums});
    }
};

TEST_F(JointCurve, PlainMeanIsOfTheWindow) {
    average(0);
    // 3001 / 2 is 1500.5, and the half is rounded up.
    EXPECT_EQ(joint, flat(1501));
    window.row_start = 1;
    average(3);
    EXPECT_EQ(joint, flat(2001));
}

TEST_F(JointCurve, EachBlockIsWeighedByItsOwnMean) {
    ltms->lct_mean = {2095, 5095};
    // A block weighs 4095 less the distance of its mean from the target 2000: 4095 - 95 = 4000 and
    // 4095 - 3095 = 1000. The function returns the sum of these weights.
    EXPECT_EQ(average(weigh_by_block_mean), 4000U + 1000U);
    // Black is pinned to 0 although both blocks hold more there. The next node is the true mean,
    // (4 x 1000 + 2001) / 5 = 1200.
    EXPECT_EQ(joint[0], 0);
    EXPECT_EQ(joint[1], 1200);
    // The distance here is the full 4095, but a weight does not drop below 1.
    EXPECT_EQ(block_weight(2000, 6095), 1);
}

TEST_F(JointCurve, EachNodeIsWeighedByThePixelsThereAndTheResultRises) {
    for (const int bins : {33, 65}) {
        ltms->curve_bin_num = bins;
        ltms->blk_hist_a.at(1, 0) = {};
        // Bin 20 of 33 and bin 40 of 65 both lie at node 20, so the two rounds must give the same
        // curve.
        ltms->blk_hist_a.at(1, 0)[20 * (bins - 1) / 32] = 80;
        average(weigh_by_histogram);
        // Where no pixels lie, both blocks weigh 1 and the mean stays at 1501, yet each node must
        // exceed the one before: node 19 is 1501 + 18. At node 20 the 80 pixels weigh 9 against 1,
        // which gives (1000 + 9 x 2001) / 10 = 1901.
        EXPECT_THAT((words<5>{joint[0], joint[1], joint[19], joint[20], joint[21]}),
                    testing::ElementsAre(0, 1501, 1519, 1901, 1902))
            << bins;
    }
}

TEST_F(JointCurve, RulesDecideTheWeightsBeyondTheHistogram) {
    ltms->blk_hist_a.at(0, 0)[32] = 80;
    curves.at(0, 0) = curves.at(1, 0) = {};
    curves.at(1, 0)[24] = 1000;
    curves.at(1, 0).back() = 4000;
    // The bins end half way, at node 16, so node 24 lies past them. Without the first rule it
    // keeps the weight of the last bin, 9 to 1, and 1000 becomes 100. The spare word is then one
    // above its predecessor: 100 + 9 steps = 109.
    average(weigh_by_histogram, {.reads_past_last_bin = false, .weighs_spare_word = false}, 0.5F);
    EXPECT_EQ(joint[24], 100);
    EXPECT_EQ(joint.back(), 109);
    // With both rules the blocks weigh the same at node 24 and in the spare word, so 1000 and 4000
    // are halved.
    average(weigh_by_histogram, {.reads_past_last_bin = true, .weighs_spare_word = true}, 0.5F);
    EXPECT_EQ(joint[24], 500);
    EXPECT_EQ(joint.back(), 2000);
}

TEST_F(JointCurve, EmptyWindowAddsNothing) {
    // Rows 2 to 1 and columns 1 to 0 hold no block, so the sum of the weights is 0 and must not be
    // used as a divisor.
    window = {2, 1, 1, 0};
    average(0);
    EXPECT_EQ(joint, blk_curve{});
    EXPECT_EQ(average(weigh_by_block_mean), 0U);
    EXPECT_EQ(joint, blk_curve{});
    average(weigh_by_histogram);
    // The rising rule still applies to an all-zero result, so the spare word, index 33, ends at
    // 33.
    EXPECT_EQ(joint.back(), 33);
}

TEST(JointWindow, HasEveryBlockTouchedAndStaysInTheGrid) {
    const auto bounds = [](int32_t start, int32_t end, int32_t extent) {
        quelmar_fov_window fov{};
        fov.x_start = fov.y_start = start;
        fov.x_end = fov.y_end = end;
        fov.width = fov.height = extent;
        const joint_window window = blocks_under(fov, {9, 12});
        return words<4>{window.row_start, window.row_end, window.col_start, window.col_end};
    };
    // Starts are rounded down and ends up, so partly covered blocks count: rows 1024 / 455 to 3000
    // / 455 give 2 to 7, with the end excluded.
    EXPECT_EQ(bounds(1024, 3000, 4095), (words<4>{2, 7, 3, 9}));  // blocks of 341 x 455
    // Rounding 4095 / 341 up would give 13 columns, so the end is cut to the grid.
    EXPECT_EQ(bounds(0, 4095, 4095), (words<4>{0, 9, 0, 12}));    // 12 x 341 is 4092
    // An extent of 0 would make the block size 0; the window is empty instead.
    EXPECT_EQ(bounds(1024, 3000, 0), (words<4>{}));
}

// A straight curve that is white at the threshold inverts to the fixed levels, times the range that it compresses.
TEST(PipeTable, InvertsTheJointCurve) {
    blk_curve straight{}, linear_axis{};
    std::ranges::copy(ltm_x_axis_33, straight.begin());
    // The linear counterpart of the straight axis: evenly spaced once the power of 2.2 is undone,
    // and ending at 10^6.
    for (int i = 0; i < curve_nodes; ++i) linear_axis[i] = int32_t(1e6 * std::pow(i / 32.0, 2.2));
    const struct {
        blk_curve axis;
        axis_domain domain;
        int32_t clip_th, hdr_ratio;
        double factor;
    } cases[] = {
        {straight, axis_domain::gamma, 4095, 1000, 1},
        {straight, axis_domain::gamma, 4095, 4595, 2},  // 2^2.2
        {ramp(588), axis_domain::gamma, 18816, 1000, 2},
        {linear_axis, axis_domain::linear, 1, 1000, std::pow(1e6 / 4095, 1 / 2.2)},
    };
    for (const auto& c : cases) {
        words<pipe_points> gain, level;
        gen_ltm_pipe_24pts_table(straight, c.axis, c.domain, c.clip_th, c.hdr_ratio, precision::float32,
                                 {gain, 4096, level});
        for (int i = 0; i < pipe_points; ++i) {
            const double expected = c.factor * ltm_pipe_x_axis_24[i];
            // One level of rounding in the curve is stretched by the factor, so the tolerance
            // grows with it. In the linear row the factor comes from the end of the axis, and the
            // `clip_th` of 1 plays no part in it.
            EXPECT_NEAR(level[i], expected, 1 + c.factor) << &c - cases << " " << i;
            EXPECT_NEAR(gain[i], expected / 16, 1) << &c - cases << " " << i;
        }
    }
}

}  // namespace
}  // namespace quelmar
