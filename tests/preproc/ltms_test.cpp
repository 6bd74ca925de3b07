/*
 * Checks how block histograms and clipping thresholds are prepared in `inputs.ltms`, and tests two
 * of the helpers directly. Fixture tests fill the raw statistics, call `preprocess()` and follow
 * the numbers through reduction, smoothing, cumulative curves and neighbourhood sums. Thresholds
 * also depend on the exposure gain and HDR ratio of the same frame, so several tests change
 * exposure rows to move them. Tuning words set in a test stay on for its later steps. The helper
 * tests compare against a brute-force sum and exact 64-bit arithmetic.
 */
#include <gmock/gmock.h>

#include <bit>

#include "support/environment.h"
#include "support/preprocessed.h"
#include "utility/gamma.h"
#include "utility/histogram.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

// Empty statistics of 12 x 9 blocks, measured with a threshold of 32768 at an HDR ratio of 8000.
class StatisticsItem : public testing::Test, public test::preprocessed {
  protected:
    // The measured threshold is 2^(`cabsb` + 10) / `cab`, here 2^24 / 512 = 32768.
    StatisticsItem() {
        raw.blk_x_num = 12;
        raw.blk_y_num = 9;
        camera->ltms = {.cab = 512, .cabsb = 14, .bi = 129};
    }

    // First and last column, then first and last row, with both ends included.
    words<4> fov() const { return std::bit_cast<words<4>>(ltms.fov_blk); }

    test::tuning_guard tuning;
    test::log_capture capture;
    quelmar_raw_stat& raw = camera->raw_stat;
    const alg2_in_ltms& ltms = inputs.ltms;
};

TEST_F(StatisticsItem, TheMeasuredThresholdIsBoundedThenScaled) {
    // This divisor doubles the threshold, after it has been held between 4095 and 16777215. For
    // example 2^14 / 3 = 5461 gives 10922, a base of 0 gives the lower bound, and 2^40 gives the
    // upper one.
    camera->pipe_info.divisor = 8192;
    for (const auto& [base, shift, threshold] :
         {words<3>{1024, 12, 4096}, {3, 4, 5461}, {0, 12, 4095}, {1, 30, 16777215}}) {
        camera->ltms = {base, shift, 1};
        preprocess();
        EXPECT_EQ(ltms.ltmso_ct, 2 * threshold);
    }
}

TEST_F(StatisticsItem, TheGlobalThresholdFollowsTheExposureWithinTheTuningsBounds) {
    camera->app_exp.rows[6].exposure_ns *= 4;
    preprocess();
    // The exposure gain of 4 raises the measured threshold and the HDR ratio of 8.0 divides it,
    // giving 16384. White at 4095 is then a quarter of the threshold, which is where the 1/4 below
    // comes from.
    EXPECT_EQ(ltms.glb_clipping_thd, 32768 * 4 / 8);
    EXPECT_EQ(ltms.gct_ratio_q10, 128);
    EXPECT_EQ(ltms.glb_ct_ratio_q10, 512);
    EXPECT_NEAR(ltms.glb_white_gma, 2181, 1);  // 4095 x (1/4)^(1/2.2)

    camera->common.ae = 500;  // taken out twice
    preprocess();
    // Half a stop taken out twice halves 16384; the tolerance allows for rounding in each factor.
    EXPECT_NEAR(ltms.glb_clipping_thd, 8192, 4);
    camera->common.ae = 0;

    tuning.set(937 + 9, 5000);  // ct_hb_gain, at the camera's light value
    preprocess();
    // 5000 means 5.0 times white, and 20475 wins over the 16384 that follows from the exposure.
    // With the next word set, the same 5.0 multiplies 16384 instead of 4095.
    EXPECT_EQ(ltms.glb_clipping_thd, 5 * 4095);
    tuning.set(1355, 1);  // plbfe
    preprocess();
    EXPECT_EQ(ltms.glb_clipping_thd, 5 * 16384);
    tuning.set(1387, 1);  // gct_hb_en, with all knots below the HDR ratio
    tuning.set(1419, 40000);
    preprocess();
    EXPECT_EQ(ltms.glb_clipping_thd, 40000 * 4096 / 16384);
    tuning.set(1373, 1);  // ct_by_curve_en
    preprocess();
    EXPECT_EQ(ltms.glb_clipping_thd, 4095);
    EXPECT_EQ(ltms.gct_ratio_q10, 1024);
}

TEST_F(StatisticsItem, AnOverflowedExposureGainGivesTheLeastThreshold) {
    camera->stt_exp.rows[6].exposure_ns = 1;
    // 3050000 x 1024 is above INT32_MAX but below 2^32, so in 32 bits the gain turns negative.
    camera->app_exp.rows[6].exposure_ns = 3'050'000;
    preprocess();
    // Without a negative gain the check below would prove nothing about overflow.
    ASSERT_LT(inputs.ae.stat_apply_ev_gain_adj, 0);
    EXPECT_EQ(ltms.glb_clipping_thd, 4095);
}

