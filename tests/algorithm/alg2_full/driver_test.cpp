// The variant from end to end on the simulated camera. What it shares with alg2 is in common/drivers_test.cpp.
#include <gmock/gmock.h>

#include "support/driver_rig.h"
#include "support/environment.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using full_rig = test::driver_rig<test::full_driver>;

// Holds one simulated camera with its driver. The log capture comes first, so it is already
// listening while the rig is made and outlives it.
struct FullDriver : testing::Test {
    test::log_capture log;
    std::unique_ptr<full_rig> rig = test::make_rig<test::full_driver>();

    // y = 4x up to white, in linear levels.
    void give_custom_curve() {
        // The 33 points end at x = 2048. Point 16, at x = 1024, is the first that the limit
        // touches: 4096 becomes 4095.
        for (int i = 0; i < curve_nodes; ++i) {
            rig->camera->custom_glb.x[i] = 64 * i;
            rig->camera->custom_glb.y[i] = std::min(256 * i, 4095);
        }
        rig->frame.custom_glb_en = 1;
    }
};

// Three frames that jump to their curves, on inputs that `change` has edited.
std::unique_ptr<full_rig> run_with(void (*change)(alg2_input_set&)) {
    auto rig = test::make_rig<test::full_driver>();
    // Without smoothing, the final curves show the edited setting and not a mixture with the
    // starting curves.
    rig->frame.force_do_more = 1;
    for (int frame = 0; frame < 3; ++frame) {
        rig->next_frame();
        // The edit has to sit between the frame's new inputs and the pipe that reads them, and is
        // repeated for each frame.
        change(rig->inputs);
        quelmar_alg2_full_set_out_ltm_pipe(rig->log, rig->data, rig->inputs, rig->out, rig->frame);
    }
    return rig;
}

TEST_F(FullDriver, CurvesRiseUnderEachWayOfMakingThem) {
    // Each entry gets a rig of its own and alters one setting, so a failure names its cause by
    // index. The first flips the default instead of assuming it.
    void (*const changes[])(alg2_input_set&) = {
        [](alg2_input_set& in) { in.param.gm_smth = !in.param.gm_smth; },
        [](alg2_input_set& in) { in.param.glb_curve_33bin_en = 0; },
        [](alg2_input_set& in) { in.param.lcl_bezier_refine = 0; },
        [](alg2_input_set& in) { in.param.lcl_bezier_refine = 1; },
        [](alg2_input_set& in) { in.param.lcl_bezier_refine = 2; },
        [](alg2_input_set& in) { in.param.spf_en = 0; },
    };
    for (const auto& change : changes) EXPECT_TRUE(run_with(change)->curves_rise()) << "change " << &change - changes;
}

// Without a reference point the blocks keep their own cumulative curves, which need not start at 0.
TEST_F(FullDriver, CurvesAreNotBlackWithoutCae) {
    rig = run_with([](alg2_input_set& in) { in.pipe.ctrl_enable = QUELMAR_CAE_OFF; });
    for (const block b : blocks_of(rig->out.ltm.grid())) {
        const auto nodes = nodes_of(rig->curve(b.row, b.col));
        EXPECT_TRUE(std::ranges::is_sorted(nodes)) << b.index;
        EXPECT_GT(nodes[16], 1000) << b.index;
    }
}

TEST_F(FullDriver, CurvesRiseWith65Bins) {
    constexpr size_t tuning_word_33_bins = 1137;
    test::tuning_guard tuning;
    tuning.set(tuning_word_33_bins, 0);
    rig->frame.force_do_more = 1;
    rig->run({}, 3);
    // Stops here if the tuning word no longer selects 65 bins, as the checks below would then pass
    // on 33.
    ASSERT_EQ(rig->inputs.ltms.curve_bin_num, 65);
    EXPECT_TRUE(rig->curves_rise());

    rig->frame.is_glb_only = 1;
    rig->run();
    EXPECT_TRUE(rig->curves_rise());
}

TEST_F(FullDriver, CustomCurveGoesToEveryBlockWhenGlobalOnly) {
    give_custom_curve();
    rig->frame.is_glb_only = 1;
    rig->run();

    EXPECT_TRUE(rig->curves_rise());
    // The custom curve's last x, 64 x 32 = 2048, sets the threshold, which is output divided by 8.
    // Node 16 is half of that range in the gamma domain, where a linear gain of 4 acts as
    // 4^(1/2.2).
    EXPECT_EQ(rig->out.ltm.clip_th, 2048 / 8);
    EXPECT_NEAR(rig->curve(8, 11)[16], 2806, 3);  // 0.5 x (4 x 2048 / 4095)^(1/2.2) x 4095
    EXPECT_EQ(rig->curve(0, 0), rig->curve(8, 11));
}

