/*
 * Checks how the gain is derived from the CAE curves, the reference point and the dark target. A
 * test starts from the two straight curves of the fixture, changes the tuning or the statistics,
 * and calls run(), which fills both the result and the state. The state shows the steps in
 * between, such as the linear target and its ratio. Gains are in 1024ths, and levels are gamma
 * coded on a scale of 4095 unless they are marked as linear.
 */
#include "algorithm/alg2/ltm_gain.h"

#include "stage_fixture.h"

namespace quelmar {
namespace {

// Curve 0 has a gain of 3 and puts out the dark level at x = 303; curve 1 has a gain of 2. The reference point is 757.
struct stage : test::stage_records {
    stage() {
        alg2_cae_curve_result& cae = out.cae_curve;
        cae.cae_curve0_x = cae.cae_curve1_x = cae_x_axis_145;
        for (int i = 0; i < cae_points; ++i) {
            cae.cae_curve0_y[i] = std::min(3 * cae_x_axis_145[i], 4095);
            cae.cae_curve1_y[i] = std::min(2 * cae_x_axis_145[i], 4095);
        }
        // A linear anchor of 100 is 4095 x (100 / 4095)^(1/2.2) = 757 in gamma, the reference
        // point.
        cae.central_gct = 4095;
        cae.ref_anchor = 100;
        in.ae.app_hdr_ratio = 4000;
    }

    alg2_ltm_gain_state state{};

