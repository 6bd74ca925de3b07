/*
 * Checks how one smoothing step moves the held block curves and the clip threshold towards new
 * targets. The fixture initialises the state, then writes the targets and the copied inputs
 * straight into it, so that no other stage has to run first. A step reads that state together with
 * the live inputs and the frame's flags, writes the output record and leaves the result in the
 * state as the start of the next step. Repeated runs therefore depend on each other, and a test's
 * order of changes and runs matters.
 */
#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2_full/driver.h"
#include "support/curves.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using test::ramp;
using testing::ElementsAre;

// Two rows of three blocks, whose new curves are made by hand. The tests change the state's copy of the inputs.
struct FullSmoothing : testing::Test {
    std::unique_ptr<alg2_full_data> data = std::make_unique<alg2_full_data>();
    std::unique_ptr<alg2_input_set> live = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    // References into the state and the output record, so an assignment through them changes what
    // the next run reads.
    alg2_full_inputs& in = data->in;
    alg2_out_ltm& ltm = out->ltm;
    log_context context{};
    case_info frame{};

    FullSmoothing() {
        quelmar_alg2_full_init(context, data.get(), *out);
        in.ltms.blk_y_num = 2;
        in.ltms.blk_x_num = 3;
        // With as many bins as nodes, each bin lies on a node. The test with 65 bins changes this.
        in.ltms.curve_bin_num = in.param.curve_bin_num = in.param.glb_curve_pt_num = curve_nodes;
        in.ae.app_hdr_ratio = live->ae.app_hdr_ratio = 1000;
        in.ae.cwr = in.ae.cwv = 100;
        // Half of the remaining distance per run: the last node goes from 4095 to 3647 on its way
        // to 3200.
        in.param.tpf_base_speed = 50;
        // Four times 4096, which is the 4 in the expected pipe levels below.
        data->curves.tpf_gct = 16384;
        data->curves.tpf_ref_curves.blocks.fill(ramp(100));
    }

    void run() { quelmar_alg2_ltm_vhdr_smooth_33pts_remapping(context, *data, *live, ltm, frame); }
    // Takes the targets in one run whatever the speed. The flag is cleared again so that the runs
    // after it are smoothed.
    void jump() {
        frame.force_do_more = 1;
        run();
        frame.force_do_more = 0;
    }
    const blk_curve& last_block() const { return ltm.ltms_grid.at(1, 2); }
};

