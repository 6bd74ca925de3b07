/*
 * Checks the stage that moves block curves and the clipping threshold from frame to frame. The
 * history lives in the fixture's state and held records, so the outcome of a run depends on the
 * runs before it. Tests change the inputs, then either smooth with run or settle at once with
 * jump, and read the result record. Expected values follow from a speed of 50, which covers half
 * of the remaining distance in a frame.
 */
#include "algorithm/alg2/temporal_smooth.h"

#include <gmock/gmock.h>

#include <memory>

#include "support/curves.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using test::ramp;
using testing::Each;
using testing::ElementsAre;

// Two rows of three blocks, whose new curves are made by hand.
struct TemporalSmooth : testing::Test {
    std::unique_ptr<alg2_input_set> in = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    alg2_tpf_state state{};
    alg2_tpf_output_area held{};
    // Refers into the output record, so it has to be declared after it.
    alg2_tpf_result& result = out->tpf;
    log_context context{};
    case_info frame{};

    TemporalSmooth() {
        in->ltms.blk_y_num = 2;
        in->ltms.blk_x_num = 3;
        in->ltms.curve_bin_num = in->param.curve_bin_num = in->param.glb_curve_pt_num = curve_nodes;
        in->ltms.glb_clipping_thd = 16384;
        in->ae.app_hdr_ratio = 1000;
        in->ae.cwr = 100;
        in->ae.cwv = 200;
        in->ae.pline_index_f = 5000;
        in->param.tpf_base_speed = 50;
        out->spf.spf_grid.blocks.fill(ramp(100));
        // Starts the history once for each test; later runs build on it.
        quelmar_init_temporal_smooth(state, held, result);
    }

    void run() {
        quelmar_calc_temporal_smooth(context, state, held, stage_in_of(*in, *out), result, frame);
        // Numbers the frames 0, 1, 2 and so on, which the ring's slots and request numbers depend
        // on.
        ++context.req_num;
    }
    // Takes the new curves without smoothing, then clears the flag so that the next run smooths
    // again.
    void jump() {
        frame.force_do_more = 1;
        run();
        frame.force_do_more = 0;
    }
    const blk_curve& last_block() const { return result.tpf_ltms_grid.at(1, 2); }
};

TEST_F(TemporalSmooth, StartsFromTheIdentityWithoutHistory) {
    // Block (8, 11) lies outside the 2 x 3 blocks in use, which shows that the history is prepared
    // beyond the current block count.
    EXPECT_EQ(state.tpf_ltms_grid.at(8, 11), ramp(128, 0, 4095));
    EXPECT_EQ(held.tpf_cur_curves.at(8, 11), ramp(128, 0, 4095));
    EXPECT_THAT(held.histories.tpf_blk_stat_e, Each(-1));
    EXPECT_THAT(state.tpf_pipe_gain, ElementsAre(0, 4, 8, 12, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 112, 128, 144,
                                                 160, 176, 192, 208, 224, 240, 256));
    EXPECT_EQ(state.tpf_pipe_level, ltm_pipe_x_axis_24);
}

TEST_F(TemporalSmooth, ThresholdRisesAtOnceAndFallsSlowlyWhileTheCurvesAlwaysTakeTime) {
    out->ltm_gain.ltm_gain_lnr = 4001;
    run();
    EXPECT_EQ(result.tpf_clip_th, 16384);
    EXPECT_EQ(result.tpf_blk_grid.at(1, 2), ramp(100));
    EXPECT_EQ(last_block()[32], 3647);  // half way from 4095 to 3200
    EXPECT_EQ(held.tpf_ltm_gain, 2001);
    EXPECT_EQ(state.cwr_cwv_diff, 1000);
    EXPECT_NEAR(held.tpf_uniform_axis[16], 3566, 1);  // a linear level again: 16384 / 2^2.2

    // After the first frame 447 levels are left at the last node. Halving brings that below 1
    // within nine frames, so twenty leave a margin.
    for (int i = 0; i < 20; ++i) run();
    EXPECT_THAT(nodes_of(last_block()), testing::ElementsAreArray(nodes_of(out->spf.spf_grid.at(1, 2))));

    in->ltms.glb_clipping_thd = 8192;
    run();
    // The threshold covers only part of the way down, so the new curves, made for 8192, are
    // resampled to an axis that ends at 12193. They end at 32 x (8192 / 12193)^(1/2.2) = 26.7 and
    // stay at 3200 from there. Node 20 reads the new curve at 20 x 32 / 26.7 = 23.96, hence 2396.
    EXPECT_EQ(result.tpf_clip_th, 12193);
    EXPECT_EQ(result.tpf_blk_grid.at(1, 2)[27], 3200);  // the new curves end at node 26.7
    EXPECT_NEAR(result.tpf_blk_grid.at(1, 2)[20], 2396, 1);
}

