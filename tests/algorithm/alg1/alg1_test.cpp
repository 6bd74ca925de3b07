/*
 * Tests the stages of alg1 one at a time on a small artificial scene: the global curve, the
 * smoothing over time, the initial state and the next clipping threshold. The fixture owns the
 * inputs, the state that is kept between runs and the outputs. A test changes a few inputs, runs
 * one stage and compares the outputs with numbers that can be worked out by hand. Because the
 * state survives from run to run, the order of the runs within a test matters.
 */
#include "algorithm/alg1/alg1.h"

#include <gmock/gmock.h>

#include <bit>
#include <memory>
#include <numeric>

#include "support/older_log.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

// Holds one scene with its state and outputs. GoogleTest builds a new object for each test, so no
// state passes from one test to the next.
class Alg1 : public testing::Test {
  protected:
    // A quarter of the pixels each at the gamma levels 512, 1024, 2048 and 3072.
    Alg1() {
        alg1_in_ltms& ltms = in.ltms;
        ltms.curve_bin_num = 65;
        // The axis has a step of 64, and its last point is 4095 because 64 x 64 = 4096 would be
        // above white.
        for (int i = 0; i < 65; ++i) ltms.bin_axis_copy[i] = std::min(64 * i, 4095);
        // Bin 8 is level 8 x 64 = 512, and the others follow in the same way. The four bins of 500
        // add up to the 2000 that is stored as the last value of the cumulative histogram.
        for (const int bin : {8, 16, 32, 48}) ltms.lct_glb_hist[bin] = 500;
        std::partial_sum(ltms.lct_glb_hist.begin(), ltms.lct_glb_hist.end(), ltms.lct_glb_cdf.begin());
        ltms.lct_glb_cdf_last = 2000;
        ltms.glb_clipping_thd = 8190;
        set_white(1000);
        in.pipe.ltm_gain_lnr = 1024;
        in.param.tpf_point_num = 33;
    }

    void set_white(int32_t gamma_level) { in.ltms.glb_white_gma = in.ltms.glb_white_gma_q10 = gamma_level; }
    void run_global() { algorithm_global(log, data.global, in, out.global); }
    // Without a target of its own, a test moves towards the identity on the 65-point axis.
    void run_tpf(int32_t target_clip_th, curve_view target = {alg1_x_axis_65, alg1_x_axis_65}) {
        algorithm_tpf(log, data.tpf, in, target, target_clip_th, out.tpf);
    }

    test::log_capture captured;
    older_log log = test::verbose_older_log();
    std::unique_ptr<alg1_input_set> inputs = std::make_unique<alg1_input_set>();
    // Refers into the object above, so inputs must be declared first: members are initialised in
    // the order of their declaration.
    alg1_input_set& in = *inputs;
    alg1_data data{};
    alg1_output out{};
};

// The bell weighs the quarters 17, 64, 17 and 0. The dark means are then 668, 846, 905 and 1112, which blend to 977.
TEST_F(Alg1, ControlPointsFollowTheWeightedHistogramWithinWhite) {
    // A white of 1000 holds the first point at 500, half of white. A blend of 512 goes halfway to
    // the floor: with a high floor level (977 + 500) / 2 gives 738, and with level 0 the result is
    // 500 / 2 = 250.
    const struct {
        int32_t white, floor_level, floor_blend;
        anchor_triple expected;
    } cases[] = {
        {4095, 0, 0, {977, 4095, 4095}},
        {1000, 0, 0, {500, 1112, 4095}},
        {1000, 8190, 512, {738, 1112, 4095}},
        {1000, 0, 512, {250, 1112, 4095}},
    };
    for (const auto& c : cases) {
        set_white(c.white);
        in.param.g1_floor_level = c.floor_level;
        in.param.g1_floor_blend = c.floor_blend;
        run_global();
        EXPECT_EQ(data.global.g, c.expected);
    }
}

// The expected 2777 is the straight line between the two samples: 2742 + 73 x 26 / 54. With white
// at 4095 there is nothing to lift, and the curve equals its axis.
TEST_F(Alg1, GlobalCurveLiftsTheShadowsOnlyWhenTheThresholdIsAboveWhite) {
    run_global();
    // Level 1088 lies between the samples (1062, 2742) and (1116, 2815).
    EXPECT_EQ(out.global.y[17], 2777);
    EXPECT_EQ(out.global.y[0], 0);
    EXPECT_EQ(out.global.y[64], 4095);
    EXPECT_TRUE(captured.has("G1/G2/G3 = 500/1112/4095, G1_Y/G2_Y/G3_Y = 80/466/8190\n"));

    set_white(4095);
    run_global();
    EXPECT_EQ(out.global.y, in.ltms.bin_axis_copy);
}

TEST_F(Alg1, LinearModeKeepsTheCurveAndScalesItsAxis) {
    run_global();
    // A copy, because the next run writes to the same output.
    const per_bin curve = out.global.y;
    in.ae.linear_mode = {1, 1};
    in.ltms.glb_clipping_thd = 4095;
    set_white(4095);
    run_global();
    EXPECT_EQ(out.global.y, curve);
    EXPECT_EQ(out.global.x[16], 1403);  // 1024 x 2^(1/2.2)
    // The axis is stretched by 2^(1/2.2) = 1.370, since the threshold falls from 8190 to 4095. The
    // points 500 and 1112 become 685 and 1523, and 4095 stays at the top. The threshold and the
    // white that are reported below are still those of the first run.
    EXPECT_THAT(data.global.g, ElementsAre(685, 1523, 4095));
    EXPECT_EQ(out.global.gct, 8190);
    EXPECT_EQ(out.global.white_gma, 1000);
}

