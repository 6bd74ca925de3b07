/*
 * Checks the clipping threshold chosen for the statistics and the settings handed on with it. A
 * test changes the inputs, and run() resets the state before it calculates, so no threshold is
 * carried over from an earlier run. The state holds the threshold itself, while the result holds
 * what is derived from it for the next statistics. The highlight limit is the exception: it goes
 * back into the input record.
 */
#include "algorithm/alg2/ltms_ct.h"

#include "stage_fixture.h"

namespace quelmar {
namespace {

struct stage : test::stage_records {
    alg2_ltms_ct_state state{};

    const alg2_ltms_ct_result& run() {
        quelmar_init_ltms(state);
        // The last argument is written to when the highlight check is on, so a test finds the
        // limit in its own input.
        quelmar_calc_ltms(log, state, view, out.ltms_ct, in.ltms.hlc_gma);
        return out.ltms_ct;
    }
};

TEST(LtmsCt, FollowsTheHighlightsWithinItsBounds) {
    // The highlights are at 51400, and the sensor's range is 8 x 4095 = 32760.
    const struct {
        // Gains are in 1024ths. The digital gain of 1.25 divides the highlights, 51400 / 1.25 =
        // 41120, and a rising exposure of 1.5 multiplies them, while a falling one is ignored. Low
        // bounds start from 32760: a gain of 1/2 in mode 1 gives 16380, and a gain of 2 in mode 2
        // gives 65520, above the highlights.
        const char* name;
        void (*change)(alg2_input_set&);
        int32_t threshold;
    } cases[] = {
        {"plain", [](auto&) {}, 51400},
        {"digital gain", [](auto& in) { in.param.rev_dgn_en = 1, in.ae.app_se_isp_gain = 1280; }, 41120},
        {"rising exposure", [](auto& in) { in.param.ct_ev_en = 1, in.ae.stat_apply_ev_gain = 1536; }, 77100},
        {"falling exposure", [](auto& in) { in.param.ct_ev_en = 1, in.ae.stat_apply_ev_gain = 512; }, 51400},
        {"headroom", [](auto& in) { in.param.ct_hb_gain = 2048; }, 102800},
        {"16 ranges at most", [](auto& in) { in.param.ct_hb_gain = 32768; }, 524160},
        {"very wide bins", [](auto& in) { in.ltms.bin_interval = 120000; }, 524160},
        {"dark", [](auto& in) { in.ltms.glb_hist = {}; }, 32760},
        {"dark, huge HDR ratio", [](auto& in) { in.ltms.glb_hist = {}, in.ae.app_hdr_ratio = 1000000; }, 4095000},
        {"mode 1, low gain", [](auto& in) { in.ltms.glb_hist = {}, in.param.gct_r_en = 1, in.ae.isp_gain = 512; },
         16380},
        {"mode 1, high gain", [](auto& in) { in.param.gct_r_en = 1, in.ae.isp_gain = 2048; }, 51400},
        {"mode 2", [](auto& in) { in.param.gct_r_en = 2, in.ae.isp_gain = 2048; }, 65520},
        {"scaled low bound",
         [](auto& in) { in.ltms.glb_hist = {}, in.param.gct_lb_fix_en = 1, in.param.ct_hb_gain = 512; }, 16380},
        {"highlight protection", [](auto& in) { in.param.hlc_protect_en = 1; }, 4095},
        {"fixed", [](auto& in) { in.param.ct_by_isp_en = 1, in.ae.isp_gain = 1536; }, 49140},
        {"table bound",
         [](auto& in) {
             // The range of 8 is 8000 in the table's units, halfway from 4000 to 12000. That gives
             // 10000, a bound of 10 x 4096 = 40960.
             in.param.gct_hb_en = 1;
             in.param.gct_hb_knots = {1000, 2000, 4000, 12000, 16000};
             in.param.gct_hb_values = {1000, 2000, 6000, 14000, 16000};
         },
         40960},
        {"curve end",
         [](auto& in) { in.param.ct_by_curve_en = 1, in.pipe.curve_x_end = 8190, in.pipe.curve_x_divisor = 2048; },
         16380},
        {"curve without a divisor", [](auto& in) { in.param.ct_by_curve_en = 1, in.pipe.curve_x_end = 8190; }, 4095},
    };
    for (const auto& c : cases) {
        // A new stage for each case keeps one change from reaching the next.
        stage s;
        c.change(s.in);
        s.run();
        EXPECT_EQ(s.state.ltms_ct, c.threshold) << c.name;
    }
}

TEST(LtmsCt, HighlightCheckCapsTheThresholdAndHandsOnItsLimit) {
    const test::log_capture capture;
    stage s;
    s.log = test::verbose_log();
    s.in.param.hlc_chk_gain = 1280;
    s.in.ltms.glb_clipping_thd = 32768;
    s.in.ltms.hlc_gma = 77;
    s.run();
    // With the check off the limit must stay as the caller left it.
    EXPECT_EQ(s.in.ltms.hlc_gma, 77);

    s.in.param.hlc_chk_en = 1;
    s.run();
    // 4095 x 1280 / 1024 is 5118 without its fraction. Times 8 that is 40944, which is below the
    // highlights and so caps them.
    EXPECT_EQ(s.state.ltms_ct, 5118 * 8);
    EXPECT_EQ(s.in.ltms.hlc_gma, 1761);  // 5118 of 32768
    EXPECT_TRUE(capture.has("[quelmar_calc_ltms][1][2][3][4]  hlc check 40944 1761\n"));
    EXPECT_TRUE(capture.has(
        "[cal_ltms_ct][1][2][3][4] ct_perc (10), clipping_thd (51400), bin_num(20000), bin_interval(257)\n"));
}

TEST(LtmsCt, ResultHasTheNextStatisticsSettings) {
    stage s;
    s.in.param.gct_r_en = 2;
    s.in.ae.isp_gain = 2048;
    s.in.ltms.glb_clipping_thd = 20000;
    s.in.ltms.ltmso_ct = 40000;
    s.in.isp.tg_width = 4000, s.in.isp.crop_x = 400, s.in.isp.crop_w = 3000;
    s.in.isp.tg_height = 3000, s.in.isp.crop_y = 600, s.in.isp.crop_h = 1500;
    s.in.pipe.curve_x_start = 100;
    s.in.pipe.curve_x_end = 400;

    const alg2_ltms_ct_result& result = s.run();
    // Mode 2 doubles the low bound to 65520, and the hardware value is the next multiple of 4096.
    // The bin interval grows in step: 16 x 257 = 4112.
    EXPECT_EQ(result.hw_ct, 65536);
    EXPECT_EQ(result.ltm_gctr, 51400 / 2);  // the scene's level, not the low bound
    EXPECT_EQ(result.bin_interval, 4112);
    // The window is the crop in thousandths of the full size: 400 / 4000 and 3400 / 4000 across,
    // 600 / 3000 and 2100 / 3000 down.
    EXPECT_THAT((words<4>{result.win_x0, result.win_x1, result.win_y0, result.win_y1}),
                testing::ElementsAre(100, 850, 200, 700));
    // The curve's start is a quarter of its end, taken to gamma on a scale of 18 bits.
    EXPECT_EQ(result.ltms_blkhist_lb, int(std::pow(0.25, 1 / 2.2) * 262143));

    // With every input at zero, sizes and curve end included, the smallest settings must come out.
    // The result is a reference into the stage, so it shows the second run.
    s.in = {};
    s.run();
    EXPECT_EQ(result.hw_ct, 4096);
    EXPECT_EQ(result.ltm_gctr, 4095);
    EXPECT_EQ(result.bin_interval, 257);
    EXPECT_EQ(result.win_x1, 0);
    EXPECT_EQ(result.ltms_blkhist_lb, 0);
}

}  // namespace
}  // namespace quelmar
