/*
 * Checks the local tone stage, which bends each block's curve around a reference point between the
 * central curve and the block's own limits. The fixture puts simple lines in place of the earlier
 * stages' results, so expected values can be worked out by hand. Tests run the whole stage, single
 * steps of it, or the spatial smoothing that follows. Curves are changed in place, and reference
 * points and targets persist between calls.
 */
#include <gmock/gmock.h>

#include "algorithm/alg2_full/local_reference.h"
#include "support/environment.h"
#include "support/plain_blocks.h"

// The program is linked with --wrap=malloc.
namespace {
// While this is set, wrapped allocations fail, so it is raised around a single call only.
bool out_of_memory = false;
}
// The linker sends calls of malloc to the wrapper and binds this name to the real function.
extern "C" void* __real_malloc(size_t size);
extern "C" void* __wrap_malloc(size_t size) {
    return out_of_memory ? nullptr : __real_malloc(size);
}

namespace quelmar {
namespace {

using test::line_on_axis;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FieldsAre;

// 3 x 3 plain blocks under a central curve of slope 2.
class FullLocalTone : public testing::Test {
  protected:
    FullLocalTone() {
        test::make_plain_blocks(param, data.in.ltms, {3, 3});
        param.tpf_base_speed = 100;
        data.in.pipe.ctrl_enable = 1;
        data.tone.lct_top_gma = data.ltms_info.ltm_clipping_thd = data.global.ltm_ct_gma = level_max;
        data.tone.gain_gma = 2;
        data.global.gct_lut_gain = q10_one;
        data.global.central_curve_x = line_on_axis(1);
        data.global.central_curve_y = line_on_axis(2);
        data.global.central_ref_x = 514;  // 42 linear, and 510 back
    }

    // Returns block 4's curve.
    std::span<const int32_t> run() {
        // The stage overwrites these curves, so each run starts again from the block statistics.
        data.tone.lcl_blk_curves = data.in.ltms.lct_cdf;
        quelmar_alg2_get_vhdr_local_tone_info(log, data, frame);
        return data.tone.lcl_blk_curves.block(4, curve_nodes);
    }

    // A box filter, with the last of nine black curves at 900. Returns a level of the first.
    int32_t smooth() {
        param.nvram_size = 3;
        param.spf_uniform_ratio = 1024;
        // Clears what earlier calls left, so the result depends on block 8 alone.
        data.tone.lcl_blk_curves = {};
        test::fill_block(data.tone.lcl_blk_curves, 8, 900);
        get_spf_kernel_size(log, data, frame);
        return data.tone.lcl_blk_curves.values[5];
    }

