/*
 * Checks how a slave camera takes over its master's curves when it starts. One call to the init
 * setting may scale the threshold by the sync gain, smooth, and remap the blocks to the slave's
 * view, changing the output and the history together. The tests tell the steps and their order
 * apart by the slopes of the ramps left behind.
 */
#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2_full/driver.h"
#include "support/curves.h"
#include "support/environment.h"
#include "support/preprocessed.h"

namespace quelmar {
namespace {

using test::ramp;

// A slave that holds its master's curves and sees only their left half.
struct FullInitSetting : testing::Test {
    std::unique_ptr<test::preprocessed> camera =
        std::make_unique<test::preprocessed>(simulated::settings{.blk_x = 2, .blk_y = 2});
    std::unique_ptr<alg2_full_data> data = std::make_unique<alg2_full_data>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    alg2_input_set& in = camera->inputs;
    alg2_out_ltm& ltm = out->ltm;
    // The first window is the master's full width of 4000, the second the slave's left 2000.
    rt_fov_align fov = {0, {0, 0, 0, 4000, 3000, 0, 4000, 3000, {}}, {0, 0, 0, 2000, 3000, 0, 4000, 3000, {}}};
    case_info frame{};
    test::log_capture log;

    FullInitSetting() {
        quelmar_alg2_full_init({}, data.get(), *out);
        camera->next_frame();
        in.ae_fov.rt_fov_align_ptr = &fov;
        in.param.wglb = 0;
        frame.sync_mode = QUELMAR_SYNC_SLAVE_OWN_STATS;
        ltm.clip_th = data->curves.tpf_cur_clip_th = 8192;
        // The columns differ, so taking a block from the wrong side shows as slope 128.
        for (const block b : blocks_of({2, 2}))
            data->curves.tpf_ltms_grid.at(b.row, b.col) = data->curves.tpf_cur_curves.at(b.row, b.col) =
                ramp(b.col == 0 ? 64 : 128);
    }

    void run(int32_t mlct_gain) {
        in.pipe.mlct_gain = mlct_gain;
        quelmar_alg2_full_calc_init_setting(test::verbose_log(), *data, in, *out, frame);
    }
};

TEST_F(FullInitSetting, WithoutAMasterOnlyTheAnchorsAreRenewed) {
    in.ae.pline_index_f = 700;
    // Either a missing window record or sync switched off is enough to leave the threshold alone.
    in.ae_fov.rt_fov_align_ptr = nullptr;
    run(512);
    frame.sync_mode = QUELMAR_SYNC_OFF;
    in.ae_fov.rt_fov_align_ptr = &fov;
    run(512);
    EXPECT_EQ(ltm.clip_th, 8192);
    EXPECT_EQ(ltm.hdr_ratio, 8000);
    EXPECT_EQ(out->ltm_pipe.hdr_ra, 8000);
    EXPECT_EQ(out->ltm_pipe.lxa[23], 4095);
    EXPECT_EQ(data->history.pre_pline_idx_f, 700);
}

TEST_F(FullInitSetting, SmallGainScalesTheThresholdAndTheCurvesAreRemappedLast) {
    run(1200);
    // 8192 x 1200 / 1024 = 9600.
    EXPECT_EQ(ltm.clip_th_copy, 9600);
    EXPECT_EQ(data->curves.tpf_cur_clip_th, 9600);
    // The joint curve averages both columns, (64 + 128) / 2 = 96, so it was made before the
    // remapping. Afterwards both columns lie in the master's left half and have slope 64.
    EXPECT_EQ(data->pipe_table.tpf_joint_curve, ramp(96));
    EXPECT_NEAR(out->ltm_pipe.lxa[13], 7763, 2);  // 1536 is the middle: 2048 x (8 x 9600 / 4095)^(1/2.2)
    for (const auto* grid : {&ltm.blk_grid, &data->curves.tpf_cur_curves, &data->curves.isz_backup_curves})
        EXPECT_EQ(grid->at(1, 1), ramp(64));
    EXPECT_EQ(data->history.blocks.tpf_blk_stat_e[3], data->in.ltms.lct_3x3_mean[3]);
    EXPECT_TRUE(log.has("[quelmar_alg2_full_calc_init_setting][1][2][3][4] mlct 1200 9600"));
    EXPECT_TRUE(log.has("[update_sync_output_curve][1][2][3][4]  req 4 backup sync curve \n"));
}

TEST_F(FullInitSetting, LowThresholdExpandsToTheFullAxis) {
    ltm.clip_th = 891;  // half of 4095 in the gamma domain
    run(1024);
    EXPECT_EQ(ltm.clip_th, 4095);
    // Stretching the axis from 891 to 4095 doubles its gamma range, so node 8 reads the old node
    // 16: 64 x 16 = 1024.
    EXPECT_NEAR(ltm.ltms_grid.at(1, 1)[8], 1024, 1);
}

TEST_F(FullInitSetting, LargeGainSmoothsTowardsTheSlavesOwnCurves) {
    // One above the largest gain that scales, so the log must lack the scaling line and show the
    // smoothing's input check.
    run(1201);
    EXPECT_FALSE(log.has("mlct 1201"));
    EXPECT_TRUE(log.has("InputDataCheck"));
    EXPECT_NE(ltm.ltms_grid.at(1, 0), ramp(64));
    EXPECT_EQ(ltm.ltms_grid.at(1, 1), ltm.ltms_grid.at(1, 0));
}

}  // namespace
}  // namespace quelmar