struct FullSmoothingDomain : FullSmoothing, testing::WithParamInterface<int32_t> {
    // Runs after the base constructor, so init cannot overwrite the parameter.
    FullSmoothingDomain() { in.param.gm_smth = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(LinearAndGamma, FullSmoothingDomain, testing::Values(0, 1));

TEST_P(FullSmoothingDomain, CurvesSettleAndTheAxesEndLinear) {
    run();
    EXPECT_EQ(ltm.clip_th, 16384);
    EXPECT_EQ(last_block()[32], 3647);  // half way from 4095 to 3200
    // The first gap at white is 895, so after 21 halvings far less than one level is left.
    for (int i = 0; i < 20; ++i) run();
    EXPECT_THAT(nodes_of(last_block()), testing::ElementsAreArray(nodes_of(data->curves.tpf_ref_curves.at(1, 2))));
    EXPECT_NEAR(data->smoothing.tpf_axis_evc[16], 3566, 1);     // 16384 / 2^2.2
    // 1536 is entry 13 of the default gain table, 96 out of 256, on a scale of 4096. The level is
    // the input at which the settled curve reaches it.
    EXPECT_NEAR(data->pipe_table.tpf_pipe_level[13], 3692, 1);  // 1536 / 3200 x 4096 x 4^(1/2.2)

    data->curves.tpf_gct = 8192;
    run();
    EXPECT_EQ(ltm.clip_th, 12193);
    // The target is redrawn for the threshold in use, not for its own 8192: 2000 x (12193 /
    // 8192)^(1/2.2) = 2396.
    EXPECT_NEAR(ltm.blk_grid.at(1, 2)[20], 2396, 1);
}

TEST_P(FullSmoothingDomain, LowerThresholdStretchesOnlyCurvesWithAHistory) {
    data->curves.tpf_ref_curves.blocks.fill(ramp(128, 0, 4095));
    in.ltms.lct_gma.fill(1000);
    jump();
    // Block 0 now counts as new, while the last block keeps the history that the jump gave it.
    data->history.blocks.tpf_blk_stat_a[0] = no_history;
    data->curves.tpf_gct = 4096;
    in.ltms.lct_gma.fill(2000);
    frame.hqc_en = 1;
    run();
    EXPECT_GT(last_block()[32], 4050);
    EXPECT_LT(ltm.ltms_grid.at(0, 0)[32], 3800);
    // Entry 5 is the last block, 1 x 3 + 2. With hqc_en the run leaves the history alone, so the
    // 1000 of the jump is still there and not the 2000.
    EXPECT_EQ(data->history.blocks.tpf_blk_stat_c[5], 1000);
}

TEST_P(FullSmoothingDomain, StretchTakesADipNoLowerThanBlack) {
    in.ltms.lct_gma = {};  // the knee is at the first node
    jump();
    // Taken after the jump, because this is the curve the next run starts from. It falls from 1000
    // at the first node to 0 at the second.
    blk_curve& held = data->curves.tpf_cur_curves.at(1, 2);
    std::fill_n(held.begin(), 8, 0);
    held[0] = 1000;
    data->curves.tpf_gct = 4096;
    run();
    // A held value below 0 would pull the result under half of the target.
    EXPECT_EQ(last_block()[4], (ltm.blk_grid.at(1, 2)[4] + 1) / 2);  // half way from 0 to its target
}

TEST_P(FullSmoothingDomain, SixtyFiveBinsLieOnAndBetweenTheNodes) {
    in.ltms.curve_bin_num = max_bins;
    run();
    const per_bin& bins = data->smoothing.tpf_axis_bin;
    EXPECT_TRUE(std::ranges::is_sorted(bins));
    // Bin 32 is the middle one: half of 16384 when the bins stay evenly spaced, or 16384 / 2^2.2 =
    // 3565 when they are converted to linear levels.
    EXPECT_EQ(bins[32], GetParam() != 0 ? 8192 : 3565);
    EXPECT_EQ(bins[64], 16384);
}

TEST_F(FullSmoothing, ExposureChangeFadesWithTheScenesLevel) {
    // At speed 0 the new target of 4095 has no pull, so what moves the threshold is the change of
    // exposure alone.
    in.param.tpf_base_speed = 0;
    in.param.tpf_nle_lo = 100;
    in.param.tpf_nle_hi = 400;
    // The full change divides 65536 by 4. At 300 the weight is (300 - 100) / (400 - 100) = 2/3, so
    // the threshold is 65536 - 2/3 x 49152 = 32768.
    for (const auto& [nle, expected] : {std::pair{100, 65536}, {300, 32768}, {400, 16384}}) {
        data->curves.tpf_gct = 65536;
        jump();
        data->curves.tpf_gct = 4095;
        data->global.nle = nle;
        // The index keeps growing, so each round brings a new change of 2000 after its own jump.
        in.ae.pline_index_f += 2000;
        run();
        EXPECT_EQ(ltm.clip_th, expected) << nle;
    }
}

TEST_F(FullSmoothing, CustomCurveReplacesTheBlocksOnlyWhenGlobalOnly) {
    for (uint32_t i = 0; i < curve_nodes; ++i) {
        live->custom_glb.x[i] = 1024 * i;
        live->custom_glb.y[i] = ltm_x_axis_33[i];
    }
    in.ae.app_hdr_ratio = 4000;
    frame.custom_glb_en = 1;
    run();
    // Nothing moves here: threshold and blocks are still init's defaults and do not even start
    // towards ramp(100).
    EXPECT_EQ(ltm.clip_th, 4095);
    EXPECT_EQ(last_block(), ramp(128, 0, 4095));

    // Bends the curve's end, so that it can be told from the identity the blocks already hold.
    live->custom_glb.y[32] = 4000;
    frame.is_glb_only = 1;
    run();
    // The last x is 32 x 1024 = 32768, divided by the ratio of 4.
    EXPECT_EQ(ltm.clip_th, 8192);
    EXPECT_NEAR(last_block()[16], 2048, 1);  // straight in both domains
    EXPECT_EQ(last_block()[32], 4051);
    EXPECT_EQ(ltm.blk_grid.at(1, 2), last_block());
}

TEST_F(FullSmoothing, CentralCurveSetsThresholdBlocksAndPipeTable) {
    frame.is_glb_only = 1;
    data->curves.tpf_gct = 65536;
    for (const int points : {33, 65}) {
        SCOPED_TRACE(points);
        in.param.curve_bin_num = in.param.glb_curve_pt_num = points;
        for (int i = 0; i < points; ++i) {
            // With 65 points the steps are half as wide, so every second point falls on a node and
            // both rounds describe the same line.
            data->global.central_curve_x[i] = 2048 * i / (points - 1);
            data->global.central_curve_y[i] = 3200 * i / (points - 1);
        }
        run();
        EXPECT_EQ(ltm.clip_th, 14270);  // 65536 x (2048 / 4095)^2.2
        EXPECT_EQ(ltm.glb_gct_lnr, 14270);
        // With 33 points the last node repeats the 3100 of node 31.
        EXPECT_EQ(last_block(), ramp(100, 0, points == 33 ? 3100 : 3200));
        EXPECT_THAT(ltm.glb_curve_33, testing::ElementsAreArray(nodes_of(last_block())));
        EXPECT_NEAR(data->pipe_table.tpf_pipe_level[13], 3468, 2);  // 1536 / 3200 x 4096 x (14270 / 4095)^(1/2.2)
    }
}

TEST_F(FullSmoothing, ClipLevelsAndLinearMode) {
    in.pipe.curve_x_start = 10;
    in.pipe.curve_x_end = 9000;
    live->ae.app_hdr_ratio = 1500;
    run();
    // The upper level is the threshold times the live ratio, 16384 x 1.5 = 24576.
    EXPECT_THAT((words<3>{ltm.clip_lb, ltm.clip_hb, ltm.clip_max}), ElementsAre(10, 24576, 16777215));

    live->param.ct_by_curve_en = frame.ltm_linear_mode = 1;
    run();
    // The curve's end of 9000 now sets both upper levels, and the identity appears at once instead
    // of half way.
    EXPECT_THAT((words<3>{ltm.clip_th, ltm.clip_hb, ltm.clip_max}), ElementsAre(4095, 9000, 9000));
    EXPECT_THAT(nodes_of(last_block()), testing::ElementsAreArray(ltm_x_axis_33));
}

TEST_F(FullSmoothing, LogEndsWithTheSummaryAndTheInputCheck) {
    test::log_capture log;
    context = test::verbose_log();
    context.stt_mag_num = 9;
    // Reported as an error and then replaced by 1, which is what the two later lines print.
    in.ae.cwr = 0;
    in.ae.cwv = 4;
    live->param.param_id = 77;
    // The first and the last value of the key in the input check, so a shifted list would show.
    live->param.db_key.action = 5;
    live->param.db_key.standard = 6;
    run();
    const std::string prefix = "[quelmar_alg2_ltm_vhdr_smooth_33pts_remapping][1][2][3][4] ";
    EXPECT_THAT(
        log.lines(),
        ElementsAre(
            prefix + "error: AE result - cwr\n",
            prefix +
                "cid 0 req 4 ltm_precheck/so:3018,6 para:0,0,0 pass:0 date 0 ltm_db_size 0 curvekit_db_size 0 "
                "dbsize_check_pass 0 db_param_id 77 lcl_bin 33 spf_s 0 ltm_blk 2 3 gct 16384 gctr 16384 ltmso_ct 4096 "
                "evg 1.000000 f 0 cwr 1 cwv 4 aao_hdrr 1000 aeif_hdrr 1000 delta_ev 2000 xs 100 s 50 face_tpf_dis: 0 "
                "face_tpf_s: 0 $Rev: 14678 $ cb_ver 14678 subsample 0 cache_en 0 ltms_gctr 4095 ltm_gctr 0 ltms_lcl 1 "
                "algo_thd_done 1 flash_lock 0 c2p 0 saeg 1024 2mc 0 rc 0 touch 0  df -1 amg 9 appev 0 ae_mau 0 0 gm 0 "
                "case 0 tone_mode 0 force_do_algo 0 cust_ae 0 wglb 0 d/a/b 0 0 0 gcr 0 rrc 0 gcs 0 gct_r_en 0 "
                "tpf_mode 0 hlc_protect_en 0 pred_HLC 4095 rvevp 0\n",
            prefix +
                "[0,0] InputDataCheck req 4 stt_mag_num 9 cwv 4 cwr 1 touch 0 face 0 fdy 0 lv 0 subsample 0 cache_en 0 "
                "ae_info_hdrr 1000 5/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/6 db_id 77 non_zsd_cap 0 hqc_en 0 ae_lock 0 "
                "ae_manual 0 se_exp_diff 1024 stat_ispg 1024 apply_ispg 1024 app_ev 0 ltm_gen v2, cust_en 0, , "
                "ct_sel: 0, gy: 0 0\n"));
}

}  // namespace
}  // namespace quelmar
