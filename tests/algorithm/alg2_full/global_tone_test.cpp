/*
 * Checks how statistics and anchors become clipping thresholds, a dark gain and the central tone
 * curve. Each variant owns a complete, freshly initialised set of records. Its run method copies
 * the inputs, derives the thresholds and then makes the tone curve, in that order, since each step
 * reads what the one before has left in the data record. Tests edit the inputs between runs and
 * read the intermediate values along with the curve.
 */
#include "algorithm/alg2_full/global_tone.h"

#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2_full/driver.h"
#include "support/environment.h"
#include "support/tone_checks.h"
#include "utility/clip_threshold.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

using test::gamma_of;

// With the plain anchors the straight CAE curve runs through (395, 1561) and (919, 2368).
struct variant {
    variant() {
        quelmar_alg2_full_init(log, &data, *out);
        test::set_plain_inputs(in);
        in.param.gen_curve_mode = 3;
    }

    // The references below are bound to these owners, so the owners must stay ahead of them.
    std::unique_ptr<alg2_full_data> state = std::make_unique<alg2_full_data>();
    std::unique_ptr<alg2_input_set> inputs = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    alg2_full_data& data = *state;
    alg2_input_set& in = *inputs;
    log_context log{};
    case_info frame{};

    // The returned view looks into the data record. It is valid as long as the variant lives, and
    // another run changes the values behind it.
    curve_view run() {
        quelmar_alg2_set_calc_in(log, data, in);
        quelmar_alg2_get_vhdr_ltms_info(log, data, in, out->ltms);
        quelmar_alg2_get_vhdr_global_tone_info(log, data, frame);
        return curve_view{data.global.central_curve_x, data.global.central_curve_y}.first(in.param.curve_bin_num);
    }
};

TEST(FullLtmsInfo, ThresholdsOfTheNextStatisticsAndOfTheToneStages) {
    // The highlights are at 51400, which the hardware holds as 2^21 / 41 = 51150. The statistics are at half scale.
    const struct {
        const char* name;
        void (*change)(alg2_input_set&);
        // The limits 65520, 32760 and 16380 are 16, 8 and 4 times 4095. For the highlight check
        // the hardware holds 32760 as 2^21 / 64 = 32768, half of which is the 16384 for the tones.
        // No tone threshold here is below 4095.
        int32_t next, for_tones;
    } cases[] = {
        {"plain", [](auto&) {}, 51400, 51150 / 2},
        {"mode 1, high gain", [](auto& in) { in.param.gct_r_en = 1, in.ae.isp_gain = 2048; }, 65520, 25700},
        {"mode 1, low gain", [](auto& in) { in.ltms.glb_hist = {}, in.param.gct_r_en = 1, in.ae.isp_gain = 512; },
         32760, 4095},
        {"highlight protection", [](auto& in) { in.param.hlc_protect_en = 1; }, 4095, 4095},
        {"highlight check", [](auto& in) { in.param.hlc_chk_en = 1, in.param.hlc_chk_gain = 1024; }, 32760, 16384},
        {"products beyond 32 bits", [](auto& in) { in.ltms.bin_interval = 40960, in.ae.app_hdr_ratio = 1000000; },
         8192000, 8134408 / 2},
        {"curve end",
         [](auto& in) { in.param.ct_by_curve_en = 1, in.pipe.curve_x_end = 8190, in.pipe.curve_x_divisor = 2048; },
         16380, 8190},
    };
    for (const auto& c : cases) {
        variant v;
        // Half of 1024, so the statistics' scale shows in the tone threshold but not in the one
        // for the next frame.
        v.in.ltms.glb_ct_ratio_q10 = 512;
        c.change(v.in);
        v.run();
        EXPECT_EQ(v.data.ltms_info.ltms_gct, c.next) << c.name;
        EXPECT_EQ(v.out->ltms.hw_ct, cal_hw_clipping_thd(c.next)) << c.name;
        EXPECT_EQ(v.data.ltms_info.ltm_clipping_thd, c.for_tones) << c.name;
    }
}

TEST(FullLtmsInfo, FillsTheStatisticsRecord) {
    variant v;
    v.in.isp.tg_width = 4000, v.in.isp.crop_x = 400, v.in.isp.crop_w = 3000;
    v.in.isp.tg_height = 3000, v.in.isp.crop_y = 600, v.in.isp.crop_h = 1500;
    v.in.ae.app_hdr_ratio = 500;
    v.run();
    const alg2_out_ltms& ltms = v.out->ltms;
    // The window is in thousandths of the full size: 400 / 4000 is 100, (400 + 3000) / 4000 is
    // 850, 600 / 3000 is 200 and (600 + 1500) / 3000 is 700.
    EXPECT_THAT((words<4>{ltms.win_x0, ltms.win_x1, ltms.win_y0, ltms.win_y1}),
                testing::ElementsAre(100, 850, 200, 700));
    EXPECT_EQ(ltms.bin_interval, 128);  // not limited here
    EXPECT_EQ(ltms.hdr_ratio, 500);
}

