/*
 * Checks the records that are filled at the end of a frame or for the init setting: anchors, clip
 * levels and the resampled global curve. The fixture provides inputs whose quotients are simple
 * fractions of white, and each test calls one or more of the set functions and reads the output
 * set. Which source an anchor comes from depends on ctrl_enable, and the init setting reads the
 * central level from the stage's state, not from its output.
 */
#include "algorithm/alg2/output_records.h"

#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2/alg2_data.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

// The anchors below are halves, quarters and eighths of white: 2988, 2180 and 1591 as gamma levels.
struct OutputRecords : testing::Test {
    std::unique_ptr<alg2_data> data = std::make_unique<alg2_data>();
    std::unique_ptr<alg2_input_set> in = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    alg2_out_ltm_pipe& pipe = out->ltm_pipe;
    test::log_capture log;

    OutputRecords() {
        in->ae.app_hdr_ratio = 2000;
        in->ltms.glb_clipping_thd = 4000;
        in->param.glb_curve_by_real_gct_en = in->param.cae_curve_6p_en = 1;
        in->pipe.ctrl_enable = QUELMAR_CAE_ANCHORS;
        // Divided by the central level of 8000 these are an eighth, a quarter and a half. The
        // thresholds below are divided by 4095 instead: 100 gives 757, 200 gives 1038 and 300
        // gives 1248.
        in->pipe.anchor_tone_lnr = {1000, 2000, 4000};
        in->pipe.anchor_thd_lnr = {100, 200, 300};
        in->pipe.nor_anchor_thd_lnr = {300, 200, 100};
        in->pipe.am = 2000;
        in->pipe.cae_anchor_x = {4000, 8000, 16000};
        in->pipe.cae_anchor_y = {100, 1000, 4095};
        in->pipe.curve_x_end = 16000;
        out->cae_curve.central_gct = 8000;
    }
};

TEST_F(OutputRecords, PipeRecordInAnchorMode) {
    // The table comes from the tpf output. The 50 must show up as the second lxa value in the log.
    out->tpf.lxa[1] = 50;
    quelmar_alg2_set_out_ltm_pipe(test::verbose_log(), *data, *in, *out, {});

    EXPECT_EQ(pipe.cae_6p_en, 1);
    const std::string prefix = "[quelmar_alg2_set_out_ltm_pipe][1][2][3][4] ";
    EXPECT_THAT(
        log.lines(),
        ElementsAre(prefix + "central_gct:8000, hdr_ratio:2000, max_x:16000\n",
                    prefix + "after bn 33 gct 2988 clipping_thd 4000 hdr_ra 2000 max_x 16000\n",
                    testing::StartsWith(prefix + "after ece 1 lxab 4095 lxa 0 50 0 "),
                    prefix +
                        "ca 0 mx 16000 at 1591 2180 2988 / 757 1038 1248 ant 1591 2180 2988 / 1248 1038 757 "
                        "am 2180 lc 0 256 512 768 1024 1280 1536 1792 2048 2304 2560 2816 3072 3328 3584 3840 4095\n"));
}

