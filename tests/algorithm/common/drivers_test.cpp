// What alg2 and the full-precision variant must both do, from the simulated camera's frames to the output records.
#include <gmock/gmock.h>

#include <cstring>

#include "support/driver_rig.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::ElementsAreArray;

constexpr simulated::scene other_scene = {.stops = 16, .pan = 0.5};
constexpr quelmar_fov_window whole_frame = {0, 0, 0, 1200, 900, 0, 1200, 900, {}};
// The same 1200 by 900 frame, but only 600 wide, so twelve output columns cover the first six of
// the whole frame.
constexpr quelmar_fov_window left_half = {0, 0, 0, 600, 900, 0, 1200, 900, {}};

template <typename Driver>
struct Drivers : testing::Test {
    test::log_capture log;

    // A camera that has seen a few frames, and has jumped to their curves.
    static auto settled(const simulated::settings& settings = {}) {
        // Three forced frames bring the output to its targets. The flag is then cleared, so that a
        // test sees ordinary smoothing from there on.
        auto rig = test::make_rig<Driver>(settings);
        rig->frame.force_do_more = 1;
        rig->run({}, 3);
        rig->frame.force_do_more = 0;
        return rig;
    }
};
using both_drivers = testing::Types<test::alg2_driver, test::full_driver>;
TYPED_TEST_SUITE(Drivers, both_drivers);

template <typename Record>
bool same_bytes(const Record& a, const Record& b) {
    // Padding bytes count too, so this suits only records that were filled from the same starting
    // bytes.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TYPED_TEST(Drivers, CurvesRiseAndSettleOnAStillScene) {
    const auto rig = test::make_rig<TypeParam>();
    for (int frame = 0; frame < 40; ++frame) {
        rig->run();
        // Checked on each frame, because a blend on the way could fall even if the final curve
        // rises.
        ASSERT_TRUE(rig->curves_rise()) << "frame " << frame;
    }
    // A copy, since the next run overwrites the output record.
    const ltms_blk_curve_grid before = rig->out.ltm.ltms_grid;
    rig->run();
    EXPECT_LE(rig->distance_to(before), 1);

    // The scene brightens towards the right, where its mid-tones need less lift.
    EXPECT_GT(rig->curve(4, 6)[8], rig->curve(4, 11)[8]);
    EXPECT_GT(rig->out.exif.ltm_gain_lnr, 2 * q10_one);
    const int32_t* const lxa = rig->out.ltm_pipe.lxa;
    EXPECT_TRUE(std::is_sorted(lxa, lxa + pipe_points));
    // A flat table would also count as sorted, so the ends have to differ.
    EXPECT_LT(lxa[0], lxa[pipe_points - 1]);
}

TYPED_TEST(Drivers, CurvesRiseOnOtherGridsAndRatios) {
    // A single block, the usual ten by eight, and a narrow grid of nine rows, with ratios from 1
    // to 32.
    for (const simulated::settings settings : {simulated::settings{1, 1, 8000}, {10, 8, 1000}, {3, 9, 32000}}) {
        const auto rig = this->settled(settings);
        EXPECT_EQ(rig->out.ltm.blk_x_num, settings.blk_x);
        EXPECT_EQ(rig->out.ltm.blk_y_num, settings.blk_y);
        EXPECT_EQ(rig->out.ltm_pipe.hdr_ra, settings.hdr_ratio);
        EXPECT_TRUE(rig->curves_rise()) << settings.hdr_ratio;
    }
}

TYPED_TEST(Drivers, KeptStateFrameGivesNewCurvesAndHoldsTheOld) {
    const auto rig = this->settled();
    const held_curves held = rig->held();
    const auto snapshot = [&] {
        // The tuple holds copies and not references, so the later comparison is with the values
        // from before the frame.
        return std::tuple(held.tpf_cur_curves, held.tpf_ref_curves, held.tpf_ltms_grid, held.tpf_gct,
                          held.tpf_cur_clip_th, held.tpf_clip_th);
    };
    // Values that the frame would not produce by itself. An output threshold below 8000 then shows
    // a new result, while the state must still hold these.
    held.tpf_gct = 9000;
    held.tpf_cur_clip_th = held.tpf_clip_th = 8000;
    const auto before = snapshot();

    // It runs the stages even on a cache hit.
    rig->frame.hqc_en = rig->frame.force_do_more = rig->frame.cache_en = 1;
    rig->next_frame({.stops = 16, .peak = 0.25, .pan = 0.5});
    rig->frame.case_tag = case_ae_cache_hit;
    // Called directly, because the changed scene and the tag have already been set up by hand.
    TypeParam::calc(rig->log, rig->data, rig->inputs, rig->out, rig->frame);

    EXPECT_TRUE(snapshot() == before);
    EXPECT_GT(rig->distance_to(held.tpf_cur_curves), 100);
    // The new threshold goes to the output record alone.
    EXPECT_LT(rig->out.ltm.clip_th, 8000);
    EXPECT_TRUE(rig->curves_rise());
}