TEST_F(FullDriver, CustomCurveAloneHoldsTheCurvesStill) {
    rig->run({}, 2);
    const ltms_blk_curve_grid before = rig->out.ltm.ltms_grid;
    give_custom_curve();
    // The scene changes together with the curve, so curves that were still being updated would
    // show a distance.
    rig->run({.stops = 16, .pan = 0.5});
    EXPECT_EQ(rig->distance_to(before), 0);
}

TEST_F(FullDriver, LargeSyncGainSmoothsInsteadOfScaling) {
    constexpr quelmar_fov_window whole_frame = {0, 0, 0, 1200, 900, 0, 1200, 900, {}};
    // Both windows are the whole frame, so aligning the views moves nothing and only the gain can
    // change the curves. The input record keeps a pointer to this object.
    static constexpr rt_fov_align fov = {0, whole_frame, whole_frame};
    rig->run({}, 2);
    rig->inputs.ae_fov.rt_fov_align_ptr = &fov;
    rig->frame.sync_mode = QUELMAR_SYNC_SLAVE_OWN_STATS;
    // 1200 is the last gain that scales the threshold, and 1201 the first that smooths the curves
    // instead.
    for (const int32_t mlct_gain : {1200, 1201}) {
        // Taken anew in each pass, because the pass before has already changed the threshold.
        const ltms_blk_curve_grid before = rig->out.ltm.ltms_grid;
        const int32_t clip_th = rig->out.ltm.clip_th;
        rig->inputs.pipe.mlct_gain = mlct_gain;
        quelmar_alg2_full_calc_init_setting(rig->log, rig->data, rig->inputs, rig->out, rig->frame);

        EXPECT_TRUE(rig->curves_rise());
        EXPECT_EQ(rig->distance_to(before) == 0, mlct_gain == 1200);
        // The gain counts in 1024ths, and 512 rounds to nearest: a threshold of 4096 would become
        // 4800. Comparing two truth values lets one line demand equality at 1200 and a difference
        // at 1201.
        EXPECT_EQ(rig->out.ltm.clip_th == (clip_th * mlct_gain + 512) / 1024, mlct_gain == 1200);
    }
}

TEST_F(FullDriver, ExifDescribesTheFrame) {
    rig->run({}, 2);
    const alg2_out_exif& exif = rig->out.exif;
    EXPECT_THAT((words<3>{exif.exif_ver, exif.exif_ver2, exif.exif_six}), ElementsAre(14678, 14678, 6));
    EXPECT_EQ(exif.gct, rig->inputs.ltms.glb_clipping_thd);
    EXPECT_EQ(exif.quelmar_gain_ra, exif.ltm_gain_lnr / 8);
    EXPECT_THAT(exif.anchor_thd_lnr, ElementsAreArray(rig->inputs.pipe.anchor_thd_lnr));
    // The exif level is a sixteenth of the pipe level, and the tolerance of 1 leaves the rounding
    // open.
    for (int i = 0; i < pipe_points; ++i) EXPECT_NEAR(exif.pipe_level[i], rig->out.ltm_pipe.lxa[i] / 16.0, 1) << i;
}

TEST_F(FullDriver, TestToolGetsTwoLinesOfTwelveValuesARow) {
    rig = test::make_rig<test::full_driver>({.blk_x = 2, .blk_y = 3});
    rig->log.debug.autotesttool_enable = 1;
    rig->run();

    const auto lines = log.lines_with("[kex_log]");
    // Three block rows give a Before and an After line each, in pairs, so row 2 is at indices 4
    // and 5.
    ASSERT_EQ(lines.size(), 6U);
    // Two columns fill the first two of the twelve places, and the other ten are padded with 0.
    const std::string values = "\\[2][1-9][0-9]*,[1-9][0-9]*(,0){10} \n$";
    EXPECT_THAT(lines[4], testing::ContainsRegex("\\[KEX]\\[Tone] cam_id 0 BeforeLtmApl" + values));
    EXPECT_THAT(lines[5], testing::ContainsRegex("\\[KEX]\\[Tone] cam_id 0 AfterLtmApl" + values));
}

}  // namespace
}  // namespace quelmar