TEST_F(StatisticsItem, ASlaveRescalesTheMastersThreshold) {
    frame.case_tag = case_sync_master;
    frame.sync_mode = QUELMAR_SYNC_MASTER;
    // The master's frame must run first, since the slave takes its threshold from what that frame
    // stored. It was made at a ratio of 8.0, so at 2.0 the slave gets 32768 / 4.
    preprocess();
    frame.case_tag = case_slave_master_stats;
    frame.sync_mode = QUELMAR_SYNC_SLAVE_MASTER_STATS;
    camera->app_calc.hdr_ratio = 2000;
    preprocess();
    EXPECT_EQ(ltms.ltmso_ct, 8192);
}

TEST_F(StatisticsItem, HistogramsAreReducedPackedAndSmoothed) {
    raw.blk_x_num = 3;
    // Raw blocks are stored 12 to a row whatever the count, so this is row 1, column 1, which
    // becomes block 4 once packed 3 to a row. Counts are divided by 32, dropping the 31.
    raw.blk_hist_a[12 + 1][0] = 32 * 1000 + 31;
    raw.blk_hist_a[2][32] = 32 * 500;
    raw.blk_hist_a[2][33] = 32 * 500;  // beyond 33 bins
    preprocess();
    const auto five_from = [](std::span<const int32_t> values, size_t first) {
        return std::vector(values.begin() + first, values.begin() + first + 5);
    };
    // Smoothing spreads a bin with weights of 3, 2 and 1 fifths by distance, so 1000 becomes 600,
    // 400 and 200. What would fall outside the bins is lost, which leaves a total of 1200.
    EXPECT_THAT(five_from(ltms.lct_hist.block(4, 33), 0), ElementsAre(600, 400, 200, 0, 0));
    EXPECT_THAT(five_from(ltms.lct_hist.block(2, 33), 28), ElementsAre(0, 0, 100, 200, 300));
    // 4095 x 600 / 1200 and 4095 x 1000 / 1200, rounded down.
    EXPECT_THAT(five_from(ltms.lct_cdf.block(4, 33), 0), ElementsAre(2047, 3412, 4095, 4095, 4095));
    // The global curve adds up the counts before smoothing: 1000 from bin 0 and 500 from bin 32.
    EXPECT_THAT(five_from(ltms.lct_glb_cdf, 28), ElementsAre(1000, 1000, 1000, 1000, 1500));
    EXPECT_EQ(ltms.lct_glb_cdf_last, 1500);
    EXPECT_EQ(ltms.lct_mean[4], (400 * 128 + 200 * 256) / 1200);
    EXPECT_EQ(ltms.lct_tail_mean[4], 0);  // the darker half
    EXPECT_EQ(ltms.lct_gma[4], 256);
    // Summing 3 x 3 blocks twice counts a block once for each neighbour it shares with block 4:
    // nine for itself, four for block 2 on its diagonal.
    EXPECT_EQ(ltms.lct_3x3_total[4], 9 * 1200 + 4 * 600);  // by the paths of two steps from each
    // The axis goes in steps of 8 up to 384 and in steps of 32 from there.
    EXPECT_THAT(five_from(ltms.gtm_x_165, 46), ElementsAre(368, 376, 384, 416, 448));
}

TEST_F(StatisticsItem, With65BinsTheAxisStillEndsAtWhite) {
    tuning.set(1137, 0);
    tuning.set(1075, 1);  // which makes glb_curve_pt_num 1024
    preprocess();
    EXPECT_EQ(ltms.bin_axis[63], 4032);
    // The last of 65 points would be 64 x 64 = 4096, so it is held to 4095.
    EXPECT_EQ(ltms.bin_axis_copy[64], 4095);
    EXPECT_EQ(inputs.param.glb_curve_pt_num, 1024);
    EXPECT_EQ(glb_curve_points(inputs.param), 65);
}

TEST_F(StatisticsItem, WithoutTuningTheHistogramsAreLeftAlone) {
    standin::set_no_tuning();
    next_frame();
    EXPECT_EQ(ltms.curve_bin_num, 0);
    EXPECT_THAT(ltms.bin_axis, testing::Each(0));
    EXPECT_EQ(ltms.lct_glb_total, 0);
    EXPECT_GE(ltms.glb_clipping_thd, 4095);
}

TEST_F(StatisticsItem, MissingDataKeepsTheLast) {
    raw.glb_hist[3] = raw.hist_y[2][3] = 9;
    // Index 2 is valid and loads the 9; 4 and -1 are logged and must not replace it.
    for (const int8_t index : {2, 4, -1}) {
        raw.hist_y_idx = index;
        preprocess();
        EXPECT_EQ(ltms.hist_y[3], 9);
    }
    EXPECT_EQ(capture.lines_with("invalid aaho_data->hist_y_idx").size(), 2U);

    camera->stat.raw_data = nullptr;
    camera->common.bx = 5;
    preprocess();
    EXPECT_EQ(ltms.glb_hist[3], 9);
    // Without raw statistics the block count comes from the common settings.
    EXPECT_EQ(ltms.blk_x_num, 5);
}