TEST_F(Alg1, ThresholdMovesAtItsSpeedInStepsThatTheHardwareHolds) {
    const struct {
        // Speed 0 holds the old threshold and speed 100 goes straight to the target. The last two
        // cases show the limits, 4095 and 2^24 - 1.
        int32_t speed, target, expected;
    } cases[] = {
        {0, 8192, 4096}, {50, 8192, 6096}, {100, 8192, 8192}, {100, 10, 4095}, {100, INT32_MAX, 16777215},
    };
    for (const auto& c : cases) {
        // Each case starts again from 4096, so that it does not depend on how far the one before
        // it moved.
        data.tpf.clip_th = 4096;
        in.param.gct_speed = c.speed;
        run_tpf(c.target);
        EXPECT_EQ(out.tpf.clip_th, c.expected) << c.speed << " " << c.target;
    }
}

// The state starts at zero, so a speed of 25 gives a quarter of the target. The gain goes from 0
// to 1024 / 4 = 256, and the point at 2048 becomes 512.
TEST_F(Alg1, CurveFadesInFromZeroAndReadsTheTargetAtItsOwnPositions) {
    in.param.gct_speed = 100;
    in.param.curve_speed = 25;
    run_tpf(4096);
    EXPECT_EQ(out.tpf.x[32], 4096);
    EXPECT_EQ(out.tpf.y[16], 512);
    EXPECT_EQ(out.tpf.y[32], 1024);
    EXPECT_TRUE(captured.has(" s 25 xs 100 pre_cae_gain_lnr 0 cae_gain_lnr 1024 smth_cae_gain_lnr 256\n"));
}

TEST_F(Alg1, WithSixtyFivePointsOnBothSidesTheTargetIsTakenPointForPoint) {
    in.param.gct_speed = in.param.curve_speed = 100;
    in.param.tpf_point_num = 65;
    run_tpf(4096);
    EXPECT_EQ(out.tpf.y[32], 2047);  // the target's point 32, not its value at 2048
}

// The threshold stays at 4096 because gct_speed is not set, while the target is made for 16384.
// The last point of the curve therefore lies at a quarter of the target's range.
TEST_F(Alg1, TargetIsMovedOntoTheSmoothedThreshold) {
    data.tpf.clip_th = 4096;
    in.param.curve_speed = 100;
    run_tpf(16384);
    EXPECT_NEAR(out.tpf.y[32], 2180, 3);  // 4095 x (1/4)^(1/2.2)
}

TEST_F(Alg1, HeldCurveIsLimitedByTheCaeGain) {
    const auto limited_middle = [&](int32_t clip_th) {
        // Replaces the whole state, so the second call does not see the curve of the first. With
        // curve_speed not set the curve of 4095 is held, and only the limit can lower it.
        data.tpf = {.clip_th = clip_th, .target_clip_th = 0, .cae_gain = 1024, .curve = {}};
        data.tpf.curve.fill(4095);
        run_tpf(clip_th);
        return out.tpf.y[16];
    };
    EXPECT_EQ(limited_middle(4096), 2048);
    EXPECT_EQ(limited_middle(16777215), 4095);  // level x gain needs more than 32 bits
}

TEST_F(Alg1, InitGivesTheWholeIdentityWhateverTheBinCount) {
    in.param.curve_bin_num = 33;
    in.param.gct_speed = in.param.curve_speed = 100;
    init_algorithm_alg1(log, data, in, out);
    EXPECT_NEAR(out.tpf.y[16], 2048, 1);
    EXPECT_EQ(out.tpf.y[32], 4095);
    EXPECT_THAT((std::bit_cast<words<5>>(out.ltms)), ElementsAre(257, 0, 4095, 4095, 16777215));
}

TEST_F(Alg1, NextThresholdFollowsTheBrightestPixels) {
    // Ten of the 1000 pixels are in bin 128, which is level 128 x 256 = 32768. The steps below
    // share one state and keep the switches of the steps before them, so their order matters.
    in.ltms.glb_hist[10] = 990;
    in.ltms.glb_hist[128] = 10;
    in.ltms.bin_interval = 256;
    in.param.ct_perc = 10;
    in.ae.app_hdr_ratio = 4000;
    in.ae.stat_apply_ev_gain = 2048;
    const auto next_threshold = [&] {
        algorithm_ltms(log, data.ltms, in, out.ltms);
        return out.ltms.hw_ct;
    };

    in.param.gct_from_dma = 1;
    EXPECT_EQ(next_threshold(), 4096);
    EXPECT_EQ(data.ltms.pred_ct, 4095);
    in.param.gct_from_dma = 0;
    EXPECT_EQ(next_threshold(), 32768);
    in.param.pred_gct_en = 1;
    // The exposure gain of 2048 / 1024 doubles 32768.
    EXPECT_EQ(next_threshold(), 65536);
    in.param.pred_gct_gain = 1 << 25;  // 2^31 does not wrap to the darkest threshold
    EXPECT_EQ(next_threshold(), 1 << 24);
    // 65536 x 256 / 1024 = 16384.
    in.param.pred_gct_gain = 256;
    EXPECT_EQ(next_threshold(), 16384);

    in.ltms.null_stats = 1;
    in.ltms.glb_hist = {};
    EXPECT_EQ(next_threshold(), 16384);
    // The highlight mode takes its own value, whatever the earlier settings gave.
    in.isp.hlc_mode = 1;
    in.isp.hlc_val = 8192;
    EXPECT_EQ(next_threshold(), 8192);
    EXPECT_THAT((std::bit_cast<words<5>>(out.ltms)), ElementsAre(1028, 0, 8192, 4095, 8192));
}

}  // namespace
}  // namespace quelmar
