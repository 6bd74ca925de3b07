/*
 * Tests the log lines that describe a frame for the test tool: one group per block, one average
 * over all blocks and one summary. The fixture builds a grid whose averages can be worked out by
 * hand and captures what is logged. The block lines combine the histograms of the statistics with
 * a curve from a ring of six earlier frames, so some tests fill one slot of the ring and check
 * that it was the one chosen.
 */
#include "algorithm/alg2/driver_trace.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <numeric>

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/common/test_tool.h"
#include "support/environment.h"
#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// A 12 x 9 grid of white blocks, but for a mid-grey one at row 0, column 1.
struct TestToolLines : testing::Test {
    std::unique_ptr<alg2_data> data = std::make_unique<alg2_data>();
    std::unique_ptr<alg2_input_set> in = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> out = std::make_unique<alg2_output_set>();
    log_context context = test::verbose_log();
    test::log_capture log;

    TestToolLines() {
        in->ltms.blk_x_num = 12;
        in->ltms.blk_y_num = 9;
        in->ltms.curve_bin_num = 33;
        in->ltms.ltmso_ct = 16000;
        in->ltms.glb_clipping_thd = 8000;
        in->ltms.fov_blk = whole_grid(in->ltms.grid());
        in->ae.stt_hdr_ratio = in->ae.app_hdr_ratio = 2000;
        for (per_bin& hist : in->ltms.blk_hist_a.blocks) hist[32] = 10;
        // Half of the pixels are now in bin 0 and half in bin 32, so the mean bin is (10 x 0 + 10
        // x 32) / 20 = 16, the middle of the axis.
        in->ltms.blk_hist_a.at(0, 1)[0] = 10;

        context.stt_mag_num = 20;
        out->tpf.ring_clip_th.fill(8000);
    }

    // Gives each block of one slot the same curve. The copy has no length check, so there must be
    // no more nodes than a block curve can hold.
    void set_ring_curves(int slot, std::span<const int32_t> nodes) {
        for (blk_curve& curve : out->tpf.ring_grid[slot].blocks) std::ranges::copy(nodes, curve.begin());
    }
    // Clears the capture first, so the lines are those of this call. The next call replaces them,
    // so use the returned reference before that.
    const std::vector<std::string>& block_lines() {
        log.clear();
        kex_log(context, *data, *in, *out);
        return log.lines();
    }
};

TEST_F(TestToolLines, BlockLinesCoverTheFieldOfView) {
    in->ltms.fov_blk = {.x0 = 1, .x1 = 2, .y0 = 0, .y1 = 0};
    out->tpf.ring_req = {21, 22, 23, 24, 25, 26};
    set_ring_curves(0, ltm_x_axis_33);
    out->glb_curve.ref_point_rgct = 2048;
    out->ltm_gain.ltm_gain_lnr = 1536;

    // Bin 16 is 0.5^2.2 x 8000 = 1741 before the curve; the identity gives gamma 2048, which is linear 891.
    std::string zeros;
    // A line has 80 entries, one for each block by its index. Block 0 is outside the field of view
    // and stays 0, blocks 1 and 2 have values, and the other 77 are zeros.
    for (int i = 3; i < 80; ++i) zeros += ",0";
    const std::string prefix = "[LTM] cam_id: 1, req_num: 20, ";
    // The differences are means over the two blocks: (1741 + 8000) / 2 = 4870 and (891 + 4095) / 2
    // = 2493. The reference point 2048 is linear 1742, and the gain of 1536 / 1024 makes it 2613.
    EXPECT_THAT(block_lines(),
                ElementsAre(prefix + "buf 21 22 23 24 25 26, 0", prefix + "id: 0,1741,8000" + zeros + "\n",
                            prefix + "od: 0,891,4095" + zeros + "\n",
                            prefix + "glb_input_diff: 4870, glb_output_diff: 2493, gp_x: 1742, gp_y: 2613"));
}

TEST_F(TestToolLines, CurvesAreTheOldestThatAreNewerThanTheStatistics) {
    data->tpf_out.tpf_req_ring_idx = 4;
    out->tpf.ring_req = {20, 21, 22, 23, 18, 19};
    // For statistics of frame 20 the oldest newer curve is 21, in slot 1. For 17 it is 18, in slot
    // 4. For 23 there is no newer one, and slot 3 is used, the one just before the ring index 4.
    for (const auto& [stt_mag_num, slot] : {std::pair{20, 1}, {17, 4}, {23, 3}}) {
        context.stt_mag_num = stt_mag_num;
        // Empties the ring, so that a wrong slot would give zeros and not the curve of the case
        // before.
        out->tpf.ring_grid = {};
        set_ring_curves(slot, ltm_x_axis_33);
        EXPECT_THAT(block_lines().at(2), HasSubstr("od: 4095,891,4095,")) << stt_mag_num;
    }
}

