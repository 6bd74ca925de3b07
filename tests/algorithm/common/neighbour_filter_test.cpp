/*
 * Checks the filter that smooths block curves over their neighbours, from the choice of kernel
 * size to the repacking into the output grid. Most cases build a small grid, then call `run`,
 * which measures the distances between blocks and smooths with them. Two inputs are used: a slope,
 * whose box mean equals the level at the kernel's centre and so reveals where the kernel lay, and
 * a 3 x 3 grid with an odd middle block, whose weights can be worked out by hand.
 */
#include "algorithm/common/neighbour_filter.h"

#include <gmock/gmock.h>

#include "support/environment.h"
#include "support/plain_blocks.h"

namespace quelmar {
namespace {

using test::fill_block;
using testing::Each;
using testing::ElementsAre;

TEST(KernelSize, FitsTheGrid) {
    struct {
        int32_t asked;
        grid_size grid;
        int32_t size;
    } const cases[] = {{5, {9, 12}, 5}, {9, {9, 12}, 7},  {4, {9, 12}, 4}, {7, {4, 12}, 3},
                       {5, {9, 1}, 1},  {-6, {9, 12}, 1}, {5, {0, 12}, -1}};
    const test::log_capture capture;
    // The bound is the shorter side of the grid, less one if that is even: 4 gives 3, and 0 gives
    // -1. Sizes stop at 7 and do not fall below 1 unless the bound does. An even request is kept.
    for (const auto& c : cases) EXPECT_EQ(choose_kernel_size(test::verbose_log(), c.asked, c.grid), c.size);
    EXPECT_EQ(capture.lines().at(3),
              "[get_spf_kernel_size][1][2][3][4]  spf_kernel_szie 3 min_blk_size 4 size_bound 3 nvram_size 7 "
              "define_size 7\n");
}

class NeighbourFilter : public testing::Test {
  protected:
    void run(int32_t kernel_size) {
        const filter_job job = {param, ltms, curves, kernel_size, ltms.fov_blk};
        // Must come first: it fills the maps and tables from which the smoothing reads its
        // weights.
        measure_neighbours(job, maps, tables);
        smooth_block_curves(job, maps, tables, smoothed, {.weight = &weights});
    }

    // A box filter over flat curves at 100 x column + row.
    void make_slope(grid_size grid) {
        test::make_plain_blocks(param, ltms, grid);
        param.spf_uniform_ratio = 1024;
        for (const block b : blocks_of(grid)) fill_block(curves, b.index, 100 * b.col + b.row);
    }

    // 3 x 3 blocks with flat curves. The middle one is 100 levels higher, and a tenth of its pixels lie elsewhere.
    void make_odd_middle(int32_t pixels, int32_t level, int bins) {
        // `pixels` has to be a multiple of ten, or the middle block's two bins would not add up to
        // its total.
        test::make_plain_blocks(param, ltms, {3, 3}, bins);
        ltms.lct_hist = {};
        ltms.lct_total.fill(pixels);
        for (int index = 0; index < 9; ++index) {
            ltms.lct_hist.block(index, bins)[10] = index == 4 ? pixels / 10 * 9 : pixels;
            fill_block(curves, index, index == 4 ? level + 100 : level, bins);
        }
        ltms.lct_hist.block(4, bins).back() = pixels / 10;
        param.spf_hist_diff_en = param.spf_curve_diff_en = 1;
        param.spf_hist_diff_th = 233;
        param.spf_curve_diff_th = 201;
        param.spf_dist_th = 7;  // 50, 43 and 36 for the block, its sides and its corners
    }

    // Looks at one node, which is enough because the curves read through it are flat.
    int32_t level_at(int row, int col) const { return smoothed.block(row * ltms.blk_x_num + col, curve_nodes)[7]; }
    // A size of 3 has nine weights per block, so those of block 4 start at 36: its upper left
    // corner, the side above it, and at 40 the block itself.
    words<3> middle_corner_side_self() const { return {weights[36], weights[37], weights[40]}; }