TEST_F(StatisticsItem, TheFovWindowCoversTheCropAndStaysOnTheGrid) {
    quelmar_common& common = camera->common;  // blocks of 336 x 336
    common.x = 1008, common.w = 2015;
    common.y = -700, common.h = 9000;
    preprocess();
    // 1008 / 336 is column 3, and the right edge at 3023 still lies in column 8. Rows are cut to
    // the grid's 0 to 8.
    EXPECT_THAT(fov(), ElementsAre(3, 8, 0, 8));

    raw.blk_x_num = 0;
    raw.blk_y_num = -4;
    preprocess();
    // Counts below 1 give way to a grid of 10 x 8, which the window covers whole.
    EXPECT_THAT(fov(), ElementsAre(0, 9, 0, 7));
    EXPECT_EQ(ltms.grid().count(), 80);
}

TEST_F(StatisticsItem, ABrighterExposureCapsTheBlocksClippingValues) {
    raw.blk_hist_a[0][30] = raw.blk_hist_a[107][2] = 32000;
    camera->tsf_info.table = nullptr;  // all shading gains 1024
    camera->app_exp.rows[6].exposure_ns *= 2;
    tuning.set(1124, 1);
    preprocess();
    // White is capped at 1048 / 1024 x 32760 / 2, which is beyond its 4095: only the scale changes.
    EXPECT_EQ(ltms.lct_gma[0], gamma_encode_by_lut(4095, 32768));

    tuning.set(922, 128);  // lct_cap_ratio: 131 / 1024 x 32760 = 4190 when applied
    preprocess();
    // The doubled exposure halves the cap of 4190 to 2095, now below white. Block 107 has only
    // dark counts and stays under the cap.
    EXPECT_EQ(ltms.lct_gma[0], gamma_encode_by_lut(2095, 32768));
    EXPECT_EQ(ltms.lct_3x3_gma[0], ltms.lct_gma[0]);
    EXPECT_EQ(ltms.lct_gma[107], gamma_encode_by_lut(gamma_lut.decode[512], 32768));
}

TEST(Neighbourhoods, BlocksInsideTheWindowSumOnlyNeighboursInsideIt) {
    constexpr int bins = 2;
    packed_blocks source{};
    packed_blocks sums{};
    // Squares make the values uneven, so a wrong set of neighbours is unlikely to give the right
    // sum.
    for (int i = 0; i < max_blocks * bins; ++i) source.values[i] = i * i + 1;

    const std::pair<grid_size, block_window> cases[] = {
        {{9, 12}, {0, 11, 0, 8}}, {{9, 12}, {3, 8, 2, 8}}, {{4, 5}, {2, 2, 1, 2}}, {{1, 1}, {0, 0, 0, 0}}};
    for (const auto& [grid, fov] : cases) {
        quelmar_ltms_blk_acc_3x3(bins, source, sums, grid, fov);
        for (const block b : blocks_of(grid)) {
            int32_t expected = 0;
            for (const block other : blocks_of(grid)) {
                const bool near = std::abs(other.row - b.row) <= 1 && std::abs(other.col - b.col) <= 1;
                // A block outside the window takes all its neighbours in the grid; one inside
                // takes only those that are inside too.
                const bool allowed = !fov.contains(b.row, b.col) || fov.contains(other.row, other.col);
                if (near && allowed) expected += source.block(other.index, bins)[1];
            }
            ASSERT_EQ(sums.block(b.index, bins)[1], expected) << b.row << ' ' << b.col;
        }
    }
}

TEST(BlockSummary, CumulativeCurvesAreExactAtEveryWholeLevel) {
    const words<3> axis{};
    // The largest totals bring 4095 x count far beyond 32 bits, and small ones make the curve jump
    // many levels at once.
    for (const int32_t total : {1, 49, 4095, 3 * 4095, 524'416 * 4095, INT32_MAX}) {
        for (int64_t level = 1; level <= 4095; ++level) {
            // One count short of the level, and the count that reaches it.
            const auto reaching = int32_t((level * total + 4094) / 4095);
            // With a total of 12285 and level 2, `reaching` is 6: five counts give level 1 and the
            // sixth gives level 2. An error of one in a rounded division would show here.
            const words<3> hist = {reaching - 1, 1, total - reaching};
            words<3> cdf{};
            int32_t mean = 0;
            int32_t sum = 0;
            // Both halves of the pair get the same input and write to the same output, so they
            // must agree.
            cal_hist_cdf_pair(hist, hist, axis, {cdf, mean, sum}, {cdf, mean, sum});
            ASSERT_EQ(cdf[0], int64_t{4095} * (reaching - 1) / total);
            ASSERT_EQ(cdf[1], int64_t{4095} * reaching / total);
        }
    }
}

}  // namespace
}  // namespace quelmar
