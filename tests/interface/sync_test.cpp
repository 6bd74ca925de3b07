/*
 * Runs two cameras, master 0 and slave 2, and then the sync call that lets the slave take over the
 * master's curves. Each camera first calculates its own frame; the call then gets one list with
 * items of both cameras and writes the slave's output items and handle. Most tests change one
 * item, flag or tuning word and look at three things: whether the slave's output was written,
 * which case_tag its handle holds and what was logged.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "support/environment.h"
#include "support/host.h"
#include "support/sync_call.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::byte> bytes_of(const auto& record) {
    const auto bytes = std::as_bytes(std::span(&record, 1));
    return {bytes.begin(), bytes.end()};
}

constexpr int word_speed = 982;
constexpr int word_online_sync = 1435;

class Sync : public testing::Test {
  protected:
    // The hosts are already built and initialised here, so sync_follower reaches the slave only
    // with its next calc.
    Sync() {
        tuning.set(word_online_sync, 1);
        test::reset_sync();
        slave.camera->common.sync_follower = 1;
    }

    void run_cameras() {
        master.run();
        slave.run({.zoom = 2});
    }
    void run_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            run_cameras();
            call.run();
        }
    }
    // The type has to be in the list, since the result is dereferenced as it is. The search starts
    // at the end, where the master's items stand, so the last entry of a type is the one returned.
    sync_item& item_of(uint32_t type) {
        return *std::ranges::find_if(call.in.rbegin(), call.in.rend(),
                                     [&](const sync_item& i) { return i.type == type; });
    }
    // Whether the call writes the slave's output items.
    bool gives_output() {
        // No frame has -1 blocks, so any write shows. Asking costs a real sync call, with all its
        // effects on the slave's handle.
        slave.camera->out.ltm.ltm_blk_x_num = -1;
        call.run();
        return slave.out().ltm.ltm_blk_x_num != -1;
    }

    // Members are built from top to bottom and destroyed in reverse: the log and the tuning
    // outlast both hosts, and the call, which refers to both cameras, comes last.
    test::log_capture capture;
    test::tuning_guard tuning;
    test::host master{{}, 0};
    test::host slave{{}, 2};
    test::sync_call call{*master.camera, 0, *slave.camera, 2, slave.user_id};
};

TEST_F(Sync, ATeleSlaveGetsTheMastersCurvesForItsWindow) {
    for (const auto& [master_stats, tag] : {std::pair{1, case_slave_master_stats}, {0, case_slave_own_stats}}) {
        SCOPED_TRACE(tag);
        call.info.master_stats = master_stats;
        run_cameras();
        slave.camera->pipe_info = master.camera->pipe_info;  // the same mid-tone gain
        for (int frame = 0; frame < 5; ++frame) {
            master.run();
            // Takes no new scene, unlike run(), so the slave goes on with the inputs it was given
            // above.
            slave.calc();
            call.run();
        }
        EXPECT_EQ(slave.handle().controller.frame.case_tag, tag);
        EXPECT_NEAR(slave.out().ltm.ltm_clip_th, master.out().ltm.ltm_clip_th, 8);
        EXPECT_EQ(slave.out().ltm.ltm_blk_strength, master.out().ltm.ltm_blk_strength);

        // The middle row of the slave lies within the master's, and two of its blocks within each of the master's.
        for (int col = 0; col < 12; ++col)
            EXPECT_THAT(slave.curve(4, col), ElementsAreArray(master.curve(4, 3 + col / 2))) << col;
        // Rules out that the comparison passed only because the whole row has one curve.
        EXPECT_NE(slave.curve(4, 0)[12], slave.curve(4, 11)[12]);
        // Block 59 is 4 * 12 + 11, and node 12 sits in the low half of its word 6.
        EXPECT_EQ(slave.out().ltm_reg1[42 + 16 * 59 + 6] & 0xffff, uint32_t(slave.curve(4, 11)[12]));
    }
}

TEST_F(Sync, LevelsAreConvertedToTheSlavesHdrRatio) {
    slave.camera->app_calc.hdr_ratio = slave.camera->stt_calc.hdr_ratio = 4000;
    call.info.master_stats = 1;
    call.fov_info.rt_fov_align_ptr = nullptr;
    run_frames(3);
    EXPECT_TRUE(capture.has("[ltm_sync_set_fov_win][2][7][0][0] rt_fov_align NULL \n"));
    EXPECT_NEAR(slave.out().ltm.ltm_clip_th, master.out().ltm.ltm_clip_th / 2, 4);
    EXPECT_THAT(slave.curve(8, 11), ElementsAreArray(master.curve(8, 11))) << "without windows nothing is remapped";
    EXPECT_THAT(slave.out().ltm_pipe.pipe.lxa, ElementsAreArray(master.out().ltm_pipe.pipe.lxa));
}

TEST_F(Sync, OfflineGivesNoOutputAndTheSlavesNextFrameStartsFromTheMastersCurves) {
    tuning.set(word_online_sync, 0);
    master.run({.stops = 16}, 5);
    slave.run();
    const int32_t own = slave.curve(4, 11)[8];
    // The curve the slave smooths from next, which can change while its output items do not.
    const auto held = [&] { return slave.handle().controller.alg2.tpf_out.tpf_cur_curves.at(4, 11)[8]; };

    EXPECT_FALSE(gives_output());
    EXPECT_EQ(held(), own);
    call.info.offline_sync = 1;
    EXPECT_FALSE(gives_output());
    EXPECT_EQ(held(), master.curve(4, 11)[8]);

    // At speed 0 the next frame shows the curve it starts from, and that is now the master's.
    tuning.set(word_speed, 0);
    slave.run();
    EXPECT_NEAR(slave.curve(4, 11)[1], master.curve(4, 11)[1], 1);
}

TEST_F(Sync, WithoutMasterResultsTheSlaveKeepsItsOwnCurves) {
    slave.camera->common.sync_follower = 0;
    slave.run({}, 3);
    const std::vector own(slave.curve(4, 5).begin(), slave.curve(4, 5).end());
    // Fills the master's items without a calc, so the master has no curves to hand over.
    simulated::expose(*master.camera, {});
    call.align.slave = call.align.master;
    call.run();
    EXPECT_EQ(slave.handle().controller.frame.case_tag, case_slave_own_stats);
    EXPECT_THAT(slave.curve(4, 5), ElementsAreArray(own));
}

TEST_F(Sync, EveryCallMustBringAllEightMasterItems) {
    run_frames(1);
    // The master's eight items end the list. Each is put back before the next is taken away, so
    // exactly one is missing at a time, and the last call shows that a refusal does not stick.
    for (sync_item& entry : std::span(call.in).last(8)) {
        void* data = std::exchange(entry.data, nullptr);
        EXPECT_FALSE(gives_output()) << entry.type;
        entry.data = data;
    }
    EXPECT_TRUE(gives_output());
}

TEST_F(Sync, NoPointerOutlivesItsCall) {
    run_frames(1);
    EXPECT_EQ(slave.handle().controller.inputs.ae_fov.rt_fov_align_ptr, nullptr);
    call.out.resize(3);  // no META items
    // The frame before wrote these registers through the META items. Now that those are gone the
    // zeros must stay, which shows that no address was kept.
    slave.camera->out.ltm_reg1 = {};
    EXPECT_TRUE(gives_output());
    EXPECT_THAT(slave.out().ltm_reg1, testing::Each(0U));
}

TEST_F(Sync, MasterItemsAreNeitherWrittenNorReadPastTheirSize) {
    run_cameras();
    master.camera->common.sync_follower = 1;
    const quelmar_common sent = master.camera->common;
    call.info.master_pass_only = 1;
    EXPECT_FALSE(gives_output());
    EXPECT_EQ(slave.handle().controller.frame.case_tag, case_sync_master);
    EXPECT_EQ(slave.handle().controller.inputs.isp.tg_width, 1000);
    EXPECT_TRUE(test::same_bytes(master.camera->common, sent));

    // Only two numbers arrive: the first becomes request 41, and the block count, which they do
    // not bring, comes out as 1.
    std::vector<int32_t> head = {41, 40};
    item_of(QUELMAR_IF3_SYNC_CALC_IN_MASTER_COMMON).data = head.data();
    item_of(QUELMAR_IF3_SYNC_CALC_IN_MASTER_COMMON).size = 8;
    item_of(QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE).size = 100;
    call.run();
    EXPECT_EQ(slave.handle().controller.master.req_num, 41);
    EXPECT_EQ(slave.handle().controller.inputs.isp.blk_x_num, 1);
    EXPECT_TRUE(capture.has("Invalid stt_calc_setting_table")) << "the pointer to the exposure table was cut in half";
}

TEST_F(Sync, CallsForNoSlaveDoNothing) {
    run_frames(1);
    // Camera ids run from 0 to 7. In turn: a slave out of range, a master out of range, a camera
    // that would be its own master, a camera that was never opened and a negative slave.
    for (const auto& [ci, master_cam] : {std::pair{8, 0}, {2, 8}, {2, 2}, {3, 0}, {-3, 0}}) {
        call.in.front().ci = ci;
        call.common.master_cam = master_cam;
        EXPECT_FALSE(gives_output()) << ci << " " << master_cam;
    }
    quelmar_if3_sync_calc(nullptr, nullptr, nullptr);

    // The last pair left master_cam at 0, so only the slave's id has to be restored.
    call.in.front().ci = 2;
    slave.camera->custom_glb.cust_glb_only = 1;
    slave.run();
    EXPECT_FALSE(gives_output()) << "a global-only camera follows no master";
    quelmar_if3_sync_delete();
}

// Such a call only traces its COMMON item; every output item and the handle stay as they were.
TEST_F(Sync, ANegativeMasterIsRefused) {
    run_frames(1);
    test::property_guard properties;
    properties.set("vendor.debug.ltm.log.enable", 7);
    simulated::camera::outputs& out = slave.camera->out;
    // Fills the output with a pattern, so that even a write of zeros would show.
    std::memset(&out, 0x5a, sizeof out);
    const std::vector<std::byte> sent = bytes_of(out);
    const std::vector<std::byte> before = bytes_of(slave.handle());

    for (const int32_t master_cam : {-1, -2}) {
        for (sync_item& entry : call.in) {
            // The master's items take the negative id as well, so the call agrees with itself and
            // the id alone is the reason to refuse it. The second loop changes them back for the
            // next round.
            if (entry.ci == 0) entry.ci = master_cam;
        }
        call.common.master_cam = master_cam;
        capture.clear();
        call.run();
        const std::string common_line = "QUELMAR_IF3_SYNC_CALC_IN_COMMON master " + std::to_string(master_cam) + "\n";
        EXPECT_THAT(capture.lines(), ElementsAre(testing::EndsWith(common_line)));
        EXPECT_EQ(bytes_of(out), sent);
        EXPECT_EQ(bytes_of(slave.handle()), before) << master_cam;
        for (sync_item& entry : call.in) {
            if (entry.ci == master_cam) entry.ci = 0;
        }
    }

    call.common.master_cam = 0;
    run_cameras();
    EXPECT_TRUE(gives_output());
    EXPECT_EQ(slave.handle().controller.frame.case_tag, case_slave_own_stats);
    EXPECT_TRUE(capture.has("master data copy to slave\n"));
}

TEST_F(Sync, ASlaveThatHasNoTuningYetGetsNoFrame) {
    master.run();
    // The slave is initialised but has never run, so even a call that only passes the master on
    // finds nothing to work with.
    call.info.master_pass_only = 1;
    EXPECT_FALSE(gives_output());
    EXPECT_EQ(slave.handle().controller.frame.case_tag, case_reuse);
}

TEST_F(Sync, BadWindowRecordsAreReportedAndEveryCameraHasAWindowSlot) {
    run_cameras();
    for (const int32_t cam_id : {8, -1}) {
        capture.clear();
        call.align.slave.cam_id = cam_id;
        call.run();
        EXPECT_TRUE(capture.has("rt_fov_align fail \n"));
    }

    // The slave and its master have two of the eight slots; the other six cameras take the rest.
    capture.clear();
    for (const int32_t cam_id : {1, 3, 4, 5, 6, 7}) {
        call.align.slave.cam_id = cam_id;
        call.run();
    }
    // Camera 7 got its window in the loop above. If the eight did not all fit at once, a lookup
    // would log NULL or an error.
    call.common.master_cam = 7;
    call.run();
    EXPECT_FALSE(capture.has("NULL"));
    EXPECT_FALSE(capture.has("error"));
}

TEST_F(Sync, InitChecksItsListAndInstallsNoCallback) {
    host_callbacks callbacks = {default_log_print, default_log_print, nullptr, nullptr};
    const sync_item entry = {0, QUELMAR_IF3_SYNC_INIT_EXT_FUNC, sizeof callbacks, &callbacks};
    const sync_item_list list = {1, &entry};
    // The first call is valid, as 16 is the size of a list record, and logs nothing; the second is
    // refused. Its line still reaches the capture, so the print callback from the item was not
    // installed.
    quelmar_if3_sync_init(&list, 16);
    quelmar_if3_sync_init(nullptr, 24);
    EXPECT_THAT(capture.lines(), testing::ElementsAre("[quelmar_if3_sync_init][0][0][0][0]  error, invalid parameters, "
                                                      "ptr:(nil), size:24, group_size:16\n"));
}

}  // namespace
}  // namespace quelmar
