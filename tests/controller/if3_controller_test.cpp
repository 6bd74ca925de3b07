/*
 * Runs simulated frames through the controller and checks which case a frame falls into and what
 * that case does to the state. A test changes camera fields, tuning words or properties, runs one
 * or more frames on a host, and reads the result from the handle or from the output curves. Where
 * a host runs several frames, their order matters, because the expected case depends on what the
 * earlier ones left behind.
 */
#include <gmock/gmock.h>

#include <functional>

#include "support/environment.h"
#include "support/host.h"

namespace quelmar {
namespace {

using simulated::camera;

// This refers to the live state of the handle, so the next frame overwrites what it shows.
const case_info& frame_of(const test::host& host) {
    return host.handle().controller.frame;
}

TEST(Controller, EachCaseRunsItsOwnLayers) {
    struct row {
        std::function<void(camera&)> change;
        frame_case tag;
        bool preprocesses;
        bool smooths;
    };
    // The last row has the case of an ordinary sync master, but without pipe_info its
    // preprocessing is skipped.
    const row rows[] = {
        {[](camera& c) { c.common.reuse_last_result = 1; }, case_reuse, false, false},
        {[](camera& c) { c.ae.se = 1; }, case_nothing_new, false, false},
        {[](camera& c) { c.common.igls = 1, c.ltms.bi = 0; }, case_nothing_new, false, false},
        {[](camera& c) { c.common.igls = 2; }, case_nothing_new, false, false},
        {[](camera& c) { c.common.igls = 1, c.ae.ach = 1; }, case_last_result, true, true},
        {[](camera& c) { c.ae.ach = 1; }, case_ae_cache_hit, false, true},
        {[](camera& c) { c.ae.se = 1, c.isz.first_isz_req = 9; }, case_normal, true, true},
        {[](camera& c) { c.common.sync_follower = 1; }, case_normal, true, true},
        {[](camera& c) { c.common.sync_mode = 2; }, case_sync_master, true, false},
        {[](camera& c) { c.common.sync_mode = 1; }, case_slave_master_stats, true, false},
        {[](camera& c) { c.common.sync_mode = 5; }, case_slave_own_stats, true, false},
        {[](camera& c) { c.common.sync_mode = 2, c.ae_pipe.pipe_info = nullptr; }, case_sync_master, false, false},
    };
    const test::log_capture quiet;
    for (const row& r : rows) {
        SCOPED_TRACE(&r - rows);
        test::host host;
        // An unchanged frame comes first, so that the second has a result to fall back on and old
        // values to be compared with.
        host.run();
        simulated::expose(*host.camera, {});
        host.camera->app_calc.hdr_ratio = 4000;
        r.change(*host.camera);
        host.calc();

        const if3_alg2_controller& controller = host.handle().controller;
        EXPECT_EQ(controller.frame.case_tag, r.tag);
        // The first frame left 8000 here. The new ratio of 4000 gets this far only if the second
        // frame was preprocessed.
        EXPECT_EQ(controller.inputs.ae.app_hdr_ratio, r.preprocesses ? 4000 : 8000);
        // Smoothing records the request it ran for, so a frame that skips it leaves the 1 of the
        // first frame.
        EXPECT_EQ(controller.alg2.tpf_out.tpf_req, r.smooths ? 2 : 1);
        // This holds for all rows, even those that reuse a result.
        EXPECT_EQ(host.out().ltm_pipe.pipe.isz_pending, host.camera->isz.first_isz_req != -1);
    }
}

TEST(Controller, TheLastResultBeforeAnyFrameIsTheIdentityAndLaterAJump) {
    test::host host;
    host.camera->common.igls = 1;
    host.run();
    EXPECT_EQ(frame_of(host).case_tag, case_no_result_yet);
    // The identity rises by 128 from node to node, so node 16 is 16 x 128 = 2048.
    EXPECT_EQ(host.curve(7, 9)[16], 2048);

    host.camera->common.igls = 0;
    host.run();
    // With a real frame behind it, the same switch now gives the last result, and the cache must
    // stay off although ach asks for it.
    host.camera->common.igls = host.camera->ae.ach = 1;
    host.run();
    EXPECT_EQ(frame_of(host).cache_en, 0);
    EXPECT_EQ(frame_of(host).force_do_more, 1);
}

TEST(Controller, GlobalOnlyFramesLeaveSync) {
    // Word 996 is tried on both sides of its limit: 1023 keeps the sync case and 1024 makes the
    // frame global only. Word 1378 does so by itself.
    for (const auto& [word, value, global_only] : {std::tuple{996, 1023, 0}, {996, 1024, 1}, {1378, 1, 1}}) {
        test::tuning_guard tuning;
        tuning.set(word, value);
        test::host host;
        host.camera->common.sync_mode = QUELMAR_SYNC_MASTER;
        host.run();
        EXPECT_EQ(frame_of(host).is_glb_only, global_only);
        EXPECT_EQ(frame_of(host).force_do_more, global_only);
        EXPECT_EQ(frame_of(host).case_tag, global_only != 0 ? case_normal : case_sync_master);
    }
}

TEST(Controller, ManualExposureIsLinearUnlessAnAppOrThePreviewSwitchSaysOtherwise) {
    struct row {
        int32_t iam;
        uint32_t app;
        int32_t any_app, preview_update, linear;
    };
    // A nonzero app turns linear mode off unless word 438 is set, and the preview property turns
    // it off as well.
    for (const row& r : {row{0, 0, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 5, 0, 0, 0}, {1, 5, 1, 0, 1}, {1, 0, 0, 1, 0}}) {
        test::tuning_guard tuning;
        tuning.set(438, r.any_app);
        test::property_guard properties;
        properties.enable_log(0);
        properties.set("vendor.debug.ae_mgr.preview.update", r.preview_update);
        test::host host;
        host.camera->ae.iam = r.iam;
        host.camera->db.key.app = r.app;
        host.run();
        EXPECT_EQ(frame_of(host).ltm_linear_mode, r.linear);
        // Node 4 of a linear curve is 4 x 128 = 512. The other curves must differ there.
        EXPECT_EQ(host.curve(0, 0)[4] == 512, r.linear == 1);
    }
}

TEST(Controller, StatisticsUpToACaptureOrAFlashAreWaitedOutUntilTheStreamStops) {
    test::host host;
    quelmar_common& common = host.camera->common;
    const auto frame = [&](int32_t rn, int32_t mn) {
        common.rn = rn;
        common.mn = mn;
        host.calc();
        // The pair holds copies, so a later frame cannot change a result already returned.
        return std::pair{frame_of(host).case_tag, frame_of(host).flash_req_pending};
    };
    host.run();

    common.ihqc = 1;
    host.camera->db.key.flash = 4;
    // The frame that asks for the flash is itself normal. The wait begins with the next one.
    EXPECT_EQ(frame(10, 9), std::pair(case_normal, 1));
    common.ihqc = 0;
    host.camera->db.key.flash = 0;
    // The request was made at rn 10, so mn 10 is still waited out and mn 11 is the first to pass.
    EXPECT_EQ(frame(11, 10), std::pair(case_reuse, 1));
    EXPECT_EQ(frame(12, 11), std::pair(case_normal, 0));
    // Numbers that start again at a low value are held back too, as the remembered 10 is still
    // there. Only the stop below clears it.
    EXPECT_EQ(frame(1, 0), std::pair(case_reuse, 1));

    host.stop();
    EXPECT_THAT(host.handle().controller.results.tpf.ring_req, testing::Each(-2));
    EXPECT_EQ(frame(1, 0), std::pair(case_normal, 0));
}

TEST(Controller, ASlaveWhoseGainIsFarFromTheMastersJumps) {
    test::property_guard properties;
    properties.enable_log(2);
    // 1200 is the last gain that counts as aligned, and 1201 is the first that makes the slave
    // jump.
    for (const int32_t master_gain : {1200, 1201}) {
        // Declared before the host, the capture outlives it and also takes the lines logged while
        // the host is destroyed.
        const test::log_capture capture;
        test::host host;
        simulated::expose(*host.camera, {});
        host.camera->pipe_info.tone[QUELMAR_MID] = 1024;
        host.camera->pipe_info.th[QUELMAR_MID] = master_gain;
        host.camera->common.sync_mode = QUELMAR_SYNC_MASTER;
        host.calc();
        host.camera->pipe_info.tone[QUELMAR_MID] = 0;  // counts as a gain of 1024
        host.camera->common.sync_mode = QUELMAR_SYNC_SLAVE_MASTER_STATS;
        host.calc();
        EXPECT_EQ(frame_of(host).force_do_more, master_gain == 1201);
        EXPECT_EQ(capture.has("se not align"), master_gain == 1201);
    }
}

}  // namespace
}  // namespace quelmar
