/*
 * Checks the spatial smoothing stage through its entry function. The fixture holds the inputs, the
 * outputs, the kept state and the working grid, so a test edits a parameter, runs again and sees
 * what carries over from the run before.
 */
#include "algorithm/alg2/spatial_filter.h"

#include <gmock/gmock.h>

#include "support/environment.h"
#include "support/plain_blocks.h"

namespace quelmar {
namespace {

// A box filter over 3 x 3 black curves, of which the last is far above white.
class SpatialFilter : public testing::Test {
  protected:
    SpatialFilter() {
        test::make_plain_blocks(in.param, in.ltms, {3, 3});
        in.param.nvram_size = 3;
        in.param.spf_uniform_ratio = 1024;
        test::fill_block(out.lcl_curve.lcl_mtr_cdf, 8, 9000);
    }
    // The state keeps the distance maps from one run to the next, so they are released once, at
    // the end.
    ~SpatialFilter() override { free_distance_maps(state); }

    void run(const log_context& log = {}) {
        quelmar_calc_spatial_smooth(log, state, grid, stage_in_of(in, out), out.spf);
    }

    alg2_input_set in{};
    alg2_output_set out{};
    alg2_spf_state state{};
    blk_curve_grid grid{};
};

TEST_F(SpatialFilter, SwitchedOffOnlyTheGridIsLimited) {
    const test::log_capture capture;
    run(test::verbose_log());
    EXPECT_EQ(out.spf.spf_lcl_curve, out.lcl_curve.lcl_mtr_cdf);
    EXPECT_EQ(out.spf.spf_grid.at(2, 2)[5], 4095);
    EXPECT_THAT(capture.lines().at(1),
                testing::MatchesRegex(R"(\[get_tone_curve_result.* \[2\]\[2\] after tone_curve_result( 4095){33} 0)"
                                      "\n"));
}

TEST_F(SpatialFilter, SmoothsIntoBothGridsAndKeepsWeightsOnlyForDumps) {
    in.param.spf_en = 1;
    run();
    // Nine equal weights spread the one bright block: 9000 / 9 = 1000, even in the opposite
    // corner.
    EXPECT_EQ(grid.at(0, 0)[5], 1000);
    EXPECT_TRUE(out.spf.spf_grid == grid && out.spf.spf_grid_copy == grid);
    EXPECT_EQ(state.blk_kernel_wt[80], 0);

    log_context dumping{};
    dumping.debug.pzq_thdnum = 1;
    run(dumping);
    EXPECT_EQ(state.blk_kernel_wt[80], 2500);

    // Without columns the run must leave the earlier result standing.
    in.ltms.blk_x_num = 0;
    run();
    EXPECT_EQ(out.spf.spf_grid.at(0, 0)[5], 1000);
}

}  // namespace
}  // namespace quelmar
