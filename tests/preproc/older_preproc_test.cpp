/*
 * Drives the older preprocessing entry points with a simulated camera and checks the records they
 * fill for the algorithm. Tests change the calculation input, tuning or statistics buffers in
 * place, call `run()`, and read `out` and the captured log. The state, scratch area and output
 * live as long as the fixture, so a later run in a test starts from what earlier ones left. Some
 * tests depend on that, above all the one where buffers go missing. Log text is compared in detail
 * because it shows intermediate values.
 */
#include "preproc/older_preproc.h"

#include <gmock/gmock.h>

#include <bit>

#include "older_camera.h"
#include "support/older_log.h"

namespace quelmar {
namespace {

using testing::Each;
using testing::ElementsAre;

// Members are built in the order of declaration, so `camera` must stay above `calc` and `tuning`,
// and `inputs` above `out`, as these are references into them.
class OlderPreproc : public testing::Test {
  protected:
    // Put together anew for each call, so edits to `calc` and `tuning` reach the next run.
    older_preproc_in records() const { return {calc.pipe, calc.ae, tuning, 77, calc.isp, &calc.ltms}; }
    int32_t run() { return calc_preproc_if2_alg1(log, state, *scratch, records(), out, 0); }

    test::log_capture captured;
    older_log log = test::verbose_older_log();
    std::unique_ptr<simulated::older_camera> camera = simulated::make_older_camera();
    quelmar_if2_calc_in& calc = camera->calc;
    quelmar_if2_tuning& tuning = camera->tuning;
    older_preproc_state state{};
    std::unique_ptr<ltms_item_state> scratch = std::make_unique<ltms_item_state>();
    std::unique_ptr<alg1_input_set> inputs = std::make_unique<alg1_input_set>();
    alg1_input_set& out = *inputs;
};

TEST_F(OlderPreproc, AeRelatesTheLastRowsOfBothExposures) {
    quelmar_if2_in_ae& ae = calc.ae;
    ae.app.count = 0;  // row 3
    // Copying the statistics row first leaves just the factors set below as differences between
    // the exposures.
    ae.app.rows[3] = ae.stt.rows[0];
    ae.app.rows[3].exposure_ns *= 3;
    ae.app.rows[3].isp_gain = 8192;
    // Counts as 1.0, though the log still prints the 0.
    ae.app.rows[3].dcg_gain = 0;
    ae.app.rows[0].ev_idx = 10;
    ae.app_hdr_ratio = 5;
    run();
    EXPECT_EQ(out.ae.se_ev_diff, 3072);
    // 8192 / 4096 doubles the gain. The invalid HDR ratio of 5 becomes 1000, which against 4000
    // divides it by 4.
    EXPECT_EQ(out.ae.stat_apply_ev_gain_copy, 3072 * 2 / 4);
    EXPECT_TRUE(captured.has("Request number mismatch, mw_req_num 4, ae_req_num 0 \n"));
    EXPECT_TRUE(captured.has("Invalid hdr ratio value 5,"));
    EXPECT_TRUE(captured.has("pline_index_f -6, pline_index_f_max: -5, pline_index_f_min -7 pre_ev_idx 0 ev_idx 10"));
    EXPECT_TRUE(
        captured.has("[app] ae_req_num: 0, exp_tbl_idx: 3, exposure_ns: 6000000, afe_gain: 1024, dcg_gain: 0,"));

    // Scaled to 1024ths this truncates to 0. The zero stays visible in `stt_se_isp_gain`, while
    // the gain that would be divided by it falls back to 1.0.
    ae.stt.rows[0].isp_gain = 3;
    run();
    EXPECT_EQ(out.ae.delta_ev, 0);
    EXPECT_EQ(out.ae.stt_se_isp_gain, 0);
    EXPECT_EQ(out.ae.stat_apply_ev_gain, 1024);
    EXPECT_TRUE(captured.has("divide by zero warning, stt_se_isp_gain 0, stt_hdr_ratio 4000\n"));
}

TEST_F(OlderPreproc, TuningWordsReachTheirPlaces) {
    words<496> numbered;
    // Each word holds its own position, so an output value names the tuning word it came from,
    // unless it was converted or limited: 1789 is beyond the last position, 495.
    for (int i = 0; i < 496; ++i) numbered[i] = i;
    tuning = std::bit_cast<quelmar_if2_tuning>(numbered);
    run();
    const auto param = std::bit_cast<words<101>>(out.param);
    EXPECT_THAT(std::span(param).first(19),
                ElementsAre(0, 1, 20, 30, 35, 36, 47, 51, 52, 53, 54, 57, 58, 55, 56, 87, 88, 86, 89));
    EXPECT_THAT(std::span(param).subspan(92), ElementsAre(163, 420, 1789, 65, 2, 3, 493, 24, 495));
}

TEST_F(OlderPreproc, TuningFollowsLightValueAndExposureError) {
    for (int i = 0; i < 14; ++i) tuning.pred_gct_gain[i] = 1000 * (i + 1);
    // Entry i belongs to light value i. 2.5 lies halfway between 3000 and 4000, and 3500
    // thousandths are 3584 in 1024ths. Values beyond the table take the nearest end.
    for (const auto& [lv_x10, gain] : {std::pair{-30, 1024}, {25, 3584}, {500, 14336}}) {
        calc.ae.lv_x10 = lv_x10;
        run();
        EXPECT_EQ(out.param.pred_gct_gain, gain);
    }

    std::ranges::copy(words<3>{0, 2000, 4000}, tuning.speed_ev_knots);
    std::ranges::copy(words<3>{100, 200, 300}, tuning.speed_ev_ratios);
    // 64 against 32 is one stop. At 1000 to a stop that is halfway between the first two knots, so
    // the ratio lies between 100 and 200.
    calc.ae.cwr = 32;
    calc.ae.cwv = 64;
    run();
    EXPECT_EQ(out.param.curve_speed, 45);
}

TEST_F(OlderPreproc, CountsAreLimitedToTheirArrays) {
    const auto counts_from = [&](int32_t count) {
        tuning.blk_x_num = tuning.blk_y_num = tuning.curve_bin_num = tuning.tpf_point_num = count;
        tuning.ltm_crv_x_axis_binnum = tuning.ltm_mode = count;
        calc.isp.blk_x_num = calc.isp.blk_y_num = calc.ltms.blk_x_num = calc.ltms.blk_y_num = count;
        run();
        const alg1_in_param& p = out.param;
        return words<10>{
            p.blk_x_num,        p.blk_y_num,     out.isp.blk_x_num, out.isp.blk_y_num,       out.ltms.blk_x_num,
            out.ltms.blk_y_num, p.curve_bin_num, p.tpf_point_num,   p.ltm_crv_x_axis_binnum, p.ltm_mode};
    };
    EXPECT_THAT(counts_from(1000), ElementsAre(12, 9, 12, 9, 12, 9, 65, 65, 24, 0));
    // Zero isn't treated like a negative count: it selects 65 and 33 points, while -5 is raised to
    // 2. The ISP block counts never go below 1, but the others may be 0.
    EXPECT_THAT(counts_from(0), ElementsAre(0, 0, 1, 1, 0, 0, 65, 33, 0, 0));
    EXPECT_THAT(counts_from(-5), ElementsAre(0, 0, 1, 1, 0, 0, 2, 2, 0, 0));
}

TEST_F(OlderPreproc, IspInformation) {
    run();
    // With the region switched off the whole frame is reported; switched on, the tuning's numbers
    // are used as they are, even a width of 0.
    EXPECT_TRUE(captured.has("roi en: 0 x_ofst: 0 y_ofst: 0 roi_wd: 4000 roi_ht: 3000\n"));
    EXPECT_TRUE(captured.has("lsc_table 0: 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000\n"));
    EXPECT_FALSE(captured.has("tsf_gain_table"));
    EXPECT_EQ(out.isp.hlc_mode, 0);

    tuning.roi_en = 1;
    tuning.roi_x = 10;
    tuning.roi_height = 20;
    calc.isp.tsf_table = nullptr;
    // Clearing the flag is what gives `hlc_mode` 1.
    calc.isp.hlc_enable = 0;
    calc.isp.hlc_val = 9000;
    run();
    EXPECT_TRUE(captured.has("roi en: 1 x_ofst: 10 y_ofst: 0 roi_wd: 0 roi_ht: 20\n"));
    EXPECT_TRUE(captured.has("hlc_mode: 1, hlc_val: 9000\n"));
    EXPECT_EQ(out.isp.tsf_table_missed, 1);
    EXPECT_THAT(out.isp.lsc_table, Each(1024));
}

TEST_F(OlderPreproc, StatisticsAreUnpackedAndSummed) {
    calc.ltms.blk_x_num = 1;
    calc.ltms.blk_y_num = 2;
    calc.ltms.clip_base = 512;
    calc.ltms.clip_shift = 13;
    calc.ae.app.rows[0].afe_gain = 512;
    // 65535 / 32 is 2047 after rounding down. Blocks are stored 12 to a row, so with one column
    // only blocks 0 and 12 count, and block 1 must add nothing to the sums.
    camera->ltmsbo.blocks[0].hist_a[1] = 65535;
    camera->ltmsbo.blocks[1].hist_a[1] = 3200;  // outside the grid
    camera->ltmsbo.blocks[12].hist_a[64] = 320;
    camera->ltmsbo.blocks[12].hist_b[64] = 255;
    camera->ltmsgo.glb_hist[255] = 7;
    // Shift in the upper half, base in the lower: 2^(10 + 10) / 32 = 32768, used once
    // `gct_from_dma` is set.
    camera->ltmsgo.clip = 10 << 16 | 32;
    EXPECT_EQ(run(), 0);

    const alg1_in_ltms& ltms = out.ltms;
    // Unlike `hist_a`, these counts aren't divided by 32.
    EXPECT_EQ(ltms.blk_hist_b.at(1, 0)[64], 255);
    EXPECT_EQ(ltms.glb_hist[255], 7);
    EXPECT_THAT(std::span(ltms.bin_axis_copy).last(2), ElementsAre(4032, 4095));
    EXPECT_EQ(ltms.lct_glb_cdf[63], 2047);
    EXPECT_EQ(ltms.lct_glb_cdf_last, 2057);
    // The first 3 x 3 pass gives both blocks the sum of the two, and the second pass doubles it.
    EXPECT_EQ(ltms.lct_3x3_total[1], 2 * (ltms.lct_total[0] + ltms.lct_total[1]));
    EXPECT_EQ(ltms.ltmso_ct, 16384);
    // 2^(13 + 10) / 512 = 16384, halved by the analogue gain of 512 / 1024.
    EXPECT_EQ(ltms.glb_clipping_thd, 8192);
    EXPECT_NEAR(ltms.glb_white_gma_q10, 2988, 1);
    EXPECT_TRUE(captured.has("[1][0] raw clip pred lct_lnr "));

    tuning.gct_from_dma = 1;
    std::ranges::fill(tuning.pred_gct_gain, 8000);
    run();
    EXPECT_EQ(ltms.ltmso_ct, 32768);
    // The exposure alone would give 32768 / 2, so the lower bound of 8.0 times white applies.
    EXPECT_EQ(ltms.glb_clipping_thd, 8 * 4095);

    // The halved analogue gain leaves 2^16 of this 2^17, and the product of 2^31 is one more than
    // an int32_t holds.
    calc.ae.app.rows[0].exposure_ns <<= 17;  // 32768 x 2^16 does not wrap
    run();
    EXPECT_EQ(ltms.glb_clipping_thd, INT32_MAX);
}

TEST_F(OlderPreproc, ShortOrMissingBuffersLeaveTheLastStatistics) {
    camera->ltmsgo.glb_hist[0] = 1;
    // Loads the 1 that every later step must leave in place; the 2 written next is never to be
    // read.
    init_preproc_if2_alg1(log, state, *scratch, records(), out);
    camera->ltmsgo.glb_hist[0] = 2;

    // One byte short is enough for the buffers to be passed over, but this isn't an error.
    --calc.ltms.size_ltmsbo;
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(captured.has("size ltmsgo: 1040/1040, size ltmsbo 24191/24192\n"));

    calc.ltms.ltmsgo = nullptr;
    // A missing buffer fails a normal run, whereas the initial call accepts it and returns 0.
    EXPECT_EQ(run(), 2);
    EXPECT_TRUE(captured.has("LTMS is missed with size_ltmsgo: 1040,"));
    EXPECT_EQ(init_preproc_if2_alg1(log, state, *scratch, records(), out), 0);
    EXPECT_TRUE(captured.has("LTMS is allowed to be missed, with size_ltmsgo: 1040,"));
    preproc_ltms(log, *scratch, calc.ltms, out);
    EXPECT_TRUE(captured.has("LTMS NULL, "));
    EXPECT_EQ(out.ltms.glb_hist[0], 1);
}

}  // namespace
}  // namespace quelmar
