/*
 * Tests the global tone curve in all its forms: the straight start with a knee, the slope
 * variants, the contrast blend, and the manual, custom and companding modes. A stage holds a gain
 * and a reference point, and its run gives back a view of the resulting curve. Most checks look up
 * a level on that view and compare it with a line or a formula. The view points into the stage's
 * result, so a later run of the same stage changes what it shows.
 */
#include "algorithm/alg2/glb_curve.h"

#include "algorithm/alg2/gain_curve.h"
#include "stage_fixture.h"

namespace quelmar {
namespace {

using test::gamma_of;

// A gain of 2 up to x = 500.
struct stage : test::stage_records {
    // Both values are the same gain: 2048 / 1024 is 2 in the gamma domain, and 1024 x 2^2.2 = 4705
    // in the linear one. A test that changes one of them should keep this relation in mind.
    stage() {
        out.cae_curve.central_gct = 4095;
        gain.ltm_gain_gma = 2048;
        gain.ltm_gain_lnr = 4705;
        gain.ref_point = gain.compand_point = 500;
    }

    alg2_ltm_gain_result& gain = out.ltm_gain;
    alg2_glb_curve_result& result = out.glb_curve;
    alg2_glb_curve_state state{};
    case_info frame{};

    curve_view run() {
        get_global_tone_curve(log, state, view, result, frame);
        // The arrays have room for the largest bin count, so the view is cut to the points that
        // are in use.
        return curve_view{result.glb_curve_x, result.glb_curve_y}.first(glb_curve_points(in.param));
    }
};

void expect_identity(curve_view curve, int tolerance) {
    for (size_t i = 0; i < curve.size(); ++i) EXPECT_NEAR(curve.y[i], curve.x[i], tolerance) << i;
    // Without this a curve that follows the identity but stops short of white would pass.
    EXPECT_GE(curve.x.back(), 4095);
}

// Up to 500 the curve is a line with slope 2, which ends at (500, 1000). From there a quadratic
// Bezier curve leads to white, with the control point (2047, 4095) where the line would reach
// white. The weights at t = 16/31 are 15 x 15 = 225, 2 x 15 x 16 = 480 and 16 x 16 = 256, over 31
// x 31 = 961.
TEST(GlbCurve, StraightToTheCompandPointThenAKnee) {
    const test::log_capture capture;
    stage s;
    s.log = test::verbose_log();
    const curve_view curve = s.run();
    EXPECT_EQ(lookup(curve, 250), 500);
    EXPECT_EQ(s.result.ref_point_rgct, 500);
    EXPECT_EQ(s.state.ref_point_y, 1000);
    EXPECT_EQ(s.state.ltm_gain_precheck, 1);
    // Point 17 is at t = 16/31.
    EXPECT_EQ(curve.x[17], (225 * 500 + 480 * 2047 + 256 * 4095) / 961);
    EXPECT_EQ(curve.y[17], (225 * 1000 + 480 * 4095 + 256 * 4095) / 961);
    EXPECT_TRUE(capture.has("[gen_ltm_glb_curve][1][2][3][4] anchor_x:0/500/2047/4095/0\n"));
    EXPECT_TRUE(capture.has("[gen_ltm_glb_curve][1][2][3][4] glb_ltm_curve: 0 1000 "));
}

TEST(GlbCurve, FourthAnchorOnlyWhenItIsSwitchedOnInAnchorMode) {
    const auto curve_y = [](int32_t glb_curve_4p_en, int32_t ctrl_enable) {
        stage s;
        s.in.param.glb_curve_4p_en = glb_curve_4p_en;
        s.in.pipe.ctrl_enable = ctrl_enable;
        s.run();
        return s.result.glb_curve_y;
    };
    const per_bin three_anchors = curve_y(0, QUELMAR_CAE_ANCHORS);
    EXPECT_GT(curve_y(1, QUELMAR_CAE_ANCHORS)[17], three_anchors[17]);
    // The fourth anchor needs both the value 1 and the anchor mode, so these two calls must give
    // the plain curve.
    EXPECT_EQ(curve_y(1, QUELMAR_CAE_CURVE), three_anchors);
    EXPECT_EQ(curve_y(2, QUELMAR_CAE_ANCHORS), three_anchors);
}

TEST(GlbCurve, NewSlopeStartsEarlierAndStillMeetsTheReferencePoint) {
    stage s;
    s.in.param.newlnr_slope_en = 1;
    // The knee starts at 40 percent of the reference height, 1000 x 40 / 100 = 400. It gets there
    // before x = 200, so the line is steeper than the gain of 2.
    s.gain.compand_ratio = 40;
    const curve_view curve = s.run();
    EXPECT_EQ(curve.y[1], 400);
    EXPECT_LT(curve.x[1], 200);
    EXPECT_NEAR(lookup(curve, 500), 1000, 2);

    EXPECT_LT(cal_se_max_slope_unit(500, 2048, 40).corner.x, 2047);
    // The last argument limits the slope to the gain itself, so the start is back at 200 and the
    // corner at 2047.
    const knee_anchors bounded = cal_se_max_slope(500, 2048, 40, 2048);
    EXPECT_EQ(bounded.corner.x, 2047);
    EXPECT_EQ(bounded.start.x, 200);

    const knee_anchors already_white = cal_se_max_slope_unit(2047, 2048, 60);
    EXPECT_EQ(already_white.corner.x, 1);
    EXPECT_EQ(already_white.start.x, 1);
    // The reference height is 2 x 2047 = 4094, and 60 percent of it is 2456. The positions stop at
    // 1 and do not reach 0.
    EXPECT_EQ(already_white.start.y, 2456);
}

TEST(GlbCurve, IsCarriedOverToTheAxisOfTheStatistics) {
    stage s;
    s.out.cae_curve.central_gct = 16380;
    curve_view curve = s.run();
    EXPECT_NEAR(curve.x.back(), gamma_of(16380), 1);
    EXPECT_NEAR(s.result.ref_point_rgct, 500 * gamma_of(16380) / 4095, 1);
    // The gain is 100, which takes level 40.95 to white.
    s.gain.ltm_gain_lnr = 102400;  // the reference point stops where this gain reaches white
    s.run();
    EXPECT_NEAR(s.result.ref_point_rgct, gamma_of(40.95), 1);

    // The statistics now reach four times as far as the curve. A position on their axis stands for
    // a level 4^(1/2.2) = 1.88 times higher on the curve's own axis, so node 18 at 2304 is already
    // past white.
    s.in.ltms.glb_clipping_thd = 4 * 16380;
    curve = s.run();
    EXPECT_THAT(curve.x, testing::ElementsAreArray(ltm_x_axis_33));
    EXPECT_NEAR(curve.y[1], 2 * 128 * gamma_of(16380) / 4095, 2);
    EXPECT_EQ(curve.y[18], 4095);
}

TEST(GlbCurve, FullContrastFollowsTheHistogramFromTheReferencePoint) {
    stage s;
    s.in.param.glb_contrast_rat = s.in.param.gcs = 1024;
    s.in.param.compand_point_en = 1;
    s.gain.compand_point = 512;
    const curve_view curve = s.run();
    EXPECT_NEAR(lookup(curve, 256), 512, 1);
    // An even histogram adds no shape, so the rest is a straight line from (512, 1024) to white.
    EXPECT_NEAR(lookup(curve, (512 + 4095) / 2), (1024 + 4095) / 2, 3);  // the histogram is even
}

TEST(GlbCurve, ManualGainIsAClippedLineOrWithoutASlopeTheIdentity) {
    stage s;
    s.in.param.manual_gain_en = 1;
    const curve_view curve = s.run();
    EXPECT_EQ(curve.x[22], 2048);
    EXPECT_EQ(curve.x[27], 3071);
    EXPECT_EQ(curve.y[11], 2048);
    EXPECT_EQ(curve.y[22], 4095);

    s.gain.ltm_gain_gma = 0;
    expect_identity(s.run(), 1);
    // The gain is put back, so that the zero reference point alone must lead to the identity.
    s.gain.ltm_gain_gma = 2048;
    s.gain.ref_point = 0;
    expect_identity(s.run(), 1);
}

TEST(GlbCurve, CustomCurveGoesToTheGammaDomainAndLeavesTheRest) {
    stage s;
    // The first run sets the reference point to 500. The custom curve must leave it as it is.
    s.run();
    s.frame.custom_glb_en = 1;
    for (int i = 0; i < curve_nodes; ++i) s.in.custom_glb.x[i] = 1000 * i, s.in.custom_glb.y[i] = 100 * i;
    const curve_view curve = s.run();
    // Point 16 is given as (16000, 1600). The position comes out as 16000 / 8 = 2000 and the value
    // is not divided; both then go to the gamma domain.
    EXPECT_EQ(curve.x[16], int(gamma_of(2000)));
    EXPECT_EQ(curve.y[16], int(gamma_of(1600)));
    EXPECT_EQ(s.result.ref_point_rgct, 500);
}

// Each path runs once with the default bins and once with 65. The points lie at different
// positions, so the fine curve is compared with the coarse one by lookup and not by index.
TEST(GlbCurve, With65BinsEveryPathGivesTheSameShape) {
    void (*const paths[])(stage&) = {
        [](stage&) {},
        [](stage& s) { s.in.ltms.glb_clipping_thd = 5000; },
        [](stage& s) { s.in.param.manual_gain_en = 1; },
        [](stage& s) {
            s.frame.custom_glb_en = 1;
            for (int i = 0; i < curve_nodes; ++i) s.in.custom_glb.x[i] = 1000 * i, s.in.custom_glb.y[i] = 100 * i;
        },
    };
    for (const auto path : paths) {
        stage coarse;
        stage fine;
        test::use_bins(fine.in, 65);
        path(coarse);
        path(fine);
        const curve_view wanted = coarse.run();
        const curve_view curve = fine.run();
        EXPECT_EQ(curve.x.back(), wanted.x.back());
        for (size_t i = 0; i < curve.size(); ++i) EXPECT_NEAR(curve.y[i], lookup(wanted, curve.x[i]), 4) << i;
    }
}

TEST(GlbCurve, CompandingGrowsWithTheDynamicRange) {
    stage s;
    s.in.param.glb_compand_mode = 1;
    s.in.pipe.ctrl_enable = QUELMAR_CAE_CURVE;
    // Refers to the input axis and the result table, so it shows the values of the latest run.
    const curve_view gtm = {s.in.ltms.gtm_x_165, s.result.gtm_table_165};

    s.in.pipe.scene_hdr_ratio = 1000;
    expect_identity(s.run(), 0);
    expect_identity(gtm, 0);  // no mid-tone gain, so no range

    s.in.pipe.mt_gain = 1024;
    s.run();
    for (int x = 1024; x < 4096; x += 256) EXPECT_NEAR(lookup(gtm, x), x, 3);  // 12 bits

    // 4095 x 4097 = 16777215, which is 2^24 - 1 and so fills 24 bits.
    s.in.pipe.scene_hdr_ratio = 4097000;  // 24 bits
    s.run();
    const auto logarithmic = [](int x) {
        // Takes x to the linear domain, scales it to 24 bits and applies a logarithm. The divisor
        // is the same logarithm at full scale, so that x = 4095 gives 4095.
        return 4095 * std::log2(std::pow(x / 4095.0, 2.2) * (1 << 24) * 0.11 + 1) / std::log2((1 << 24) * 0.11 + 1);
    };
    for (int x = 256; x < 4096; x += 256) EXPECT_NEAR(lookup(gtm, x), logarithmic(x), 3);

    s.in.param.glb_compand_mode = 2;
    const curve_view curve = s.run();
    for (int x = 256; x < 4096; x += 256) EXPECT_NEAR(lookup(curve, x), logarithmic(x), 3);
    // In mode 2 the companding is in the global curve, and the table must be the identity so that
    // it is not applied twice.
    expect_identity(gtm, 0);
}

}  // namespace
}  // namespace quelmar