TEST_F(OutputRecords, CurveModeTakesItsAnchorsFromTheCurve) {
    in->pipe.ctrl_enable = QUELMAR_CAE_CURVE;
    quelmar_alg2_set_out_ltm_pipe({}, *data, *in, *out, {});
    // In this mode the tones are the anchors' x over the curve's end of 16000: a quarter, a half
    // and the whole.
    EXPECT_THAT(pipe.at_tone, ElementsAre(2180, 2988, 4095));
    // The thresholds are the anchors' y over 4095, so 1000 gives 2157. The pipe's own thresholds
    // are not used.
    EXPECT_THAT(pipe.at_thd, ElementsAre(757, 2157, 4095));
    EXPECT_THAT(pipe.ant_thd, ElementsAre(757, 2157, 4095));
    // The tuning still asks for six points, but curve mode turns them off.
    EXPECT_EQ(pipe.cae_6p_en, 0);

    // The init-setting calculation takes only the tones from there.
    set_out_init_setting_anchors({}, *data, *in, *out);
    EXPECT_THAT(pipe.ant_tone, ElementsAre(2180, 2988, 4095));
    EXPECT_THAT(pipe.at_thd, ElementsAre(757, 1038, 1248));
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

// Single precision would give one level less in both.
TEST_F(OutputRecords, DefaultTonesAndAmAreDividedInDoublePrecision) {
    data->cae_curve.cae_default_anchors[0] = {100, 200, 300};
    in->ae.app_hdr_ratio = 44899;
    set_default_outputs(*data, *in, *out);
    // 100 x 44.899 is about 1.096 of white, and the tone is not cut to 4095.
    EXPECT_EQ(pipe.at_tone[0], 4270);  // 4270.00009

    in->param.dgn_16_gain_en = 2;
    in->pipe.am = 14914;
    quelmar_alg2_set_out_ltm_pipe({}, *data, *in, *out, {});
    EXPECT_EQ(pipe.am, 7369);  // 7369.00001
}

TEST_F(OutputRecords, InitSettingAnchorsUseTheStageState) {
    // The output's central level is still 8000. Only a division by the state's 4000 turns 1000,
    // 2000 and 4000 into a quarter, a half and the whole.
    data->cae_curve.central_gct = 4000;
    pipe.gct = 77;
    set_out_init_setting_anchors({}, *data, *in, *out);
    EXPECT_THAT(pipe.at_tone, ElementsAre(2180, 2988, 4095));
    // Only the anchors are set here, so a gct from an earlier step must survive.
    EXPECT_EQ(pipe.gct, 77);
    EXPECT_EQ(out->ltm.hdr_ratio, 2000);
    // The line is written even with a default log context.
    EXPECT_THAT(log.lines(), ElementsAre("[quelmar_alg2_data_calc_init_setting][0][0][0][0] central_gct:4000, "
                                         "hdr_ratio:2000, max_x:8000\n"));
}

TEST_F(OutputRecords, ClipLevels) {
    const alg2_out_ltm& ltm = out->ltm;
    const auto levels = [&](int32_t hdr_ratio, int32_t clip_th) {
        in->ae.app_hdr_ratio = hdr_ratio;
        out->tpf.tpf_clip_th = clip_th;
        set_out_ltm(*in, *out);
        return words<3>{ltm.clip_lb, ltm.clip_hb, ltm.clip_max};
    };
    in->pipe.curve_x_start = 30;
    // 4095 x 1.5 is 6142.5 and is rounded up. The curve's start of 30 has no effect until the
    // curve sets the range.
    EXPECT_THAT(levels(1500, 4095), ElementsAre(0, 6143, 16777215));
    EXPECT_THAT(levels(16000, 1000000), ElementsAre(0, 16000000, 16777215));  // the product needs 64 bits
    in->param.ct_by_curve_en = 1;
    // The range is now the curve's own, from its start to its end, whatever the ratio and the
    // threshold are.
    EXPECT_THAT(levels(1500, 4095), ElementsAre(30, 16000, 16000));
}

TEST_F(OutputRecords, GlobalCurveIsResampledUpToItsLastPoint) {
    in->pipe.scene_hdr_ratio = 3000;
    for (const int points : {33, 65}) {
        in->param.curve_bin_num = in->param.glb_curve_pt_num = points;
        // y = 2x up to x = 2048, on points that crowd at the start.
        for (int i = 0; i < points; ++i) {
            // The last stretch is far longer than the others, from 310 to 2048 with 33 points, so
            // taking points by their index would miss the line.
            out->glb_curve.glb_curve_x[i] = i == points - 1 ? 2048 : 10 * i;
            out->glb_curve.glb_curve_y[i] = 2 * out->glb_curve.glb_curve_x[i];
        }
        set_out_ltm(*in, *out);
        // The 33 nodes divide 0 to 2048 in steps of 64, where y is 128 per node. The last is 4096
        // and is not cut to 4095.
        for (int node = 0; node < curve_nodes; ++node) EXPECT_EQ(out->ltm.glb_curve_33[node], 128 * node) << points;
        EXPECT_EQ(out->ltm.glb_gct_lnr, 2613);  // (2048 / 4095)^2.2 x 4000 x 3
    }
}

}  // namespace
}  // namespace quelmar