TYPED_TEST(Drivers, CacheHitOnlySmoothsAndAPendingFlashStopsEverything) {
    const auto rig = this->settled();
    rig->run(other_scene);
    const blk_curve_grid target = rig->held().tpf_ref_curves;
    // How far the output still is from its targets after one smoothed frame of the new scene. This
    // has to be above 0 for the last check to mean anything.
    const int32_t distance = rig->distance_to(rig->out.ltm.blk_grid);

    rig->frame.flash_req_pending = 1;
    // Copied while the curves are still on their way, so a frame that went on smoothing would
    // change them.
    const ltms_blk_curve_grid before = rig->out.ltm.ltms_grid;
    rig->run();
    EXPECT_EQ(rig->distance_to(before), 0);

    rig->frame.flash_req_pending = 0;
    rig->frame.cache_en = 1;
    rig->frame.case_tag = case_ae_cache_hit;
    rig->run();
    // The targets are not computed again, but the output still moves closer to them.
    EXPECT_TRUE(rig->held().tpf_ref_curves == target);
    EXPECT_LT(rig->distance_to(rig->out.ltm.blk_grid), distance);
}

TYPED_TEST(Drivers, LinearModeGivesAndHoldsTheIdentity) {
    const auto rig = this->settled();
    rig->frame.ltm_linear_mode = 1;
    rig->run();

    // The held curves are replaced as well, so a later frame in normal mode starts from the
    // identity.
    const held_curves held = rig->held();
    EXPECT_THAT(nodes_of(rig->curve(8, 11)), ElementsAreArray(ltm_x_axis_33));
    EXPECT_EQ(rig->distance_to(held.tpf_ltms_grid), 0);
    for (const blk_curve_grid* grid : {&rig->out.ltm.blk_grid, &held.tpf_blk_grid, &held.tpf_ref_curves,
                                       &held.tpf_cur_curves, &held.isz_backup_curves})
        EXPECT_EQ(rig->distance_to(*grid), 0);
    EXPECT_THAT((words<3>{rig->out.ltm.clip_th, rig->out.ltm.clip_th_copy, held.tpf_cur_clip_th}), testing::Each(4095));
    // The identity maps a gain to the same level: entry 9 is 40 out of 256, which is 640 out of
    // 4096.
    EXPECT_EQ(rig->out.ltm_pipe.lxa[9], 640);
    EXPECT_GT(rig->out.ltm.clip_hb, 8 * 4095);  // still the scene's
}

TYPED_TEST(Drivers, ZoomSwitchCarriesTheCurvesAcross) {
    const auto rig = this->settled();
    const held_curves held = rig->held();
    // Three frames have run, so the next one is request 4 and still has statistics of the whole
    // frame. Request 5 is the first with zoomed ones.
    const int32_t switch_request = rig->camera->common.rn + 2;
    rig->camera->isz = {left_half, whole_frame, switch_request};
    rig->log.debug.log_warning = 1;
    rig->run();
    EXPECT_TRUE(this->log.has(" req 4 backup ISZ sync curve \n"));

    // The left half now fills the output, while the held curves still match the statistics.
    const blk_curve& middle = held.tpf_cur_curves.at(4, 5);
    const blk_curve& right = held.tpf_cur_curves.at(4, 11);
    // Without a clear difference between the two blocks, the tolerance of 20 below could also
    // accept a curve that was not moved.
    ASSERT_GT(middle[8] - right[8], 100);
    EXPECT_NEAR(rig->curve(4, 11)[8], middle[8], 20);
    EXPECT_EQ(rig->distance_to(held.isz_backup_curves), 0);

    // The first frame with zoomed statistics starts from that output.
    const ltms_blk_curve_grid zoomed = rig->out.ltm.ltms_grid;
    const int32_t jump = rig->distance_to(held.tpf_cur_curves);
    rig->run();
    EXPECT_EQ(rig->inputs.isp.isz_sync_flag, 0);
    EXPECT_LT(rig->distance_to(zoomed), jump / 2);
    // Statistics and output share one window again, so the held curves need no conversion.
    EXPECT_EQ(rig->distance_to(held.tpf_cur_curves), 0);
}