TEST(FullGlobalTone, SceneLevelAndThresholdTerms) {
    variant v;
    v.in.ltms.glb_hist = {};
    // Four equal bins at levels 1000, 3000, 5000 and 11000. The running means over the darkest
    // one, two, three and four of them are the means listed below.
    v.in.ltms.glb_hist[10] = v.in.ltms.glb_hist[30] = v.in.ltms.glb_hist[50] = v.in.ltms.glb_hist[110] = 100;
    v.in.ltms.bin_interval = 100;
    v.in.ae.stat_apply_ev_gain = 512;
    v.in.ltms.glb_clipping_thd = 44000;
    v.in.param.real_ct_dr_multiplier = 512;
    for (int i = 0; i < 14; ++i) v.in.param.gct_gain_lut_x[i] = 8000 * i, v.in.param.gct_gain_lut_y[i] = 100 * i;
    v.run();
    // The means are 1000, 2000, 3000 and 5000.
    EXPECT_EQ(v.data.global.shp_avg, (2000 + 3000 + 2 * 5000) / 4);
    // The scene level is the average 3750 scaled by the gain of 512 / 1024.
    EXPECT_EQ(v.data.global.nle, 1875);
    EXPECT_NEAR(v.data.global.ltm_ct_gma, (4095 + gamma_of(11000, 44000)) / 2, 1);
    // The table rises by 100 every 8000, so the threshold of 44000 reads 5.5 x 100.
    EXPECT_EQ(v.data.global.gct_lut_gain, 550);

    v.in.ltms.glb_hist = {};
    v.in.ltms.glb_hist[7] = 400;
    v.run();
    // With all counts in one bin the means are all 700, and their weighted average must be 700
    // too.
    EXPECT_EQ(v.data.global.shp_avg, 700);
}

TEST(FullGlobalTone, GainLiftsTheDarkLevelToTheTarget) {
    const test::log_capture capture;
    variant v;
    v.log = test::verbose_log();
    v.run();
    EXPECT_EQ(v.data.tone.g1, int(gamma_of(24)));
    EXPECT_NEAR(v.data.gains.ltm_gain, 644 * 1024 / 230, 2);  // the curve puts out 910 at 230
    // 644 / 230 = 2.8 is a gain between gamma levels. Raised to 2.2 it is about 9.6 between linear
    // levels, the form that gain_lnr holds in 1024ths.
    const double linear_gain = std::pow(644 / 230.0, 2.2);
    EXPECT_NEAR(v.data.tone.gain_lnr / 1024.0, linear_gain, 0.5);
    EXPECT_EQ(v.data.tone.quelmar_gain_ra, v.data.tone.gain_lnr / 8);
    // This is the input level that the gain lifts exactly to white, about 4095 / 2.8 = 1462.
    EXPECT_NEAR(v.data.gains.new_lct_low_bnd, 4095 / v.data.tone.gain_gma, 1);
    EXPECT_EQ(v.data.gains.ltm_gain_precheck_pass, 1);
    EXPECT_TRUE(capture.has("[anchor_process][1][2][3][4] after cae anchor_x_lnr :24/153/2000\n"));
    EXPECT_TRUE(capture.has("[gen_ltm_glb_curve][1][2][3][4] [ltm_gain_precheck] pass, apply_gian_x:395\n"));
    EXPECT_THAT(capture.lines().back(), testing::StartsWith("[remap_central_pipe_info][1][2][3][4] cae_tnc_fd_gain "));

    // A minimum that cannot be met must not be forced: the gain falls back to all that the CAE
    // curve offers at the dark reference, its level there over 395.
    v.in.param.min_ltm_gain = 100 * 1024;  // more than the CAE curve has
    v.run();
    EXPECT_NEAR(v.data.gains.ltm_gain, v.data.gains.cae_dark_thd * 1024 / 395, 1);
    EXPECT_TRUE(capture.has("set ltm_gain_base = cae_total_gain"));
}

TEST(FullGlobalTone, DarkReferenceByModeAndAtBlack) {
    variant v;
    // In this mode the reference is the second anchor, 153, in place of the dark one at 24.
    v.in.param.ref_point_mode = 2;
    v.run();
    EXPECT_NEAR(v.data.tone.g1, gamma_of(153), 8);

    v.in.param.ref_point_mode = 0;
    v.in.pipe.anchor_tone_lnr = {1, 100, 2000};  // the dark anchor slides to x = 0
    v.run();
    EXPECT_EQ(v.data.tone.g1, 0);
    // The reference at 0 would be a divisor of 0, so the divisor is kept at 1 and the gain does
    // not drop below 1024, which is 1.
    EXPECT_EQ(v.data.gains.g1_div, 1);
    EXPECT_GE(v.data.tone.gain_lnr, 1024);
}