    const alg2_ltm_gain_result& run() {
        get_ltm_gain(log, state, view, out.ltm_gain);
        return out.ltm_gain;
    }
};

TEST(LtmGain, LiftsTheDarkLevelToTheTarget) {
    const test::log_capture capture;
    stage s;
    s.log = test::verbose_log();
    const alg2_ltm_gain_result& result = s.run();
    EXPECT_EQ(result.ref_point, 757);
    EXPECT_EQ(result.compand_point, 757);
    EXPECT_EQ(result.cae_total_gain, 3072);
    EXPECT_EQ(result.ltm_gain_gma, 644 * 1024 / 303);  // 644 is the untuned target of 70
    // The linear gain is measured at the reference point. 757 x 2176 / 1024 = 1608, the
    // target_check of the log; 1608 is 523 linear and 757 is 99.
    EXPECT_EQ(result.ltm_gain_lnr, 523 * 1024 / 99);
    EXPECT_EQ(result.quelmar_gain_ra, result.ltm_gain_lnr / 4);
    // This is the linear gain brought back to gamma, 5.282^(1/2.2), and so differs slightly from
    // 644 / 303 = 2.125.
    EXPECT_NEAR(result.gain_gma, 2.1310, 1e-3);
    EXPECT_TRUE(
        capture.has("[cal_ltm_gain][1][2][3][4] ltm_target_y:70, ltm_target_gma:644, ltm_gain_y_lnr:150, "
                    "ltm_gain_y_gma:910, ltm_gain_x_gma:303, target_check:1608\n"));
}

TEST(LtmGain, StaysWithinItsBounds) {
    // 3072 is the gain of 3 of curve 0. A target of 4000, which is 4051 in gamma, would need more
    // than 13 at x = 303 and is cut to it. The last case divides by the reference point instead:
    // 400 linear is 1422, and the gain stays below the limit.
    const struct {
        const char* name;
        void (*change)(alg2_in_param&);
        int32_t gain;
    } cases[] = {
        {"no more than auto exposure asks for", [](auto& p) { p.target_y_default = 4000; }, 3072},
        {"not even for the minimum", [](auto& p) { p.min_ltm_gain = 65536; }, 3072},
        {"all that the tone curve cannot do", [](auto& p) { p.max_tnc_gain = 1024; }, 3072},
        {"manual; the tone curve stops at 2635", [](auto& p) { p.manual_gain_en = 1; }, 3072 * 1024 / 2635},
        {"manual without a minimum", [](auto& p) { p.manual_gain_en = 1, p.min_ltm_gain = 0; }, 3072 * 1024 / 2635},
        {"from the reference point", [](auto& p) { p.gain_ref_mt = 1, p.target_y_default = 400; }, 1422 * 1024 / 757},
    };
    for (const auto& c : cases) {
        stage s;
        c.change(s.in.param);
        EXPECT_EQ(s.run().ltm_gain_gma, c.gain) << c.name;
    }

    stage black;
    black.out.cae_curve = {};
    // A curve of zeros never reaches the dark level, and the gain falls back to one.
    EXPECT_EQ(black.run().ltm_gain_lnr, 1024);
}

TEST(LtmGain, ReferencePointCanBeAnOutputLevel) {
    stage s;
    s.in.param.ref_point_mode = 2;
    s.in.param.r_sft_amount = 50;  // to 150, which is 910
    // Curve 0 puts out 910 at 910 / 3 = 303.
    EXPECT_EQ(s.run().ref_point, 303);

    s.in.param.ref_anchor_process_en = 1;
    s.in.param.compand_ratio_en = 1;
    s.in.param.compand_ratio_knots = {1000, 2000, 4000, 8000, 16000};
    s.in.param.compand_ratio_values = {100, 80, 40, 30, 20};
    s.in.pipe.curve_x_end_permille = 3000;
    // The level of 910 is now looked up in curve 1, whose gain of 2 puts it at 455.
    EXPECT_EQ(s.run().ref_point, 455);
    // A ratio of 3000 lies halfway between the knots 2000 and 4000, so the percentage is halfway
    // between 80 and 40.
    EXPECT_EQ(s.out.ltm_gain.compand_point, 455 * 60 / 100);
}

TEST(LtmGain, TargetByLightValueOrByRatio) {
    stage s;
    s.in.ae.lv_x10 = 75;
    s.in.param.target_by_lv_en = 1;
    s.in.param.target_lv_knots = {0, 50, 100, 120, 140};
    s.in.param.target_lv_values = {40, 60, 100, 110, 120};
    s.run();
    // 75 lies halfway between the knots 50 and 100, so the target is halfway between 60 and 100.
    EXPECT_EQ(s.state.target_y_lnr, 80);

    // The ratio wins over the light value, whose switch is still on. 256 / 1024 of 800 is 200.
    s.in.param.target_by_ratio = 1;
    s.in.param.target_y_default = 256;
    s.run();
    EXPECT_EQ(s.state.target_y_lnr, 800 / 4);
}

TEST(LtmGain, TargetRatioByLightValueAndDynamicRange) {
    // The mid-tones average bin 12 (level 3539, 11.789 stops) and the highlights bin 32 (122492, 16.902 stops).
    const struct {
        int32_t bright_mode, by_compression, lv_x10;
        double dr;
        int32_t ratio;
    } cases[] = {
        {0, 0, 70, 16902 - 11789, 276}, {1, 0, 39, 17000 - 11789, 127},         {2, 0, 120, 14000 - 11789, 500},
        {7, 0, 60, -11789, 200},        {2, 1, 100, 14000 - 10262 + 2000, 432}, {1, 1, 500, 17000 - 10262 + 2000, 562},
    };
    for (const auto& c : cases) {
        stage s;
        s.in.param.target_by_ratio = s.in.param.lv_dr_en = 1;
        // A row adds 100 and a column 10, so a ratio shows its place in the table. 562 is in the
        // last row between columns 6 and 7, and the negative range gives 200, the first column of
        // row 1.
        for (int i = 0; i < 40; ++i) s.in.param.target_ratio_tbl[i / 8][i % 8] = 100 + 100 * (i / 8) + 10 * (i % 8);
        s.in.ltms.lct_glb_hist[8] = 500, s.in.ltms.lct_glb_hist[16] = 490, s.in.ltms.lct_glb_hist[32] = 10;
        s.in.ltms.glb_clipping_thd = s.in.ltms.ltmso_ct = 32768;
        // 16384 is 2^14, hence the 14000 thousandths of a stop in mode 2.
        s.in.pipe.curve_x_end = 16384;
        s.in.pipe.mt_gain = 4096;
        s.in.param.dr_bt_mode = c.bright_mode;
        s.in.param.dr_by_compression_rate_en = c.by_compression;
        s.in.ae.lv_x10 = c.lv_x10;
        EXPECT_EQ(s.run().dr, c.dr);
        EXPECT_EQ(s.state.target_ratio, c.ratio);
        EXPECT_EQ(s.state.target_y_lnr, c.ratio * 800 / 1024);
    }
}

TEST(LtmGain, MidTonesInOneBinOrInNone) {
    stage s;
    s.in.param.target_by_ratio = s.in.param.lv_dr_en = 1;
    s.in.param.dr_bt_mode = 2;
    s.in.pipe.curve_x_end = 16384;
    s.in.ltms.ltmso_ct = 32768;
    // Without mid-tones nothing is subtracted from the 14 stops of the bright end.
    EXPECT_EQ(s.run().dr, 14000);
    s.in.ltms.lct_glb_hist[12] = 1000;
    EXPECT_EQ(s.run().dr, 14000 - 11789);
}

}  // namespace
}  // namespace quelmar
