#include "algorithm/alg2/init_setting.h"

#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/alg2/driver.h"
#include "support/curves.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using test::flat;
using test::ramp;
using testing::ElementsAre;

// A slave of one row of two blocks that holds its master's curves. A pending flash keeps the stages from running, so
// that their results can be made by hand.
struct InitSetting : testing::Test {
    std::unique_ptr<alg2_data> data = std::make_unique<alg2_data>();
    std::unique_ptr<alg2_input_set> in = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    alg2_out_ltm& ltm = out->ltm;
    static constexpr quelmar_fov_window whole = {0, 0, 0, 4000, 3000, 0, 4000, 3000, {}};
    rt_fov_align fov = {0, whole, whole};
    case_info frame{};
    test::log_capture log;

    InitSetting() {
        quelmar_alg2_init(*data, *in, *out);
        in->ltms.blk_y_num = 1;
        in->ltms.blk_x_num = 2;
        in->ltms.curve_bin_num = curve_nodes;
        in->ltms.glb_clipping_thd = ltm.clip_th = 8192;
        in->ae.app_hdr_ratio = 1000;
        in->pipe.mlct_gain = 1024;
        in->ae_fov.rt_fov_align_ptr = &fov;
        frame.sync_mode = QUELMAR_SYNC_SLAVE_OWN_STATS;
        frame.case_tag = case_slave_own_stats;
        frame.flash_req_pending = 1;
        hold(ramp(64), ramp(64));
    }

    void hold(const blk_curve& left, const blk_curve& right) {
        data->tpf.tpf_ltms_grid.at(0, 0) = data->tpf_out.tpf_cur_curves.at(0, 0) = left;
        data->tpf.tpf_ltms_grid.at(0, 1) = data->tpf_out.tpf_cur_curves.at(0, 1) = right;
    }
    void run() { quelmar_alg2_data_calc_init_setting(test::verbose_log(), *data, *in, *out, frame); }

    // A block's curve, which every grid must agree on.
    const blk_curve& published(int col) const {
        const blk_curve& curve = ltm.ltms_grid.at(0, col);
        for (const auto* grid : {&ltm.blk_grid, &data->tpf_out.tpf_cur_curves, &data->tpf_out.tpf_ref_curves})
            EXPECT_EQ(grid->at(0, col), curve);
        return curve;
    }
};

TEST_F(InitSetting, WithoutAMasterOnlyAnchorsAndZoomRestoreRun) {
    in->pipe.mlct_gain = 2048;
    for (const bool sync : {false, true}) {
        frame.sync_mode = sync ? QUELMAR_SYNC_SLAVE_OWN_STATS : QUELMAR_SYNC_OFF;
        in->ae_fov.rt_fov_align_ptr = sync ? nullptr : &fov;
        in->ae.app_hdr_ratio += 1000;
        in->isp.isz_sync_flag = 1;
        data->tpf.isz_backup_curves.at(0, 0) = flat(in->ae.app_hdr_ratio);
        run();
        EXPECT_EQ(ltm.clip_th, 8192);
        EXPECT_EQ(out->ltm_pipe.lxa[23], 4095);
        EXPECT_EQ(out->ltm_pipe.hdr_ra, in->ae.app_hdr_ratio);
        EXPECT_EQ(data->tpf_out.tpf_cur_curves.at(0, 0), flat(in->ae.app_hdr_ratio));
    }
    EXPECT_TRUE(log.has("[quelmar_alg2_data_calc_init_setting][1][2][3][4]  restore ISZ curve \n"));
}