TEST(FullGlobalTone, CentralCurveHasTheGainWhateverItsPoints) {
    const struct {
        int32_t bins, glb_curve_33bin_en, glb_curve_4p_en, clipping_thd;
    } cases[] = {{33, 0, 0, 4095}, {65, 0, 0, 4095}, {33, 1, 0, 4095},  {65, 1, 0, 4095},
                 {33, 1, 1, 4095}, {33, 1, 2, 4095}, {33, 0, 0, 16380}, {65, 1, 1, 16380}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        variant v;
        test::use_bins(v.in, c.bins);
        v.in.param.glb_curve_33bin_en = c.glb_curve_33bin_en;
        v.in.param.glb_curve_4p_en = c.glb_curve_4p_en;
        v.in.ltms.glb_clipping_thd = c.clipping_thd;
        const curve_view curve = v.run();
        // Tells how far the axis shrinks when it has to reach the higher threshold. For 16380 it
        // is (1/4)^(1/2.2) = 0.5325, so the reference moves from 395 to 210.
        const double factor = gamma_of(4095, c.clipping_thd) / 4095;
        EXPECT_NEAR(v.data.global.central_ref_x, 395 * factor, 1);
        // Going back to the plain axis undoes the shrinking before the gain applies. With 16380,
        // node level 128 stands for 240, and 240 x 2.8 is about 673.
        EXPECT_NEAR(lookup(curve, 128), 128 / factor * 644 / 230, 4);
        EXPECT_TRUE(std::ranges::is_sorted(curve.x) && std::ranges::is_sorted(curve.y));
        EXPECT_EQ(curve.y.front(), 0);
        EXPECT_EQ(curve.x.back(), 4095);
        EXPECT_EQ(curve.y.back(), 4095);
    }
}

TEST(FullGlobalTone, ContrastNeedsItsSwitchAndTheToneCurveGetsWhatIsLeft) {
    variant v;
    v.in.param.glb_dark_rat = 0;
    const int32_t mid_x = int32_t(gamma_of(100));
    // 2245 is halfway between the reference at 395 and white at 4095. The value is read here
    // because the next runs rewrite the curve.
    const int32_t on_the_knee = lookup(v.run(), 2245);
    // The curve's output at linear level 100, turned back into a linear level. The midtone gain is
    // what is still needed from there to 800.
    const double mid_y = std::pow(lookup(v.run(), mid_x) / 4095.0, 2.2) * 4095;
    EXPECT_NEAR(v.data.global.tnc_midtone_gain, 800 * 1024 / mid_y, 8);

    v.in.param.glb_contrast_en = 1;
    const int32_t on_the_line = lookup(v.run(), 2245);  // halfway from the reference point to white
    // With contrast on, the upper part is a straight line from (395, 1106) to white, so halfway it
    // is near 2600. Without it the curve bends and lies well above that.
    EXPECT_NEAR(on_the_line, (395 * 644 / 230 + 4095) / 2, 30);
    EXPECT_GT(on_the_knee, on_the_line + 500);

    v.in.pipe.anchor_tone_lnr[QUELMAR_MID] = 0;
    v.run();
    // A mid anchor of 0 gives nothing to aim at, so the gain stays neutral.
    EXPECT_EQ(v.data.global.tnc_midtone_gain, 1024);
}

TEST(FullGlobalTone, WithoutCaeTheCurveIsTheIdentityAndTheGainIsSet) {
    for (const int bins : {33, 65}) {
        variant v;
        test::use_bins(v.in, bins);
        v.in.pipe.ctrl_enable = QUELMAR_CAE_OFF;
        const curve_view curve = v.run();
        for (const int x : {0, 1000, 4095}) EXPECT_EQ(lookup(curve, x), x);
        // Although the curve is the identity, a gain is still set, and its gamma and linear forms
        // must agree.
        EXPECT_NEAR(v.data.tone.gain_gma, std::pow(v.data.tone.gain_lnr / 1024.0, 1 / 2.2), 1e-4);
    }
}

TEST(FullGlobalTone, CustomGlobalOnlyFramesSkipTheStage) {
    variant v;
    v.frame.custom_glb_en = v.frame.is_glb_only = 1;
    v.run();
    // The neutral gain is written even when the stage is skipped, while the average keeps its
    // initial 0.
    EXPECT_EQ(v.data.tone.gain_lnr, 1024);
    EXPECT_EQ(v.data.global.shp_avg, 0);
}

}  // namespace
}  // namespace quelmar