TEST_F(TemporalSmooth, ExposureChangeMovesTheThresholdAtOnce) {
    // Index 7000 against 5000 is two stops, a factor of 1/4, and the requested offset of -1000
    // accounts for one of them. The ramp fades the factor towards 1: from -200 to 100, level 0 is
    // two thirds along, so 65536 x (1 - 2/3 x 3/4) = 32768. Equal ends must not divide by zero.
    const struct {
        const char* name;
        int32_t ev_comp_en, nle_lo, nle_hi, expected;
    } cases[] = {
        {"two stops down", 0, 0, 0, 16384}, {"one of them asked for", 1, 0, 0, 32768},
        {"faded out", 0, 0, 100, 65536},    {"a third faded out", 0, -200, 100, 32768},
        {"no ramp", 0, 100, 100, 65536},
    };
    // At speed 0 smoothing contributes nothing, so a moved threshold is due to the exposure change
    // alone.
    in->param.tpf_base_speed = 0;
    for (const auto& c : cases) {
        in->ltms.glb_clipping_thd = 65536;
        in->ae.pline_index_f = 5000;
        in->ae.ae_ev_offset = 0;
        // Settles on 65536 again, since the case before has left its own threshold in the history.
        jump();
        in->param.tpf_ev_comp_en = c.ev_comp_en;
        in->param.tpf_nle_lo = c.nle_lo;
        in->param.tpf_nle_hi = c.nle_hi;
        in->ltms.glb_clipping_thd = 4095;
        in->ae.pline_index_f = 7000;
        in->ae.ae_ev_offset = -1000;
        run();
        EXPECT_EQ(result.tpf_clip_th, c.expected) << c.name;
        // Node 16 of the held ramp is still 16 x 100: only the threshold has moved.
        EXPECT_EQ(last_block()[16], 1600) << c.name;
    }
}

TEST_F(TemporalSmooth, LowerThresholdStretchesTheHeldCurvesUnlessTheFrameKeepsItsState) {
    out->spf.spf_grid.blocks.fill(ramp(128, 0, 4095));
    in->ltms.lct_3x3_scaled.fill(1000);
    jump();
    // Both runs below must start from the same history, and the first of them overwrites it.
    const auto held_before = std::make_unique<alg2_tpf_output_area>(held);
    in->ltms.glb_clipping_thd = 4096;
    in->ltms.lct_3x3_scaled.fill(2000);
    in->ae.pline_index_f = 5001;
    run();
    EXPECT_GT(last_block()[32], 4050);
    EXPECT_EQ(held.histories.tpf_blk_stat_d[5], 2000);

    held = *held_before;
    // With hqc_en the frame neither stretches the held curves nor stores its statistics and
    // exposure index, so a later frame still compares with the earlier one.
    frame.hqc_en = 1;
    run();
    EXPECT_LT(last_block()[32], 3800);
    EXPECT_EQ(held.histories.tpf_blk_stat_d[5], 1000);
    EXPECT_EQ(held.pre_pline_idx_f, 5000);
}

TEST_F(TemporalSmooth, TargetIsWhereTheNewCurvesEnd) {
    const struct {
        int32_t bins, glb_only, gbr, expected;
    } cases[] = {
        {33, 0, 0, 16384},  {33, 1, 0, 3567},  // (2048 / 4095)^2.2
        {65, 1, 0, 8705},                      // (3072 / 4095)^2.2
        {33, 0, 512, 8705}, {65, 0, 1024, 8705},
    };
    // The global curve's last node is 32 or 64, depending on the point count, so both ends are set
    // here. The block curves end at 4095. A gbr of 512 is half of 1024 and lands between the two
    // ends: (4095 + 2048) / 2 is about 3072, which gives 8705 again.
    out->glb_curve.glb_curve_x[32] = 2048;
    out->glb_curve.glb_curve_x[64] = 3072;
    in->ltms.bin_axis.fill(4095);
    for (const auto& c : cases) {
        in->ltms.curve_bin_num = in->param.curve_bin_num = in->param.glb_curve_pt_num = c.bins;
        frame.is_glb_only = c.glb_only;
        in->param.gbr = c.gbr;
        run();
        EXPECT_EQ(state.tpf_gct, c.expected) << &c - cases;
    }
}

