// The variant's defaults, input copy and output records, without its stages.
#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2_full/driver.h"
#include "algorithm/alg2_full/output_records.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

// A test starts with init's defaults in place. The log is a member, so it exists before the
// constructor's body runs and would also catch whatever that first init logs.
struct FullRecords : testing::Test {
    std::unique_ptr<alg2_full_data> data = std::make_unique<alg2_full_data>();
    std::unique_ptr<alg2_input_set> in = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    // A reference into out, so out has to be declared first: members are initialised in the order
    // of their declaration.
    alg2_out_ltm_pipe& pipe = out->ltm_pipe;
    log_context context = test::verbose_log();
    test::log_capture log;

    FullRecords() { quelmar_alg2_full_init(context, data.get(), *out); }

    // The tones are an eighth, a quarter and a half of 8000: 1591, 2180 and 2988 as gamma levels.
    void copy_anchor_inputs() {
        in->ae.app_hdr_ratio = 2000;
        in->param.glb_curve_by_real_gct_en = in->param.cae_curve_6p_en = 1;
        in->pipe.anchor_tone_lnr = {1000, 2000, 4000};
        in->pipe.nor_anchor_tone_lnr = {4000, 2000, 1000};
        in->pipe.anchor_thd_lnr = {100, 1000, 4095};
        in->pipe.am = 2000;
        in->pipe.curve_y_max = 8000;
        in->pipe.cae_anchor_x = {4000, 8000, 16000};
        in->pipe.curve_x_end = 16000;
        in->ltms.glb_clipping_thd = 4000;
        // The tests pass the state on to the record functions, and its copy of the inputs is
        // filled here, so values set in the input set count only after this call. The empty
        // context keeps the copy out of the lines that a test lists in full.
        quelmar_alg2_set_calc_in({}, *data, *in);
    }
};

TEST_F(FullRecords, DefaultsAreTheIdentity) {
    const alg2_out_ltm& ltm = out->ltm;
    EXPECT_THAT((words<6>{ltm.blk_y_num, ltm.blk_x_num, ltm.clip_th, ltm.clip_th_copy, ltm.clip_hb, ltm.lcl_top_gma}),
                ElementsAre(8, 10, 4095, 4095, 4095, 4095));
    // Init fills more blocks than the 8 by 10 in use: row 8 and column 11 hold the identity, and
    // column 12 is the first one left at zero.
    EXPECT_THAT(nodes_of(ltm.ltms_grid.at(8, 11)), ElementsAreArray(ltm_x_axis_33));
    EXPECT_THAT(nodes_of(ltm.blk_grid.at(8, 11)), ElementsAreArray(ltm_x_axis_33));
    EXPECT_THAT(ltm.ltms_grid.at(8, 12), Each(0));
    EXPECT_EQ(ltm.lcl_blk_vals[91], 4095);
    EXPECT_EQ(ltm.lcl_blk_vals[92], 0);
    EXPECT_EQ(out->ltms.ltms_blkhist_mb, 262143);

    EXPECT_THAT(pipe.at_tone, Each(0));
    // These are 100, 200 and 300 out of 4095 as gamma levels: 4095 x (100 / 4095)^(1/2.2) = 757.
    // In the same way am is 1000, which gives 2157.
    EXPECT_THAT(pipe.at_thd, ElementsAre(757, 1038, 1248));
    EXPECT_THAT(pipe.ant_thd, ElementsAre(757, 1038, 1248));
    EXPECT_EQ(pipe.am, 2157);
    EXPECT_THAT(data->pipe_table.tpf_pipe_gain, ElementsAre(0, 4, 8, 12, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 112,
                                                            128, 144, 160, 176, 192, 208, 224, 240, 256));
}

TEST_F(FullRecords, InitReportsAMissingState) {
    // The 7 is a marker: with no state, init has to return before it touches the output records.
    out->ltms.hw_ct = 7;
    quelmar_alg2_full_init(context, nullptr, *out);
    EXPECT_EQ(out->ltms.hw_ct, 7);
    EXPECT_THAT(log.lines(), ElementsAre("[quelmar_alg2_full_init][1][2][3][4]  error: algo_data null\n"));
}

TEST_F(FullRecords, CropBecomesPermille) {
    const auto window = [&] {
        quelmar_alg2_set_calc_in({}, *data, *in);
        return words<4>{data->in.window.x0, data->in.window.x1, data->in.window.y0, data->in.window.y1};
    };
    // The left edge is 1000 / 4000 = 250 permille and the right one (1000 + 2000) / 4000 = 750.
    // The height is still 0, and that gives 0 for both vertical edges instead of a division by
    // zero.
    in->isp.tg_width = 4000;
    in->isp.crop_x = in->isp.crop_y = 1000;
    in->isp.crop_w = 2000;
    in->isp.crop_h = 1000;
    EXPECT_THAT(window(), ElementsAre(250, 750, 0, 0));
    in->isp.tg_height = 3000;
    // 1000 / 3000 and 2000 / 3000, both rounded down.
    EXPECT_THAT(window(), ElementsAre(250, 750, 333, 666));
}

