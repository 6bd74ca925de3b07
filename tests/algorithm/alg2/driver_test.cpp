// What only alg2's driver does. What it shares with the variant is in common/drivers_test.cpp.
#include <gmock/gmock.h>

#include <bit>

#include "support/driver_rig.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

struct Alg2Driver : testing::Test {
    test::log_capture log;
    // The rig must be declared before out, which refers into it.
    std::unique_ptr<test::driver_rig<test::alg2_driver>> rig = test::make_rig<test::alg2_driver>();
    alg2_output_set& out = rig->out;
};

TEST_F(Alg2Driver, RecordsBeforeTheFirstFrame) {
    // The cast works only while the record is exactly 11 words long, so a new field stops the test
    // from compiling.
    EXPECT_THAT(std::bit_cast<words<11>>(out.ltms), ElementsAre(4095, 257, 0, 0, 1000, 1000, 0, 1000, 1, 0, 0));
    // Row 8, column 11 is the last block of the 12 x 9 grid, and it must already hold the
    // identity.
    EXPECT_THAT(nodes_of(out.ltm.blk_grid.at(8, 11)), ElementsAreArray(ltm_x_axis_33));
    // Blocks 0 to 107 are in use, 12 x 9 = 108 of them, and the entry after them stays 0.
    EXPECT_EQ(out.ltm.lcl_blk_vals[107], 4095);
    EXPECT_EQ(out.ltm.lcl_blk_vals[108], 0);

    const alg2_out_ltm_pipe& pipe = out.ltm_pipe;
    // The axis has fewer points than the record has room for. The zeros behind it make the
    // comparison cover the unused tail too.
    words<curve_nodes> lxa{};
    std::ranges::copy(ltm_pipe_x_axis_24, lxa.begin());
    EXPECT_THAT(pipe.lxa, ElementsAreArray(lxa));
    EXPECT_THAT(pipe.ltm_x2, ElementsAreArray(ltm_x_axis_33));
    EXPECT_THAT((words<3>{pipe.gct, pipe.mx, pipe.lxab}), Each(4095));
    EXPECT_THAT(pipe.at_tone, Each(0));  // no HDR ratio yet
    EXPECT_THAT(pipe.at_thd, ElementsAre(757, 1038, 1248));
}

TEST_F(Alg2Driver, RecordsDescribeTheFrame) {
    quelmar_common& common = rig->camera->common;
    // A window that starts at a quarter of the width and is half as wide runs from 250 to 750 in
    // thousandths. The height is not changed and gives 0 to 1000.
    common.x = common.tw / 4;
    common.w = common.tw / 2;
    rig->run({}, 3);

    EXPECT_THAT((words<4>{out.ltms.win_x0, out.ltms.win_x1, out.ltms.win_y0, out.ltms.win_y1}),
                ElementsAre(250, 750, 0, 1000));
    EXPECT_EQ(out.ltms.hdr_ratio, 8000);
    // The factor 8 is the HDR ratio of 8000 in thousandths. The same 8 divides the gain in the
    // EXIF words below.
    EXPECT_EQ(out.ltm.clip_hb, 8 * out.ltm.clip_th);

    const auto exif = std::bit_cast<words<55>>(out.exif);
    EXPECT_THAT((words<3>{exif[4], exif[13], exif[14]}), ElementsAre(14678, 14678, 6));
    EXPECT_EQ(exif[10], out.ltm_gain.ltm_gain_lnr);
    EXPECT_EQ(exif[11], exif[10] / 8);
    EXPECT_THAT(std::span(exif).subspan(21, 3), ElementsAreArray(rig->inputs.pipe.anchor_tone_lnr));
    EXPECT_THAT(std::span(exif).subspan(27, pipe_points), ElementsAreArray(out.ltm_pipe.lxa, pipe_points));
    EXPECT_EQ(exif[53], out.ltm_pipe.mx);
}

TEST_F(Alg2Driver, ZoomRestoreForgetsTheRequest) {
    alg2_in_isp& isp = rig->inputs.isp;
    isp.isz_info.first_isz_req = 10;
    isp.isz_sync_flag = 1;
    rig->log = test::verbose_log();
    rig->frame.flash_req_pending = 1;
    // The request is 10. Up to and including that number it is kept, and one line is logged for
    // each call. At 11 the request becomes -1, the last value becomes 0 and an extra line without
    // values comes first, so three calls give four lines.
    for (const int32_t stt_mag_num : {9, 10, 11}) {
        rig->log.stt_mag_num = stt_mag_num;
        quelmar_alg2_calc_meter(rig->log, rig->data, rig->inputs, out, rig->frame);
    }
    const std::string prefix = "[quelmar_alg2_calc_meter][1][2][3][4]  restore ISZ curve ";
    EXPECT_THAT(log.lines(),
                ElementsAre(prefix + "9 10 1 \n", prefix + "10 10 1 \n", prefix + "\n", prefix + "11 -1 0 \n"));
}

// Level 3 is matched exactly: at level 4 the lines are gone again. Load type 0 gives them even at
// level 0.
TEST_F(Alg2Driver, BlockLinesComeInTestLoadsAndAtLogLevelThree) {
    struct {
        int32_t load_type, log_level;
        size_t lines;
    } const cases[] = {{1, 0, 0}, {0, 0, 4}, {1, 3, 4}, {1, 4, 0}};
    for (const auto& c : cases) {
        // The capture keeps growing, so without this the count would include the lines of the
        // earlier cases.
        log.clear();
        rig->inputs.isp.load_type = c.load_type;
        rig->log.debug.log_level = c.log_level;
        rig->run();
        EXPECT_EQ(log.lines_with("[LTM] cam_id").size(), c.lines);
    }
}

TEST_F(Alg2Driver, BothCalculationsEndWithTheSummary) {
    rig->log.debug.log_dispatch = 1;
    rig->run();
    EXPECT_THAT(log.lines().back(), testing::StartsWith("[Tone_SEMIAUTO_DISPATCH_LTM]"));
    // Empties the capture, so that the second check cannot pass on the line that the first run
    // left.
    log.clear();
    rig->run_init_setting();
    EXPECT_THAT(log.lines().back(), testing::StartsWith("[Tone_SEMIAUTO_DISPATCH_LTM]"));
}

}  // namespace
}  // namespace quelmar
