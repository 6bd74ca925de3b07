/*
 * Runs the calculation of the local tone curves on a small made-up grid and checks the curves, the
 * limit curves, the held state and the log lines. A test changes the tuning or the statistics,
 * calls run() and reads block 4's curve or the records themselves. The state lives in the fixture
 * and passes from one run() to the next within a test, so the order of changes and runs matters.
 * The last test runs a whole driver over a scene instead.
 */
#include "algorithm/alg2/lcl_curve.h"

#include <gmock/gmock.h>

#include "support/driver_rig.h"
#include "support/environment.h"
#include "support/plain_blocks.h"

namespace quelmar {
namespace {

using test::line_on_axis;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FieldsAre;

// 2 x 3 plain blocks under a global curve of slope 2.
class LocalCurves : public testing::Test {
  protected:
    LocalCurves() {
        use_bins(curve_nodes);
        in.pipe.ctrl_enable = 1;
        out.ltm_gain.ltm_gain_lnr = 4096;  // se_max is 2180
        // The same gain of 4 in the gamma domain: 4^(1/2.2) = 1.878, which is 1923 in 1024ths.
        out.ltm_gain.ltm_gain_gma = 1923;
        out.glb_curve.ref_point_rgct = 514;  // 42 linear, and 510 back
        quelmar_init_local_tone_curve(state);
    }

    // The statistics and both axes of the global curve must have the same number of bins, so a
    // test that changes the count does it here.
    void use_bins(int bins) {
        test::make_plain_blocks(in.param, in.ltms, {2, 3}, bins);
        out.glb_curve.glb_curve_x = line_on_axis(1, bins);
        out.glb_curve.glb_curve_y = line_on_axis(2, bins);
    }

    // Returns block 4's curve.
    std::span<const int32_t> run() {
        quelmar_calc_local_tone_curve(log, state, stage_in_of(in, out), out.lcl_curve, frame);
        return out.lcl_curve.lcl_mtr_cdf.block(4, in.ltms.curve_bin_num);
    }