TEST_F(FullRecords, InputCopyTracesTheHistograms) {
    in->ltms.blk_hist_a.at(0, 0)[64] = 9;
    in->ltms.glb_hist[255] = 8;
    quelmar_alg2_set_calc_in(context, *data, *in);

    const std::string prefix = "[quelmar_alg2_set_calc_in][1][2][3][4] ";
    // One line for the block histogram, 16 lines of 16 bins for the global one, and the zoom line.
    // Bin 255 is therefore the last value of row 15.
    ASSERT_EQ(log.lines().size(), 18U);
    EXPECT_THAT(log.lines()[0], testing::StartsWith(prefix + "[set_main_in] ltmso local lum hist 0 0: 0 0 "));
    EXPECT_THAT(log.lines()[0], testing::EndsWith(" 0 9\n"));
    EXPECT_EQ(log.lines()[16], prefix + "[set_main_in] ltmso glb lum hist (15) 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 8\n");
    EXPECT_EQ(log.lines()[17], prefix + " restore ISZ curve 0 0 0 \n");
}

TEST_F(FullRecords, ZoomBackupIsRestoredOnceAndNotEarly) {
    in->isp.isz_info.first_isz_req = 10;
    in->isp.isz_sync_flag = 1;
    const auto restores = [&](int32_t stt_mag_num) {
        // Each call writes another value into the backup, so the two grids can be equal only if
        // this very call restored them.
        context.stt_mag_num = data->curves.isz_backup_curves.at(2, 3)[4] = stt_mag_num;
        quelmar_alg2_set_calc_in(context, *data, *in);
        return data->curves.tpf_cur_curves == data->curves.isz_backup_curves;
    };
    EXPECT_FALSE(restores(9));
    EXPECT_TRUE(restores(10));
    // The input keeps its request number, so what prevents a second restore at 11 is not a cleared
    // input.
    EXPECT_EQ(in->isp.isz_info.first_isz_req, 10);
    EXPECT_FALSE(restores(11));
}

TEST_F(FullRecords, PipeRecordOfAFrame) {
    copy_anchor_inputs();
    // The tones are scaled by curve_y_max, but the thresholds by 4095: 1000 gives 2157 as a
    // threshold, while a tone of 2000 out of 8000 gives 2180.
    set_out_ltm_pipe(context, *data, *in, {}, pipe);
    const std::string prefix = "[quelmar_alg2_full_set_out_ltm_pipe][1][2][3][4] ";
    EXPECT_THAT(
        log.lines(),
        ElementsAre(prefix + "central_gct:8000, hdr_ratio:2000, max_x:16000\n", prefix + "bn 33 gct 2988\n",
                    testing::StartsWith(prefix + "ece 1 lxab 4095 lxa 0 64 128 "),
                    testing::HasSubstr("at 1591 2180 2988 / 757 2157 4095 ant 1591 2180 2988 / 0 0 0 am 2180")));

    // Unlike alg2, curve mode keeps the thresholds and the six-point switch.
    data->in.pipe.ctrl_enable = QUELMAR_CAE_CURVE;
    // The tones now come from cae_anchor_x: 4000, 8000 and 16000 are a quarter, a half and the
    // whole of curve_x_end.
    set_out_ltm_pipe(context, *data, *in, {}, pipe);
    EXPECT_THAT(pipe.at_tone, ElementsAre(2180, 2988, 4095));
    EXPECT_THAT(pipe.at_thd, ElementsAre(757, 2157, 4095));
    EXPECT_EQ(pipe.cae_6p_en, 1);
}

TEST_F(FullRecords, InitSettingRenewsOnlyTheTones) {
    // Set before the copy, or the state would not see it. Even in curve mode this path takes the
    // tones from anchor_tone_lnr.
    in->pipe.ctrl_enable = QUELMAR_CAE_CURVE;
    copy_anchor_inputs();
    set_out_init_setting_anchors({}, *data, pipe);
    EXPECT_EQ(pipe.mx, 16000);
    EXPECT_THAT(pipe.at_tone, ElementsAre(1591, 2180, 2988));
    EXPECT_THAT(pipe.ant_tone, ElementsAre(2988, 2180, 1591));
    EXPECT_EQ(pipe.am, 2180);
    // Still init's values, although the inputs ask for 100, 1000 and 4095.
    EXPECT_THAT(pipe.at_thd, ElementsAre(757, 1038, 1248));
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace quelmar