TEST_F(TestToolLines, BlockLinesStayInsideTheGridAndDivideByNoZero) {
    in->ltms.blk_hist_a.at(0, 1)[0] = 0;
    // The field of view reaches past the grid on three sides and must be cut to it. The grey block
    // has lost its dark pixels, so all blocks are white and the mean is 8000.
    in->ltms.fov_blk = {.x0 = -5, .x1 = 40, .y0 = 0, .y1 = 40};
    EXPECT_THAT(block_lines().back(), HasSubstr("glb_input_diff: 8000,"));

    in->ae.stt_hdr_ratio = 0;
    EXPECT_THAT(block_lines().back(), HasSubstr("glb_input_diff: 0,"));

    // With no columns there is no block to divide by, and with no bins there is no histogram to
    // average.
    in->ltms.blk_x_num = in->ltms.curve_bin_num = 0;
    EXPECT_THAT(block_lines().back(), HasSubstr("glb_input_diff: 0, glb_output_diff: 0,"));

    in->ltms.curve_bin_num = 65;
    EXPECT_THAT(block_lines(), ElementsAre("[kex_log][1][2][3][4] unsupported 65 bin curve"));
}

TEST_F(TestToolLines, GlobalLineAveragesAllBlocks) {
    in->ltms.blk_x_num = 2;
    in->ltms.blk_y_num = 1;
    words<curve_nodes> axis;
    for (int node = 0; node < curve_nodes; ++node) axis[node] = 250 * node;
    blk_curve_grid curves;
    for (blk_curve& curve : curves.blocks) curve.fill(4095);
    // The grey block gets the identity, while the other keeps a flat curve at white. The expected
    // output is therefore the mean of 4095 and 142, which is 2118.
    std::ranges::copy(ltm_x_axis_33, curves.at(0, 1).begin());
    const auto line = [&] {
        kex_log_global(context, {in->ltms, 2000, axis, curves});
        return log.lines().back();
    };
    // The grey block's 1741 lies at gamma 891 on that axis, which is linear 142.
    EXPECT_EQ(line(),
              "[kex_log_global][1][2][3][4] [KEX][Tone] sensor_index:1 LtmGlobalAplReq:4 BeforeLtmGlobalApl:9741 "
              "afterLtmGlobalApl:2118 \n");

    // The curves have 33 nodes however many bins there are. Bin 16 of 65 is 378, and comes out as 4.
    in->ltms.curve_bin_num = 65;
    // White pixels in bin 32 are now only halfway along the axis, but their flat curve still gives
    // 4095. The mean with the grey block is (4095 + 4) / 2 = 2049.
    EXPECT_THAT(line(), EndsWith("afterLtmGlobalApl:2049 \n"));

    in->ltms.blk_y_num = 0;
    EXPECT_THAT(line(), EndsWith("BeforeLtmGlobalApl:0 afterLtmGlobalApl:0 \n"));
}

TEST_F(TestToolLines, SummaryNamesEachValue) {
    // Every tuning word holds its own number, and every AE word 100 more.
    words<sizeof in->param / 4> numbers;
    // A printed number shows which word it came from, so two fields that change places make the
    // test fail. For example, cwr 101 is word 1 of the AE record.
    std::iota(numbers.begin(), numbers.end(), 0);
    std::memcpy(&in->param, numbers.data(), sizeof in->param);
    std::memcpy(&in->ae, &numbers[100], sizeof in->ae);
    // Must come after the copy of the numbers, which would overwrite it. The values from 51 to 60
    // mark the fields outside the two numbered records in the same way.
    in->param.para_minor = 6;
    data->tpf.tpf_gct = 51;
    data->tpf.tpf_clip_th = 52;
    data->tpf.cwr_cwv_diff = 53;
    data->ltms_ct.ltm_gctr = 54;
    data->ltms_ct.pred_HLC = 55;
    out->ltms = default_out_ltms;
    context.debug.ae_mgr_preview_update = 56;
    context.debug.glb_enable = 57;
    case_info frame{};
    frame.subsample = 58;
    frame.cache_en = 59;
    frame.force_do_algo = 60;

    quelmar_alg2_calc_AutoDispatch_post(context, *data, *in, *out, frame);
    EXPECT_THAT(
        log.lines(),
        ElementsAre(
            "[Tone_SEMIAUTO_DISPATCH_LTM][PASS][NA][quelmar_alg2][quelmar_alg2_calc_AutoDispatch_post][1][2][4] "
            "cid 1 req 4 ltm_precheck/so:3018,6 para:165,6,3 pass:1 date 0 ltm_db_size 0 curvekit_db_size 0 "
            "dbsize_check_pass 1 db_param_id 1 lcl_bin 33 spf_s 4 ltm_blk 9 12 gct 51 gctr 52 ltmso_ct 16000 "
            "f 104 cwr 101 cwv 102 aao_hdrr 108 aeif_hdrr 1000 delta_ev 53 face_tpf_dis: 128 face_tpf_s: 129 "
            "$Rev: 14678 $ cb_ver 14678 subsample 58 cache_en 59 ltm_gctr 54 ltms_lcl 1 algo_thd_done 1 rc 37 "
            "mag 20 appev 117 ae_mau 56 gm 57 tone_mode 0 force_do_algo 60 wglb 114 d/a/b 115 116 117 gcr 119 "
            "rrc 0 gcs 122 gct_r_en 120 hlc_protect_en 121 pred_HLC 55 rvevp 180\n"));
}

}  // namespace
}  // namespace quelmar
