/*
 * Runs the whole sync calculation for a master and a slave camera, then checks the slave's
 * results, its alg2 data, the area's output record and the log. The fixture sets up the groups and
 * both ratios; a test fills in master fields, calls the calculation and compares. The window test
 * makes its own call, because run() passes no alignment.
 */
#include "sync/sync_step.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "support/environment.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

// A master at HDR ratio 8000 and its slave, camera 1, at 4000.
class SyncStep : public testing::Test {
  protected:
    SyncStep() {
        quelmar_sync_init_groups(*area);
        master.ltm_pipe.pipe.hdr_ra = 8000;
        // Both ratio fields of the slave get 4000, so master levels scale by 4000 / 8000 = 0.5
        // whichever of them is read.
        slave->results.ltm_pipe.hdr_ra = slave->inputs.ae.app_hdr_ratio = 4000;
    }
    void run() { quelmar_if3_alg2_sync_calc(test::verbose_log(), *area, {1, {0, 2, 7}, nullptr, true}, *slave); }

    test::log_capture capture;
    std::unique_ptr<sync_area> area = std::make_unique<sync_area>();
    std::unique_ptr<if3_alg2_controller> slave = std::make_unique<if3_alg2_controller>();
    // These references bind into *area, so area has to be declared, and thus constructed, before
    // them.
    camera_results& master = area->cameras[1].master;
    const camera_results& result = area->cameras[1].sync_out_record;
};

TEST_F(SyncStep, LevelsMoveToTheSlavesHdrRatioAndSettingsAreTakenOver) {
    quelmar_ltm_pipe& pipe = master.ltm_pipe.pipe;
    pipe.mx = 32760;
    pipe.at_tone[QUELMAR_MID] = 2048;
    pipe.at_thd[QUELMAR_MID] = pipe.ant_thd[QUELMAR_MID] = 1800;
    slave->results.ltm_pipe.ant_thd[QUELMAR_MID] = 900;
    master.ltm.ltm_clip_th = 40000;
    master.ltm.ltm_blk_strength = 100;
    master.ltms.hw_ct = 50000;
    master.ltms.bin_interval = 2056;
    master.ltms.win_x0 = 250;
    slave->alg2.ltms_ct.bin_interval = 1028;
    run();

    const alg2_output_set& own = slave->results;
    EXPECT_EQ(own.ltm_pipe.mx, 16380);
    EXPECT_EQ(own.ltm_pipe.at_tone[QUELMAR_MID], 2047) << "by way of the linear level 3566.8, truncated";
    EXPECT_EQ(own.ltm_pipe.at_thd[QUELMAR_MID], 1800);
    EXPECT_EQ(own.ltm_pipe.ant_thd[QUELMAR_MID], 900);
    EXPECT_EQ(own.ltm.clip_th, 5000);
    EXPECT_EQ(slave->alg2.tpf_out.tpf_cur_clip_th, 5000);
    EXPECT_EQ(own.ltm.lcl_top_gma, 1600);
    EXPECT_EQ(own.ltms.hw_ct, 50000);
    // The record's threshold is scaled by the ratio alone, 40000 * 4000 / 8000 = 20000; the
    // slave's clip_th of 5000 is a quarter of that.
    EXPECT_EQ(result.ltm.ltm_clip_th_2, 20000);
    EXPECT_THAT((std::array{result.ltms.bin_interval, result.ltms.clp_lb, result.ltms.win_x0, result.ltms.win_x1}),
                ElementsAre(1028, 16380, 0, 1000));
    EXPECT_TRUE(capture.has("[ltm_sync_main][In][0]req:4,gct:50000,glbhist:2056/250/0/0/0,"));
}

TEST_F(SyncStep, CurvesAreReadInTheMastersRowsAndWithinTheLargestGrid) {
    // Tags each block's last checked entry with the block's flat index, so a copied value tells
    // which block it was read from.
    for (int k = 0; k < max_blocks; ++k) master.ltm.ltm_curve_grid_a.curves[k][32] = k;
    for (const auto& [cols, block_2_3] : {std::pair{5, 13}, {500, 27}}) {
        // Row 2, column 3 is block 2 * 5 + 3 = 13 with 5 columns. 500 columns are limited to 12,
        // which gives 2 * 12 + 3 = 27.
        master.ltm.ltm_blk_x_num = cols;
        master.ltm.ltm_blk_y_num = 500;
        run();
        const alg2_data& data = slave->alg2;
        const alg2_out_ltm& out = slave->results.ltm;
        EXPECT_THAT((std::array{data.tpf.tpf_ltms_grid.at(2, 3)[32], data.tpf_out.tpf_cur_curves.at(2, 3)[32],
                                data.tpf_out.tpf_ref_curves.at(2, 3)[32], out.ltms_grid.at(2, 3)[32],
                                out.blk_grid.at(2, 3)[32]}),
                    testing::Each(block_2_3));
        EXPECT_EQ(out.blk_y_num, 9);
    }
}

TEST_F(SyncStep, AFullWindowTableIsReported) {
    rt_fov_align align{};
    align.master = {0, 0, 0, 1200, 900, 0, 1200, 900, {}};
    align.slave = {1, 0, 300, 900, 675, 225, 1200, 900, {}};
    const auto run_with_slots_of = [&](std::vector<int32_t> holders) {
        // The area is kept over all three calls, so its groups are set up again before the slots
        // are filled.
        quelmar_sync_init_groups(*area);
        holders.resize(QUELMAR_SYNC_CAMERAS, no_camera);
        for (int k = 0; k < QUELMAR_SYNC_CAMERAS; ++k) area->cameras[1].group.fov_windows[k].cam_id = holders[k];
        // The negative checks below would otherwise see messages of the previous call.
        capture.clear();
        quelmar_if3_alg2_sync_calc(test::verbose_log(), *area, {1, {0, 2, 7}, &align, true}, *slave);
    };
    // Camera 1 is the slave and camera 0 its master; 10 to 17 stand for cameras of another group.
    run_with_slots_of({10, 11, 12, 13, 14, 15, 16, 17});
    EXPECT_TRUE(capture.has("slave_data NULL \n"));
    EXPECT_TRUE(capture.has("[In] error, not found slave data, cam_id:1\n"));
    EXPECT_FALSE(capture.has("online_sync"));

    // One slot is free and the slave gets it, which leaves none for the master.
    run_with_slots_of({10, 11, 12, 13, 14, 15, 16});
    EXPECT_FALSE(capture.has("slave_data NULL \n"));
    EXPECT_TRUE(capture.has("[In] error, not found master data, cam_id:0\n"));
    EXPECT_FALSE(capture.has("online_sync"));

    // Two free slots are enough for slave and master, so the calculation goes on to the sync
    // itself.
    run_with_slots_of({10, 11, 12, 13, 14, 15});
    EXPECT_FALSE(capture.has("error"));
    EXPECT_TRUE(capture.has("online_sync"));
}

}  // namespace
}  // namespace quelmar