TEST_F(TemporalSmooth, JointCurveIsOfTheZoomWindowOrTheGtmTable) {
    out->spf.spf_grid.at(1, 2) = ramp(40);
    // The window lies inside block (1, 2), but it counts only once isz_sync_flag is set.
    in->isp.isz_info.app = {0, 0, 3000, 4095, 4095, 3000, 4095, 4095, {}};
    jump();
    // All six blocks weigh the same here: (5 x 100 + 40) / 6 = 90 a node.
    EXPECT_EQ(held.tpf_joint_curve_out, ramp(90));
    in->isp.isz_sync_flag = 1;
    jump();
    EXPECT_EQ(held.tpf_joint_curve_out, ramp(40));
    // 640 is the curve's middle, and the threshold is 1.878 times white in the gamma domain.
    EXPECT_NEAR(result.lxa[9], 3846, 1);
    EXPECT_THAT(std::span(result.lxa).subspan(pipe_points), Each(0));

    in->param.glb_compand_mode = 1;
    // The table is the line y = 2x + 5, so a result tells at which x it was read: 127 for node 1,
    // 4095 for node 32, and 0 for the node after the 33 in use.
    for (int i = 0; i < gtm_points; ++i) {
        in->ltms.gtm_x_165[i] = 32 * i;
        out->glb_curve.gtm_table_165[i] = 64 * i + 5;
    }
    run();
    const blk_curve& joint = state.tpf_joint_curve;
    EXPECT_THAT((words<3>{joint[1], joint[32], joint[33]}), ElementsAre(2 * 127 + 5, 2 * 4095 + 5, 5));
}

// The curves reach 2560 at node 25.56, between the input levels 6008 and 6248. 6142 x 4096 / 4095 is 6143.49988, which
// single precision would round up.
TEST_F(TemporalSmooth, PipeLevelsAreScaledInDoublePrecision) {
    out->spf.spf_grid.blocks.fill(ramp(100, 4));
    jump();
    EXPECT_EQ(result.lxa[17], 6143);
}

TEST_F(TemporalSmooth, RingKeepsTheLastSixResults) {
    run();
    EXPECT_THAT(result.ring_req, ElementsAre(0, -2, -2, -2, -2, -2));
    for (int i = 0; i < 6; ++i) run();
    // Request 6 wraps round to slot 0 and replaces request 0. The -2 seen above marks slots that
    // have not been filled.
    EXPECT_THAT(result.ring_req, ElementsAre(6, 1, 2, 3, 4, 5));
    EXPECT_EQ(result.ring_grid[0], result.tpf_ltms_grid);
    EXPECT_THAT(result.ring_clip_th, Each(16384));

    // An index outside the ring has to be brought back into range before it selects a slot.
    held.tpf_req_ring_idx = -9;
    run();
    EXPECT_THAT(held.tpf_req_ring_idx, testing::AllOf(testing::Ge(0), testing::Lt(result_ring_size)));
}

TEST_F(TemporalSmooth, LogTellsTheFramesStory) {
    test::log_capture log;
    context = test::verbose_log();
    // Provokes the error line about the AE result, the first one expected.
    in->ae.cwr = 0;
    in->param.wglb = 2;
    jump();
    // The joint curve's figures belong together: six blocks of weight 2095 sum to 12570, and node
    // 1 at level 100 makes 1257000 before the division.
    for (const char* line : {
             "[evd_processing][1][2][3][4] error: AE result - cwr\n",
             "] before evc_gain:1.00, pre_pline_idx_f:-1\n",
             "] after   32 ltm_global_clipping_thd_result:4095, evc_gain:1.00, evc_gct:4095\n",
             "] after pred_gct:16384 > evc_gct:4095 speed:100\n",
             "] after one_shot speed:100\n",
             "[cal_joint_global_curve_from_local][1][2][3][4] [1][2] weight 2095 lcl_apl 0 after dc result y 0 100 200",
             "] weight sum 12570 after joint glb 64 0 1257000 ",
             "[get_ltm_x_axis][1][2][3][4] after ltm_x_axis_fbase 4096.00\n",
             "[quelmar_calc_temporal_smooth][1][2][3][4] 141 after ltm_max_lct:16384\n",
         })
        EXPECT_TRUE(log.has(line)) << line;

    // The zoom window is still all zero, so no block has weight and the zero sum must be reported.
    in->param.rvevp = in->isp.isz_sync_flag = 1;
    run();
    EXPECT_TRUE(log.has("] after 4095 ltm_global_clipping_thd_result:16384, evc_gain:1.00, evc_gct:16384\n"));
    EXPECT_TRUE(log.has("] after pred_gct:16384 evc_gct:16384 speed:50\n"));
    EXPECT_THAT(log.lines_with("tpf weight_sum"), ElementsAre(testing::EndsWith("] tpf weight_sum 0!")));
}

}  // namespace
}  // namespace quelmar