TEST_F(InitSetting, GainScalesTheThresholdAndTheNextFrameStartsFromIt) {
    ltm.clip_th = 1 << 22;  // the product needs 64 bits
    in->pipe.mlct_gain = 1200;
    in->ae.pline_index_f = 700;
    out->lcl_curve.ref_pt[1] = 55;
    out->ltms_ct.hw_ct = 9000;
    run();
    EXPECT_THAT((words<3>{ltm.clip_th, ltm.clip_th_copy, data->tpf_out.tpf_cur_clip_th}), testing::Each(1200 << 12));
    EXPECT_EQ(published(1), ramp(64));
    EXPECT_EQ(ltm.blk_x_num, 2);
    EXPECT_EQ(out->ltms.hw_ct, 9000);
    EXPECT_EQ(data->tpf_out.pred_gct_prev, 8192);
    EXPECT_EQ(data->tpf_out.pre_pline_idx_f, 700);
    EXPECT_EQ(data->tpf_out.histories.tpf_blk_stat_b[1], 55);
    EXPECT_THAT(log.lines_with("mlct"),
                ElementsAre("[quelmar_alg2_data_calc_init_setting][1][2][3][4] mlct 1200 4915200"));
}

TEST_F(InitSetting, LowThresholdExpandsToTheFullAxis) {
    ltm.clip_th = 1782;
    in->pipe.mlct_gain = 512;  // 891 is half of 4095 in the gamma domain
    run();
    EXPECT_EQ(ltm.clip_th_copy, 4095);
    for (int i = 0; i < curve_nodes; ++i) EXPECT_NEAR(published(0)[i], std::min(128 * i, 2048), 1) << i;
}

// Under a threshold of 4094 node 11 lies at 1407.49999, just before the full axis's 1408. Single precision would
// round it onto that.
TEST_F(InitSetting, ExpansionPlacesTheNodesInDoublePrecision) {
    ltm.clip_th = 4094;
    hold(ramp(100), ramp(100));
    run();
    EXPECT_EQ(published(0)[11], 1101);  // 1 / 128 of the way to node 12
}

// The slave's own threshold is 1 / 2^2.2 of the new one, so its positions are halved.
TEST_F(InitSetting, LargeGainRaisesTheHighlightsToTheSlavesOwnWhite) {
    in->pipe.mlct_gain = 4705;
    out->glb_curve.ref_point_rgct = 1024;          // node 4 of the held curves
    out->spf.spf_grid.at(0, 0) = ramp(100);        // never white: its end counts, node 16
    out->spf.spf_grid.at(0, 1) = ramp(100, 2490);  // white at its node 16, which is node 8
    run();
    const auto nodes = [&](int col) {
        const blk_curve& curve = published(col);
        return words<5>{curve[4], curve[6], curve[8], curve[16], curve[32]};
    };
    const auto near = [](int32_t level) { return testing::AllOf(testing::Ge(level - 2), testing::Le(level + 2)); };
    EXPECT_THAT(nodes(0), ElementsAre(256, near(576), near(1024), 4095, 4095));  // gain 4: 1/6 and 1/3 of the way
    EXPECT_THAT(nodes(1), ElementsAre(256, near(1727), 4095, 4095, 4095));       // gain 8: half of the way
}

TEST_F(InitSetting, PipeTableIsBuiltInTheViewOfTheStatistics) {
    fov.slave.x_end = 2000;  // only the left block is seen
    for (const frame_case tag : {case_slave_own_stats, case_slave_master_stats}) {
        hold(ramp(64), ramp(128));
        frame.case_tag = tag;
        run();
        EXPECT_EQ(published(1), ramp(64));
        EXPECT_EQ(data->tpf.tpf_joint_curve, ramp(tag == case_slave_own_stats ? 64 : 96));
    }
    EXPECT_NEAR(out->ltm_pipe.lxa[13], 2806, 1);  // 1536 is the middle: 2048 x 2^(1/2.2)

    frame.ltm_linear_mode = 1;
    run();
    EXPECT_EQ(out->ltm_pipe.lxa[13], 1536);
}

TEST_F(InitSetting, EmptyGridHasNoWeight) {
    in->ltms.blk_x_num = 0;
    in->param.wglb = 2;
    run();
    EXPECT_TRUE(log.has("[quelmar_alg2_data_calc_init_setting][1][2][3][4] tpf weight_sum 0!"));
    EXPECT_EQ(data->tpf.tpf_joint_curve, blk_curve{});
}

}  // namespace
}  // namespace quelmar