    log_context log{};
    case_info frame{};
    alg2_full_data data{};
    alg2_in_param& param = data.in.param;
    full_reference_hints& hints = data.local.hints;
};

TEST_F(FullLocalTone, CustomGlobalCurveSkipsAllThreeSteps) {
    frame.custom_glb_en = frame.is_glb_only = param.spf_en = 1;
    // A full blend would put node 8 on the central curve, at 2048. The 1024 below shows that the
    // block's own curve was left alone.
    param.gbr = 1024;
    EXPECT_EQ(run()[8], 1024);
    EXPECT_EQ(smooth(), 0);
    quelmar_alg2_full_repack_block_curves(data, frame);
    EXPECT_EQ(data.curves.tpf_ref_curves.at(2, 2)[5], 0);
    frame.is_glb_only = 0;
    quelmar_alg2_full_repack_block_curves(data, frame);
    EXPECT_EQ(data.curves.tpf_ref_curves.at(2, 2)[5], 900);
}

TEST_F(FullLocalTone, TopFollowsTheTuningAndReplacesTheBlockLevel) {
    // Without the fixed top, the block's level is scaled: 3072 x 1280 / 1024 = 3840, and a ratio
    // of 0 gives white. The fixed top is white as well, or 2500 with blk_top_zero. Either of the
    // last two switches lowers that to the bound of 2200.
    struct {
        int32_t ratio, fix_en, zero, new_clip_en, low_bnd_en;
        int32_t clip, top;
    } const cases[] = {{1280, 0, 0, 0, 0, 3072, 3840}, {0, 0, 1, 0, 0, 4095, 4095},    {1280, 1, 0, 0, 0, 4095, 4095},
                       {0, 1, 1, 0, 0, 2500, 2500},    {1280, 1, 1, 1, 0, 2200, 2200}, {1280, 1, 1, 0, 1, 2200, 2200}};
    data.tone.lct_top_gma = 2500;
    data.gains.new_lct_low_bnd = 2200;
    log.debug.buf_enable = 1;
    for (const auto& c : cases) {
        // Needed in every pass, because the run writes the top back into this level.
        data.in.ltms.lct_3x3_gma.fill(3072);
        param.blk_top_ratio = c.ratio;
        param.blk_top_fix_en = c.fix_en;
        param.blk_top_zero = c.zero;
        param.new_lct_clip_en = c.new_clip_en;
        param.lct_low_bnd_en = c.low_bnd_en;
        run();
        EXPECT_THAT(data.local.debug.bounds[4], FieldsAre(510, 1000, 1024, 2048, c.clip, 1536, c.top));
        EXPECT_EQ(data.in.ltms.lct_3x3_gma[4], c.top);
    }
}

TEST_F(FullLocalTone, FourGainsWeakenTheCurve) {
    test::fill_block(data.in.ltms.lct_cdf, 4, 4096);  // so that point 0 is four times the weight
    param.blk_gain_lut_y.fill(768);
    param.face_gain_lut = {0, 1024, 1024, 0};
    hints.face_wt_map[4] = 512;
    data.global.gct_lut_gain = 512;
    param.clip_share_lut = {0, 1, 512, 256};
    data.tone.lct_top_gma = 2000;
    param.rc = 2;
    // The gains 768, 512 and 512 in 1024ths leave 192 of a weight of 1024. The clip share then
    // keeps a quarter of it, 48, or a half with rc at 0, 96.
    EXPECT_EQ(run()[0], 4 * 48);
    param.rc = 0;
    EXPECT_EQ(run()[0], 4 * 96);
}

TEST_F(FullLocalTone, ReferencePointHasThreeSourcesAndMovesAtItsSpeed) {
    // Puts the stored point back to 1000 first, since the step moves it and the distance covered
    // is what counts.
    const auto moved_from_1000 = [&] {
        data.local.blk_ref_pt_lnr[4] = 1000;
        cal_ref_pt(log, data, 4);
        return data.local.blk_ref_pt_lnr[4];
    };
    EXPECT_EQ(moved_from_1000(), 42);
    data.in.pipe.ctrl_enable = 0;
    // Chosen so that an even mix with the central reference is the middle of the axis: (514 +
    // 3582) / 2 = 2048.
    hints.ref_pt_alt = 2 * 2048 - 514;
    param.ref_pt_alt_ratio = 512;
    EXPECT_EQ(moved_from_1000(), 891);  // 2048, linear
    data.in.ae.fc = 1;
    hints.face_ref_a = 20000;
    hints.face_wt_map[4] = 512;
    // The face reference of 20000 lies far beyond white, so the result stops at 4095.
    EXPECT_EQ(moved_from_1000(), 4095);

    // Halfway between the table's 0 and 10 the speed is 20 percent, and 3095 x 20 / 100 = 619.
    hints.ref_speed_ev = 5;
    param.ref_speed_lut_x = {0, 10, 20};
    param.ref_speed_lut_y = {10, 30, 50};
    EXPECT_EQ(moved_from_1000(), 1000 + 3095 / 5);
    data.spatial.ref_tpf_bypass = 1;
    EXPECT_EQ(moved_from_1000(), 4095);
    // The face setting wins over the bypass that is still on, and moves the point by 10 percent.
    param.face_tpf_dis = 1;
    param.face_tpf_s = 10;
    EXPECT_EQ(moved_from_1000(), 1000 + 3095 / 10);
}

TEST_F(FullLocalTone, ReferenceTargetStaysBetweenTheCentralCurveAndTheLine) {
    // At 500 the central curve gives 1000, and the line to a top of 1365 gives 1500.
    const auto target = [&] { return cal_ref_target(log, data, 4, 500, find_central_bin(log, "", data, 500), 1365); };
    param.tpf_base_speed = 50;
    param.ref_target_ratio = 512;
    data.global.ltm_ct_gma = 0;
    // The goal is 1250, halfway between the curve and the line. The first call starts from 0 and
    // would reach 625, so the central curve's 1000 holds it up. The second goes halfway from 1000
    // to 1250.
    EXPECT_EQ(target(), 1000);
    EXPECT_EQ(target(), 1125);
    data.in.ae.fc = data.spatial.ref_tpf_bypass = 1;
    EXPECT_EQ(target(), 1500);
    hints.ref_target_face_map_en = 1;
    EXPECT_EQ(target(), 1000);
    data.global.ltm_ct_gma = 4000;  // a floor, surprisingly
    // The floor of 4000 is itself cut back to the line's 1500.
    EXPECT_EQ(target(), 1500);

    // An input beyond the axis gets the last node, not one past it.
    EXPECT_EQ(find_central_bin(log, "", data, 5000), 32U);
}

TEST_F(FullLocalTone, LimitCurvesOfEachMode) {
    struct {
        int32_t refine, ctrl_enable;
        point upper_mid, lower_mid;
    } const cases[] = {
        // (P0 + 3 P1 + 3 P2 + P3) / 8, from (510, 1020) and with the top at white.
        {2, 1, {2878, 3710}, {1727, 2064}},
        {1, 1, {2878, 3710}, {2310, 2563}},  // the ramp
        {-7, 1, {2878, 3710}, {2310, 2563}},
        // The shared part and the block's own. The free reference is (510, 510), which is 510 below the gain's line.
        {0, 1, {2111 + 1535, 2175 + 1535}, {575 + 1152, 639 + 1936}},
        {0, 0, {2047 + 1599, 2047 + 1408}, {511 + 1215, 511 + 1792}},
    };
    param.lcl_glb_ref_en = data.in.ae.fc = 1;
    hints.face_ref_b = 514;
    for (const auto& c : cases) {
        param.lcl_bezier_refine = c.refine;
        data.in.pipe.ctrl_enable = c.ctrl_enable;
        // Without CAE the central curve is the identity, as the stage before would deliver it.
        if (c.ctrl_enable == 0) data.global.central_curve_y = line_on_axis(1);
        const auto curve = run();
        EXPECT_TRUE(std::ranges::is_sorted(curve)) << c.refine;
        // Below the reference point the block follows the central curve, so node 2 shows its
        // slope: 256 x 2 or 256 x 1.
        EXPECT_EQ(curve[2], c.ctrl_enable == 0 ? 256 : 512);
        for (const int index : {0, 8}) {
            // Point 16 of 0 to 32 is the middle of the Bezier curve, where its weights are 1, 3, 3
            // and 1 eighths.
            EXPECT_THAT(data.local.rp_h.block(index, curve_nodes).view()[16], FieldsAre(c.upper_mid.x, c.upper_mid.y));
            EXPECT_THAT(data.local.rp_l.block(index, curve_nodes).view()[16], FieldsAre(c.lower_mid.x, c.lower_mid.y));
        }
    }
}

TEST_F(FullLocalTone, FixedReferenceReportsWhatLooksWrong) {
    log = test::verbose_log();
    const test::log_capture capture;
    param.lcl_bezier_refine = 0;
    data.tone.gain_lnr = 4705;
    // The first x lies above the reference at 510, so the search ends at bin 0, which has no left
    // neighbour, and is moved to 1.
    data.global.central_curve_x[0] = 600;
    data.global.gy_en = 1;
    // The central curve gives 1020 at the reference. A target of 1100 lies above it, which makes
    // the reported difference -80.
    data.global.gy_last = 1100;
    run();
    // The list is complete and in order: messages from the block loop appear once although nine
    // blocks run.
    EXPECT_THAT(
        capture.lines(),
        ElementsAre(
            "[quelmar_alg2_get_vhdr_local_tone_info][1][2][3][4]  Param lcl_bezier_refine = 0, cae_gain_lnr = 4705 \n",
            "[cal_ref_pt][1][2][3][4] ref_pt_tpf: ltm_speed 100, ref_pt_lnr: 42\n",
            "[quelmar_alg2_get_vhdr_local_tone_info][1][2][3][4] warning glb_ref_pt_next_bin_idx is 0, remapped to 1 "
            "for stability reason\n",
            "[gen_fix_rp_bezier_H_and_blend][1][2][3][4] ref_pt_le_y_diff: -80, must >= 0. \n",
            "[gen_fix_rp_bezier_L_and_blend][1][2][3][4] ref_pt_le_y_diff: -80, must >= 0. \n"));
    EXPECT_EQ(data.local.blk_ref_target[8], 1100);
}

TEST_F(FullLocalTone, GlobalBlendAndForcedCurves) {
    param.gbr = 256;
    // A quarter of the way from the block's 1024 to the central 2048.
    EXPECT_EQ(run()[8], 1280);

    // The forced curve also brings its own reference and threshold, and the threshold of 16380
    // still applies to the manual curves below.
    log.debug.glb_enable = 1;
    data.tone.g1 = 700;
    data.tone.central_gct = 16380;
    EXPECT_THAT(run(), ElementsAreArray(std::span(data.global.central_curve_y).first(curve_nodes)));
    EXPECT_EQ(data.global.central_ref_x, 700);
    EXPECT_EQ(data.in.ltms.glb_clipping_thd, 16380);

    param.manual_curve_mode = 1;  // linear 4095 now lies at 2181
    const auto clipped = run();
    // Node 8 gives 1024 x 4095 / 2181 = 1923. Node 18, at 2304, is the first beyond 2181 and is
    // therefore limited.
    EXPECT_THAT((words<3>{clipped[0], clipped[8], clipped[18]}), ElementsAre(0, 1923, 4095));
    param.manual_curve_mode = 2;
    EXPECT_THAT(run(), ElementsAreArray(ltm_x_axis_33));
}

TEST_F(FullLocalTone, SmoothingNeedsItsSwitchAndItsMapsButIgnoresTheView) {
    data.spatial.ref_tpf_bypass = param.spf_en = 1;
    data.in.ltms.fov_blk = {0, 1, 0, 1};
    out_of_memory = true;
    const int32_t without_maps = smooth();
    // Cleared before the checks, so that they do not run with failing allocations.
    out_of_memory = false;
    EXPECT_EQ(without_maps, 0);

    param.spf_en = 0;
    EXPECT_EQ(smooth(), 0);
    EXPECT_EQ(data.spatial.ref_tpf_bypass, 1);

    param.spf_en = log.debug.buf_enable = 1;
    // 900 / 9 = 100 needs all nine blocks, although the view set above covers only some of them.
    EXPECT_EQ(smooth(), 100);
    // Only a completed smoothing clears the bypass; with the switch off it stayed at 1.
    EXPECT_EQ(data.spatial.ref_tpf_bypass, 0);
    EXPECT_THAT(std::span(data.spatial.debug.spatial_term).first(2), ElementsAre(50, 1));
}

}  // namespace
}  // namespace quelmar
