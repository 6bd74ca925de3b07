#include <gmock/gmock.h>

#include <algorithm>

#include "support/environment.h"
#include "support/preprocessed.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

class PipeItem : public testing::Test, public test::preprocessed {
  protected:
    PipeItem() : preprocessed({.hdr_ratio = 2000}) {}

    void set_curve(const std::vector<int32_t>& x, const std::vector<int32_t>& y, const anchor_triple& indexes = {}) {
        info.ctrl_enable = QUELMAR_CAE_CURVE;
        info.tone_curve_point_num = int32_t(x.size());
        std::ranges::copy(x, info.x);
        std::ranges::copy(y, info.y);
        std::ranges::copy(indexes, info.anchor_idx);
    }

    void set_mid_anchor(int32_t tone, int32_t threshold) {
        info.tone[QUELMAR_MID] = tone;
        info.th[QUELMAR_MID] = threshold;
    }

    test::tuning_guard tuning;
    test::log_capture capture;
    quelmar_pipe_info& info = camera->pipe_info;
    const alg2_in_pipe& pipe = inputs.pipe;
};

TEST_F(PipeItem, AnchorsGiveTheMidToneGainAndStayWhenControlGoesOff) {
    set_mid_anchor(100, 700);
    tuning.set(1511, 1);  // the end-point table is for curves only
    preprocess();
    EXPECT_EQ(pipe.mt_gain_hdr, 7168);
    EXPECT_EQ(pipe.mt_gain, 3584);
    EXPECT_EQ(pipe.ltm_mtr_gct, 8190);
    EXPECT_EQ(pipe.curve_x_end, 4095);
    EXPECT_EQ(pipe.curve_x_divisor, 4096);

    info = {};
    info.divisor = 5000;
    camera->app_calc.hdr_ratio = 3000;
    preprocess();
    EXPECT_EQ(pipe.anchor_thd_lnr[QUELMAR_MID], 700);
    EXPECT_EQ(pipe.scene_hdr_ratio, 3000);
    EXPECT_EQ(pipe.curve_x_divisor, 5000);
}

TEST_F(PipeItem, ACurveWithoutIndexesHasItsAnchorsWhereItCrossesThreeLevels) {
    set_curve({0, 16380}, {0, 4095});
    preprocess();
    EXPECT_THAT(pipe.cae_anchor_x, ElementsAre(1636, 7368, 12284));
    EXPECT_THAT(pipe.nor_anchor_tone_lnr, ElementsAre(818, 3684, 6142));
    EXPECT_THAT(pipe.nor_anchor_thd_lnr, ElementsAre(409, 1842, 3071));
    EXPECT_EQ(pipe.mt_gain, 256);
    EXPECT_EQ(pipe.mt_gain_hdr, 512);
    EXPECT_EQ(pipe.scene_hdr_ratio, 4000);
}

TEST_F(PipeItem, IndexesStayOnTheCurveAndAnchorsStretchToItsStart) {
    set_curve({100, 50, 1550, 3000}, {0, 10, 2000, 4095}, {1, 2, 4});
    preprocess();
    EXPECT_THAT(pipe.cae_anchor_x, ElementsAre(50, 1550, 3000));
    EXPECT_THAT(pipe.anchor_tone_lnr, ElementsAre(0, 750, 1500));

    info.anchor_idx[QUELMAR_DARK] = -1;
    preprocess();
    EXPECT_EQ(pipe.cae_anchor_x[QUELMAR_DARK], 100);
}

TEST_F(PipeItem, TheTuningClipsOrReplacesTheEndPoint) {
    set_curve({0, 16380}, {0, 4095});
    for (int knot = 0; knot < 5; ++knot) {
        tuning.set(1512 + knot, 1000 + 2000 * knot);
        tuning.set(1517 + knot, 2000 + 4000 * knot);
    }
    tuning.set(1523, 1);
    // Clipped to the HDR ratio; twice the HDR ratio; twice the unclipped end.
    for (const auto& [mode, ratio] : {std::pair{0, 2000}, {1, 4000}, {2, 8000}}) {
        tuning.set(1511, mode);
        preprocess();
        EXPECT_EQ(pipe.curve_x_end, ratio * 4095 / 1000);
        EXPECT_EQ(pipe.scene_hdr_ratio, ratio);
        EXPECT_EQ(pipe.ltm_mtr_gct, 16380);
    }
}

TEST_F(PipeItem, ASlaveComparesItsMidToneGainWithTheMasters) {
    set_mid_anchor(100, 200);
    frame.sync_mode = QUELMAR_SYNC_SLAVE_OWN_STATS;
    preprocess();
    EXPECT_EQ(pipe.mlct_gain, 512);  // no master yet

    set_mid_anchor(100, 600);
    frame.sync_mode = QUELMAR_SYNC_MASTER;
    preprocess();
    EXPECT_EQ(pipe.master_scene_hdr_ratio, 2000);

    set_mid_anchor(100, 200);
    frame.sync_mode = QUELMAR_SYNC_SLAVE_MASTER_STATS;
    preprocess();
    EXPECT_EQ(pipe.mlct_gain, 3072);
}

TEST_F(PipeItem, SelfCheckBlamesTheSourceOfBadInput) {
    log = test::verbose_log();
    preprocess();  // all anchors 0
    EXPECT_EQ(capture.lines_with("Dispatch to AE algo, ").size(), 3U);

    capture.clear();
    set_curve({0, 9000}, {0, 4096});
    preprocess();
    EXPECT_TRUE(capture.has("Dispatch to AE algo, tone_curve_point_num 2 y[0:21]: (0,4096,0,"));
    EXPECT_TRUE(capture.has(",0) x[1] 9000\n"));

    camera->ae_pipe.pipe_info = nullptr;
    preprocess();
    EXPECT_TRUE(capture.has("Dispatch to ltm mgr / AE algo, check !=null !=0 pipe_info "));
    EXPECT_TRUE(capture.has("p_pipe_info NULL"));
    EXPECT_EQ(pipe.curve_x_end, 9000);
}

}  // namespace
}  // namespace quelmar