    alg2_in_param param{};
    alg2_in_ltms ltms{};
    packed_blocks curves{}, smoothed{};
    distance_maps maps{};
    filter_tables tables{};
    kernel_table weights{};
};

TEST_F(NeighbourFilter, KernelIsPushedInsideTheGrid) {
    make_slope({5, 7});
    run(3);
    // An inner block is the mean of its surroundings, its own 302. At the corners the kernel is
    // shifted, not cut, so block (0, 0) gets the level of (1, 1), which is 101, and (4, 6) that of
    // (3, 5).
    EXPECT_THAT((words<3>{level_at(2, 3), level_at(0, 0), level_at(4, 6)}), ElementsAre(302, 101, 503));
    run(1);
    EXPECT_EQ(smoothed, curves);
    // The tables are still those of the run with size 3, so these marks must have been reset, not
    // just left alone.
    EXPECT_THAT(tables.dist_map_done[0], Each(0));
}

TEST_F(NeighbourFilter, EvenSizeCoversOneMoreAndWeighsItsOutermostBlocks) {
    make_slope({5, 5});
    param.spf_uniform_ratio = 0;  // every weight is 1, but the block's own
    run(4);
    // Size 4 covers 5 x 5 blocks, whose levels add up to 25 x 202. The block's own weight of 50
    // adds to the divisor alone, because its level is 0.
    EXPECT_EQ(level_at(0, 0), 25 * 202 / (24 + 50));
}

TEST_F(NeighbourFilter, BlocksInViewTakeNoNeighbourFromOutside) {
    make_slope({3, 5});
    ltms.fov_blk = {2, 4, 0, 2};
    run(3);
    // Column 1 lies outside the view and is dropped, so columns 2 and 3 average to 251. Block (1,
    // 1) is itself outside and still uses all of columns 0 to 2.
    EXPECT_EQ(level_at(1, 2), 251);
    EXPECT_EQ(level_at(1, 1), 101);
    EXPECT_THAT(std::span(weights).subspan(7 * 9, 3), ElementsAre(0, 2500, 2500));
}

// Large counts and levels leave the 16-bit code.
TEST_F(NeighbourFilter, WeightsFollowBothDistancesAtEveryMagnitude) {
    for (const int32_t pixels : {100, 16380, 2'000'000}) {
        for (const int32_t level : {1000, 16283, 40000}) {
            make_odd_middle(pixels, level, curve_nodes);
            run(3);
            // A tenth of the pixels on a scale of 1024. The distance must not depend on the pixel
            // count.
            EXPECT_EQ(maps.hist_diff_map[4][0], 102);   // a term of 33
            EXPECT_EQ(maps.curve_diff_map[0][4], 100);  // a term of 25
            // The two distance terms are added, 33 + 25 = 58, and then multiplied by the term for
            // the position.
            EXPECT_THAT(middle_corner_side_self(), ElementsAre(58 * 36, 58 * 43, 50 * 50));
            // The weights add up to 4 x 58 x 36 + 4 x 58 x 43 + 2500 = 20828, so the middle keeps
            // 12 of its extra 100 levels.
            EXPECT_THAT(smoothed.block(4, curve_nodes), Each(level + 100 * 2500 / 20828));
        }
    }
}

TEST_F(NeighbourFilter, EachTuningWordChangesItsTerm) {
    struct {
        int32_t alg2_in_param::*word;
        int32_t value;
        // The switches differ: without the histogram term a 1 remains in its place, without the
        // curve term nothing does. A threshold of zero or less also differs, giving 1 for the
        // histogram but the full 50 for the curve.
        int32_t side_weight;
    } const cases[] = {
        {&alg2_in_param::spf_hist_diff_en, 0, (1 + 25) * 43},
        {&alg2_in_param::spf_curve_diff_en, 0, 33 * 43},
        {&alg2_in_param::spf_hist_diff_th, -5, (1 + 25) * 43},
        {&alg2_in_param::spf_hist_diff_th, 1033, (47 + 25) * 43},
        {&alg2_in_param::spf_curve_diff_th, 0, (33 + 50) * 43},
        {&alg2_in_param::spf_uniform_ratio, 512, (2500 + 58 * 43) / 2},
    };
    for (const auto& c : cases) {
        param = {};
        make_odd_middle(100, 1000, curve_nodes);
        param.*c.word = c.value;
        run(3);
        EXPECT_EQ(middle_corner_side_self()[1], c.side_weight) << c.value;
    }
}

TEST_F(NeighbourFilter, SixtyFiveBinsAndABlendWithTheUnsmoothedCurves) {
    make_odd_middle(100, 1000, max_bins);
    curves.block(4, max_bins).back() = 8100;  // a curve distance of 450
    param.spf_curve_diff_th = 901;
    param.spf_blend_ratio = 512;
    run(3);
    EXPECT_THAT(middle_corner_side_self(), ElementsAre((39 + 25) * 36, (39 + 25) * 43, 50 * 50));
    // The weights add up to 4 x 64 x 79 + 2500 = 22724, so the filter gives 1781, and a ratio of
    // 512 takes half of that and half of the unsmoothed 8100.
    EXPECT_EQ(smoothed.block(4, max_bins).back(), (1000 + 7100 * 2500 / 22724 + 8100) / 2);
}

TEST_F(NeighbourFilter, RepackTakesEvenlySpacedPointsWithinTheLevels) {
    test::make_plain_blocks(param, ltms, {2, 3}, max_bins);
    // Every second bin becomes a node: node 1 is bin 2, 140 - 26 = 114. Bin 0 is below black and
    // bin 64, at 4454, above white, so both ends are clamped.
    for (int i = 0; i < max_bins; ++i) curves.block(4, max_bins)[i] = 70 * i - 26;
    blk_curve_grid grid{};
    grid.at(1, 1).back() = grid.at(1, 3).front() = 77;
    repack_block_curves(ltms, curves, grid);
    const blk_curve& nodes = grid.at(1, 1);
    EXPECT_THAT((words<4>{nodes[0], nodes[1], nodes[32], nodes[33]}), ElementsAre(0, 114, 4095, 77));
    // Column 3 is outside the 2 x 3 grid, so its old content has to survive, like the spare word
    // above.
    EXPECT_EQ(grid.at(1, 3).front(), 77);
}

}  // namespace
}  // namespace quelmar