TYPED_TEST(Drivers, GlobalOnlyGivesAllBlocksOneCurveAndNoZoomBackup) {
    const auto rig = this->settled();
    const blk_curve_grid backup = rig->held().isz_backup_curves;
    // A pending switch would normally refresh the backup, so an unchanged one shows that this mode
    // leaves it out.
    rig->camera->isz = {left_half, whole_frame, 100};
    rig->frame.is_glb_only = rig->frame.force_do_more = 1;
    rig->run();

    EXPECT_TRUE(rig->curves_rise());
    EXPECT_THAT(nodes_of(rig->curve(0, 0)), ElementsAreArray(nodes_of(rig->curve(8, 11))));
    EXPECT_TRUE(rig->held().isz_backup_curves == backup);
}

TYPED_TEST(Drivers, SyncSlaveGetsTheHeldCurvesInItsOwnWindow) {
    // The master's window comes first, then the slave's. It is static because the camera keeps
    // only its address.
    static constexpr rt_fov_align fov = {0, whole_frame, left_half};
    for (const frame_case tag : {case_slave_master_stats, case_slave_own_stats}) {
        const auto rig = this->settled();
        const ltms_blk_curve_grid master = rig->out.ltm.ltms_grid;
        rig->camera->ae_fov_info.rt_fov_align_ptr = &fov;

        // A master with the slave's anchors: the sync gain is 1.
        rig->frame.sync_mode = QUELMAR_SYNC_MASTER;
        // Has to run as master before the tag and the mode change, as this is where the anchors
        // for the gain are stored.
        rig->preprocess();

        rig->frame.case_tag = tag;
        rig->frame.sync_mode =
            tag == case_slave_own_stats ? QUELMAR_SYNC_SLAVE_OWN_STATS : QUELMAR_SYNC_SLAVE_MASTER_STATS;
        rig->run_init_setting();

        EXPECT_TRUE(rig->curves_rise());
        // The slave's last column shows what the master has near the middle. The curve is taken
        // over exactly, without smoothing.
        EXPECT_THAT(nodes_of(rig->curve(4, 11)), ElementsAreArray(nodes_of(master.at(4, 5)))) << tag;
        EXPECT_EQ(rig->distance_to(rig->held().tpf_cur_curves), 0);
    }
}

TYPED_TEST(Drivers, ResultBeforeTheFirstFrameIsTheIdentity) {
    // No frame has run, so the curves, the ratio and the grid come from defaults and the camera's
    // settings.
    const auto rig = test::make_rig<TypeParam>();
    rig->frame.case_tag = case_no_result_yet;
    rig->run_init_setting();

    EXPECT_EQ(rig->out.ltm.grid().count(), 80);
    // The last of the 8 by 10 blocks in use.
    EXPECT_THAT(nodes_of(rig->curve(7, 9)), ElementsAreArray(ltm_x_axis_33));
    EXPECT_EQ(rig->out.ltm.clip_th, 4095);
    EXPECT_EQ(rig->out.ltm.hdr_ratio, 8000);
    EXPECT_EQ(rig->out.ltm_pipe.hdr_ra, 8000);
    EXPECT_EQ(rig->out.ltms.bin_interval, 257);
}

TYPED_TEST(Drivers, LogsAndDumpsChangeNoOutput) {
    const auto quiet = test::make_rig<TypeParam>();
    quiet->run({}, 2);

    const auto loud = test::make_rig<TypeParam>();
    // Copies the debug switches alone, so the rest of the log context stays the same as in the
    // quiet rig.
    loud->log.debug = test::verbose_log().debug;
    debug_settings& debug = loud->log.debug;
    debug.buf_enable = debug.autotesttool_enable = debug.autover_luma_enable = 1;
    debug.log_level = 3;
    loud->run({}, 2);

    EXPECT_TRUE(same_bytes(loud->out.ltm, quiet->out.ltm));
    EXPECT_TRUE(same_bytes(loud->out.ltms, quiet->out.ltms));
    EXPECT_TRUE(same_bytes(loud->out.ltm_pipe, quiet->out.ltm_pipe));
    EXPECT_TRUE(same_bytes(loud->out.exif, quiet->out.exif));
    // Each frame prints 256 bins in rows of 16. The capture covers both rigs, so the exact count
    // also shows that the quiet one printed none.
    EXPECT_EQ(this->log.lines_with("ltmso glb lum hist").size(), 2 * 16U);
    EXPECT_EQ(this->log.lines_with("[kex_log_global]").size(), 2U);
}

}  // namespace
}  // namespace quelmar