    log_context log{};
    case_info frame{};
    alg2_input_set in{};
    alg2_output_set out{};
    alg2_lcl_curve_state state{};
};

TEST_F(LocalCurves, GlobalOnlyFrameFillsEveryPointAndLeavesTheRest) {
    frame.is_glb_only = 1;
    for (const int bins : {curve_nodes, max_bins}) {
        use_bins(bins);
        const auto curve = run();
        // A quarter of the axis is 1024, where the slope of 2 gives 2048. In the middle it would
        // give 4096, which is cut to 4095.
        EXPECT_THAT((words<4>{curve[0], curve[bins / 4], curve[bins / 2], curve[bins - 1]}),
                    ElementsAre(0, 2048, 4095, 4095));
    }
    EXPECT_EQ(out.lcl_curve.se_max, 2180);
    // The grid has only six blocks, but the bounds are filled up to index 107. Index 108 must keep
    // its zero.
    EXPECT_THAT(std::span(out.lcl_curve.blk_gma_bnd).subspan(107, 2), ElementsAre(4095, 0));
    EXPECT_EQ(out.lcl_curve.ref_pt[0], 0);
}

TEST_F(LocalCurves, ReferencePointIsHeldWithoutRefinementAndZeroWithoutCae) {
    run();
    // The fraction is dropped on both ways: 514 is 42.6 linear and becomes 42, and 42 is 510.7 in
    // gamma and becomes 510. The tests therefore expect 510, not 514.
    EXPECT_EQ(state.ref_pt_lnr[5], 42);
    EXPECT_THAT(std::span(out.lcl_curve.ref_pt).subspan(5, 2), ElementsAre(510, 0));
    out.glb_curve.ref_point_rgct = 1000;
    in.param.lcl_bezier_refine = 0;
    run();
    // The new level of 1000 must not come through: 510 is what the first run left.
    EXPECT_EQ(out.lcl_curve.ref_pt[5], 510);
    in.pipe.ctrl_enable = 0;
    run();
    EXPECT_EQ(out.lcl_curve.ref_pt[5], 0);
}

TEST_F(LocalCurves, TopFollowsTheTuning) {
    // The block's clip level is 3072, and 1280 / 1024 of it is 3840. With the fix on, a zero in
    // either of the first two columns gives full white. Otherwise both levels stop at se_max,
    // 2180, or with lepe at half of white, which is 4095 x 0.5^(1/2.2) = 2988.
    struct {
        int32_t ratio, zero, fix_en, lepe;
        int32_t clip, top;
    } const cases[] = {{1280, 1, 0, 0, 3072, 3840},
                       {0, 1, 1, 0, 4095, 4095},
                       {1280, 0, 1, 0, 4095, 4095},
                       {1280, 1, 1, 0, 2180, 2180},
                       {1280, 1, 1, 1, 2988, 2988}};
    in.pipe.ltm_mtr_gct = 4095;  // half of white at this ratio
    in.ae.app_hdr_ratio = 2000;
    for (const auto& c : cases) {
        in.param.blk_top_ratio = c.ratio;
        in.param.blk_top_zero = c.zero;
        in.param.blk_top_fix_en = c.fix_en;
        in.param.lepe = c.lepe;
        run();
        EXPECT_THAT(state.blk_cur_vals, FieldsAre(510, 1000, 1024, c.lepe != 0 ? 2988 : 2048, c.clip, 1536, c.top));
    }
}

TEST_F(LocalCurves, ThreeGainsWeakenTheCurveAndTheDarkShareIsHeld) {
    test::fill_block(in.ltms.lct_cdf, 4, 4096);  // so that point 0 is four times the weight
    in.param.blk_gain_lut_x.fill(8190);
    in.param.blk_gain_lut_x[0] = in.param.blk_gain_lut_y[0] = 0;  // 512 at the lowest level there is, 4095
    in.param.gct_gain_lut_y.fill(512);
    in.param.clip_share_lut = {0, 1024, 1024, 0};
    // The two gains multiply: 512 x 512 / 1024 = 256.
    EXPECT_EQ(run()[0], 4 * 256);

    in.param.rc = 2;
    EXPECT_EQ(run()[0], 4 * 192);
    // The table falls from 1024 at share 0 to 0 at share 1024, so a share of 255 gives a third
    // gain of 769, and 256 x 769 / 1024 = 192.
    EXPECT_EQ(state.blk_dark_ratio, 255);
    // The share found by the run before stays in the state and still weakens the curve.
    in.param.rc = 0;
    EXPECT_EQ(run()[0], 4 * 192);

    in.param.blk_gain_by_cae_en = 1;  // the level is where the CAE curve gives the block's mean: 8190
    // The curve's last stretch is a line from zero to (16380, 3072), so a mean of 1536 lies at
    // 8190. There the first gain is 1024 instead of 512, which doubles 192 to 384.
    out.cae_curve.cae_curve0_y.back() = 3072;
    out.cae_curve.cae_curve0_x.back() = 16380;
    EXPECT_EQ(run()[0], 4 * 384);
}

TEST_F(LocalCurves, DarkPartIsALineTheGlobalCurveOrTheBlocksOwn) {
    in.param.lcl_glb_ref_en = 1;
    out.glb_curve.glb_curve_y[1] = 300;
    out.glb_curve.glb_curve_y[2] = 400;
    in.ltms.lct_cdf.block(4, curve_nodes)[1] = 200;
    in.ltms.lct_cdf.block(4, curve_nodes)[2] = 210;
    EXPECT_THAT(run().first(4), ElementsAre(0, 256, 512, 768));
    // Node 1 takes the global curve's 300, which is above the line's 256. At node 2 the global
    // curve's 400 is below the line's 512, and the line stays.
    in.param.below_ref_glb_en = 1;
    EXPECT_THAT(run().first(4), ElementsAre(0, 300, 512, 768));
    // Now twice the block's own levels count: 400 at node 1, while 420 at node 2 is still below
    // 512.
    in.param.local_dark_contrast = 1;
    EXPECT_THAT(run().first(4), ElementsAre(0, 400, 512, 768));
}

TEST_F(LocalCurves, LimitCurvesRunFromTheReferenceToTheirEndInEveryFrame) {
    // Moving the end from 4095 to 3072 moves the middle from 1727 to 1599, an eighth of that
    // distance, as the last control point of a cubic Bezier curve has a weight of 1/8 halfway
    // along.
    struct {
        int32_t refine, rc;
        point start;
        int32_t end_x, lower_mid_x;
    } const cases[] = {{2, 0, {510, 1020}, 4095, 1727},
                       {2, 2, {510, 1020}, 3072, 1599},
                       {1, 2, {510, 1020}, 4095, 2310},
                       {3, 0, {510, 1020}, 4095, 1727},
                       {0, 0, {510, 0}, 4095, 1727}};
    in.param.lcl_glb_ref_en = 1;
    in.param.real_ct_dr_multiplier = 256;  // a quarter of the way down to a threshold of 0
    for (const auto& c : cases) {
        in.param.lcl_bezier_refine = c.refine;
        in.param.rc = c.rc;
        // The second run starts from the state of the first and must give the same limits. Blocks
        // 0 and 5 are the first and last of the grid.
        run();
        run();
        for (const int index : {0, 5}) {
            const curve_view upper = state.pac.block(index, curve_nodes).view();
            const curve_view lower = state.nac.block(index, curve_nodes).view();
            EXPECT_THAT(upper[32], FieldsAre(c.end_x, 3072)) << c.refine;
            EXPECT_THAT(lower[0], FieldsAre(c.start.x, c.start.y)) << c.refine;
            EXPECT_EQ(lower[16].x, c.lower_mid_x) << c.refine;
        }
    }
}

TEST_F(LocalCurves, HaloBlendFollowsLightValueAndRanges) {
    in.param.lcl_glb_ref_en = 1;
    // The weights are still unset in this run, which gives the level to blend from.
    const int32_t unblended = run()[12];
    in.param.wt_x_lb = 1024;
    in.param.wt_x_hb = 2048;  // the block's range of 1536 lies halfway
    in.param.wt_y_lv_th = {0, 100, 200};
    in.param.wt_y_dr_th = {2, 6, 10};
    // Light value 150 and range 4 are each halfway between two thresholds, so the weight is the
    // mean of 600, 1000, 1000 and 1496, which is the 1024 in the log.
    in.param.wt_y = {{{1, 2, 3}, {600, 1000, 4}, {1000, 1496, 5}}};
    in.ae.lv_x10 = 150;
    in.pipe.curve_x_end_permille = 3500;
    log = test::verbose_log();
    const test::log_capture capture;
    // Node 12 lies at 1536, where the global curve gives 3072. The weight of 512 takes half of
    // each.
    EXPECT_EQ(run()[12], (unblended + 3072) / 2);
    for (const char* line :
         {"[get_wt_y_hb][1][2][3][4] lv:150, dr:4, lv_idx:1/2, dr_idx:0/1\n",
          "[get_wt_y_hb][1][2][3][4] in->in_param->wt_y 1 2 3 / 600 1000 4 / 1000 1496 5\n",
          "[halo_contrast_balance][1][2][3][4] wt_y_hd:1024 wt_y_ld:0 wt_x_hb:2048 wt_x_lb:1024 lcl_dr:1536 3072 1536 "
          "4 wt:512\n",
          "[gen_local_pac_curve][1][2][3][4] after X p0/p1/p2/p3:510/2047/3072/4095\n",
          "[gen_local_nac_curve][1][2][3][4] after Y p0/p1/p2/p3:1020/1460/2339/4095\n",
          "[cal_ref_pt][1][2][3][4] ref_pt_tpf: ltm_speed 100, ref_pt_lnr: 42, ref_pt:510\n",
          "[ltms_processing][1][2][3][4] lct_low_bnd:2180, ltm_gain_lnr:4096, real_gct:4095\n",
          "[get_local_tone_curve][1][2][3][4] [1][2] after dn->lcl_mtr_cdf 0 256 512 768 "}) {
        EXPECT_TRUE(capture.has(line)) << line;
    }
}

TEST_F(LocalCurves, GlobalBlendStretchesTheAxisAndKeepsTheLastPoint) {
    for (int32_t& x : out.glb_curve.glb_curve_x) x *= 2;  // the blended axis ends at 6143
    out.glb_curve.glb_curve_y = line_on_axis(1);
    in.ltms.lct_cdf.block(4, curve_nodes).back() = 4000;
    in.param.gbr = 512;
    log.debug.buf_enable = 1;
    const auto curve = run();
    // The stretched axis has a step of 192, so node 8 lies at 1536. The block's line gives 1536
    // there and the global curve, now of slope 1/2, gives 768.
    EXPECT_EQ(curve[8], (1536 + 768) / 2);
    EXPECT_EQ(curve[32], 4000);
    // The debug copy holds the block's curve as it was before the blend.
    EXPECT_THAT(state.dbg_curve_final.block(4, curve_nodes), ElementsAreArray(in.ltms.lct_cdf.block(4, curve_nodes)));
    EXPECT_EQ(state.blk_log_tbl.top_lvl[16 + 2], 3072);
}

TEST_F(LocalCurves, SurvivesInputsThatNoFrameHasFilled) {
    in.ltms.curve_bin_num = in.param.curve_bin_num = in.ltms.glb_clipping_thd = 0;
    in.param.lcl_glb_ref_en = in.param.rc = in.param.gbr = 1;
    // With no bins there is no curve to write, and the call must still return.
    EXPECT_TRUE(run().empty());
    in.ltms.curve_bin_num = curve_nodes;
    in.ltms.bin_axis = {};
    // The size follows from curve_bin_num alone. The point is that the calculation gets through an
    // axis of zeros.
    EXPECT_EQ(run().size(), 33U);
}

TEST(LocalCurvesOfAScene, RiseAndFanOutWithEitherBinCount) {
    for (const int bins : {curve_nodes, max_bins}) {
        test::tuning_guard tuning;
        tuning.set(1137, bins == curve_nodes ? 1 : 0);
        const auto rig = test::make_rig<test::alg2_driver>();
        rig->run({}, 3);
        const packed_blocks& curves = rig->out.lcl_curve.lcl_mtr_cdf;
        for (int index = 0; index < max_blocks; ++index) {
            EXPECT_TRUE(std::ranges::is_sorted(curves.block(index, bins))) << bins << " bins, block " << index;
        }
        const auto dark = curves.block(0, bins);
        const auto bright = curves.block(11, bins);
        // Both blocks share the dark part of the curve. A third of the way up, the dark block must
        // be lifted clearly more than the bright one.
        EXPECT_EQ(dark[2], bright[2]);
        EXPECT_GT(dark[bins / 3], bright[bins / 3] + 300);
    }
}

}  // namespace
}  // namespace quelmar
