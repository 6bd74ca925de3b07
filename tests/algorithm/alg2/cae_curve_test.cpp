/*
 * Tests how the two CAE tone curves and their central threshold are made from anchors and
 * switches. Each test builds a stage, which is a set of records with usable defaults, changes the
 * inputs that matter and runs the calculation. Results are read by looking up a level on curve 0
 * or curve 1, so that the checks do not depend on where the axis has its points.
 */
#include "algorithm/alg2/cae_curve.h"

#include "stage_fixture.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

using test::gamma_of;

// Adds alg2's own state to the shared records and selects mode 3. The result is a reference into
// the output set, so a second run overwrites what the first one left.
struct stage : test::stage_records {
    stage() { in.param.gen_curve_mode = 3; }

    alg2_cae_curve_state state{};
    alg2_cae_curve_result& result = out.cae_curve;

    void run() { quelmar_calc_gen_cae_curve(log, state, view, result); }
    int32_t curve0(double x) const { return lookup({result.cae_curve0_x, result.cae_curve0_y}, int32_t(x)); }
    int32_t curve1(double x) const { return lookup({result.cae_curve1_x, result.cae_curve1_y}, int32_t(x)); }
};

// The switches stay on from step to step, so each new result also shows that the new switch goes
// before the older ones. Without a switch the gain of 2048 doubles 4095 to 8190. With
// dgn_16_gain_en at 1 it is 16 x 4095 = 65520.
TEST(CaeCurve, CentralThresholdTakesTheFirstSwitchThatIsOn) {
    stage s;
    s.in.ae.isp_gain = 2048;
    s.in.ltms.glb_clipping_thd = 30000;
    s.in.pipe.scene_hdr_ratio = 24000;
    const auto central_gct = [&] { return s.run(), s.result.central_gct; };
    EXPECT_EQ(central_gct(), 8190);
    s.in.param.glb_curve_by_real_gct_en = 1;
    EXPECT_EQ(central_gct(), 30000);
    s.in.param.dgn_16_gain_en = 1;
    EXPECT_EQ(central_gct(), 65520);
    s.in.param.dgn_16_gain_en = 2;
    EXPECT_EQ(central_gct(), 4095);
    s.in.pipe.ctrl_enable = QUELMAR_CAE_CURVE;
    // The factor 3 is the scene's ratio of 24000 over the fixture's ratio of 8000. With the
    // divisor at 0 the threshold is 0.
    EXPECT_EQ(central_gct(), 3 * 4095);
    s.in.ae.app_hdr_ratio = 0;
    EXPECT_EQ(central_gct(), 0);
}

TEST(CaeCurve, CustomAnchorsKeepTheirOwnMidLevelOnCurve0) {
    const test::log_capture capture;
    stage s;
    s.log = test::verbose_log();
    s.in.param.cust_anchor_en = 1;
    s.in.param.ref_point_mode = 2;
    s.run();
    // The axis has a point every 16 levels, which cuts the corners a little.
    EXPECT_NEAR(s.curve0(gamma_of(100)), gamma_of(800), 8);
    EXPECT_NEAR(s.curve1(gamma_of(153)), gamma_of(1228), 8);
    EXPECT_EQ(s.result.ref_anchor, 800);
    EXPECT_TRUE(capture.has("[anchor_process][1][2][3][4] after cae anchor_y_lnr ::200/800/3000\n"));
    EXPECT_TRUE(capture.has("[gen_cae_tone_curve][1][2][3][4] before cae anchor_x :0/10/100/2000/4095\n"));
}

// Modes 0 and 1 take the lower or the middle anchor. process_en moves the choice from curve 0 to
// curve 1, and fix_en moves it back to the custom value. Mode 3 keeps the anchor in the state, so
// 77 is a number that no curve would give.
TEST(CaeCurve, ReferenceAnchorComesFromTheChosenCurve) {
    // Curve 0 has the custom anchors (10, 100), curve 1 the processed ones (24, 153).
    const struct {
        int32_t ref_point_mode, process_en, fix_en, ref_anchor;
    } cases[] = {{0, 0, 0, 10}, {1, 0, 0, 100}, {0, 1, 0, 24}, {1, 1, 0, 153}, {1, 1, 1, 100}, {3, 1, 0, 77}};
    for (const auto& c : cases) {
        stage s;
        s.state.ref_anchor = 77;
        s.in.param.cust_anchor_en = 1;
        s.in.param.ref_point_mode = c.ref_point_mode;
        s.in.param.ref_anchor_process_en = c.process_en;
        s.in.param.ref_anchor_fix_en = c.fix_en;
        s.run();
        EXPECT_EQ(s.result.ref_anchor, c.ref_anchor);
    }
}

// The statistics clip at 8190, an eighth of the curve's range of 65520. In the gamma domain that
// is about 4095 x (1/8)^(1/2.2) = 1591. The curve must still be below white just before this level
// and at white just after it. With CAE off it stays below white even at 3968.
TEST(CaeCurve, SixthPointReachesWhiteWhereTheStatisticsClip) {
    stage s;
    s.in.param.dgn_16_gain_en = 1;
    s.in.param.cae_curve_6p_en = 1;
    s.in.ltms.glb_clipping_thd = 8190;
    s.run();
    EXPECT_LT(s.curve0(gamma_of(8190, 65520) - 32), 4095);
    EXPECT_EQ(s.curve0(gamma_of(8190, 65520) + 16), 4095);

    s.in.pipe.ctrl_enable = QUELMAR_CAE_OFF;
    s.run();
    EXPECT_LT(s.curve0(3968), 4095);
}

TEST(CaeCurve, AnAnchorAboveWhiteDoesNotTakeTheCurveThere) {
    stage s;
    // 6000 is above white at 4095. The curve must reach white at the next anchor and still not
    // fall anywhere.
    s.in.pipe.anchor_thd_lnr[QUELMAR_BRIGHT] = 6000;
    s.run();
    EXPECT_EQ(s.curve0(gamma_of(2000)), 4095);
    EXPECT_TRUE(std::ranges::is_sorted(s.result.cae_curve0_y));
    EXPECT_TRUE(std::ranges::is_sorted(s.result.cae_curve1_y));
}

TEST(CaeCurve, AnUnknownModeWritesNeitherCurve) {
    stage s;
    s.state.ref_anchor = 77;
    // Calls the inner function directly, because the mode is its last argument here. The anchor
    // and the threshold are still set, while the curves stay at zero.
    gen_cae_tone_curve(s.log, s.state, s.view, s.result, 2);
    EXPECT_EQ(s.result.ref_anchor, 77);
    EXPECT_EQ(s.result.central_gct, 4095);
    EXPECT_EQ(s.result.cae_curve0_y.back(), 0);
    EXPECT_EQ(s.result.cae_curve1_y.back(), 0);
}

}  // namespace
}  // namespace quelmar
