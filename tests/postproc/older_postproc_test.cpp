#include "postproc/older_postproc.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

#include "support/older_log.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class OlderPostproc : public testing::Test {
  protected:
    // A curve of slope 1/2 under the threshold 8190.
    OlderPostproc() {
        in.param.blk_x_num = 2;
        in.param.blk_y_num = 1;
        result.tpf.point_num = 33;
        result.tpf.clip_th = 8190;
        for (int i = 0; i < 33; ++i) {
            result.tpf.x[i] = 128 * i;
            result.tpf.x_lnr[i] = 2 * gamma_decode_by_lut(128 * i, 4095);
            result.tpf.y[i] = 64 * i;
        }
        result.global.white_gma = 2988;
        result.ltms = {
            .bin_interval = 514, .gct_from_dma = 0, .hw_ct = 9000, .ct_low_bound = 4095, .ct_high_bound = 50000};
    }

    void run() { calc_postproc_if2_alg1(log, in, result, out, 0); }

    // The output as the caller's plain words.
    std::span<const int32_t> out_words(size_t first, size_t count) {
        std::memcpy(words_.data(), &out, sizeof out);
        return std::span(words_).subspan(first, count);
    }

    test::log_capture captured;
    older_log log = test::verbose_older_log();
    std::unique_ptr<alg1_input_set> inputs = std::make_unique<alg1_input_set>();
    alg1_input_set& in = *inputs;
    alg1_output result{};
    quelmar_if2_out out{};

  private:
    words<sizeof(quelmar_if2_out) / 4> words_{};
};

TEST_F(OlderPostproc, EveryBlockGetsTheNodesAtAStrideOfTheirCount) {
    run();  // as many points as nodes
    EXPECT_THAT(out_words(32, 4), ElementsAre(1984, 2048, 0, 64));
    EXPECT_THAT(out_words(66, 2), ElementsAre(2048, 0));

    in.param.ltm_curve_cp_sel = 1;
    run();
    EXPECT_THAT(out_words(0, 5), ElementsAre(1, 0, 32, 64, 128));
    EXPECT_THAT(out_words(33, 4), ElementsAre(1984, 2048, 0, 32));
    EXPECT_THAT(out.ltm.ltm_curve_grid_b, ElementsAreArray(out.ltm.ltm_curve_grid_a));
}

TEST_F(OlderPostproc, LtmSettingsFollowTheMode) {
    const struct {
        int32_t mode, first_type, second_type, weight;
        const char* line;
    } cases[] = {
        {0, 5, 8, 15, "_LINEAR\n"},  {1, 0, 0, 14, "_GLOBAL\n"},       {2, 8, 8, 14, "_LOCAL\n"},
        {3, 5, 8, 15, "_PROTECT\n"}, {7, 1, 0, 14, "error: LTM_mode"},
    };
    for (const auto& c : cases) {
        in.param.ltm_mode = c.mode;
        run();
        EXPECT_THAT(out_words(7345, 16), ElementsAre(1, 2, 8190, 8190, 0, 0, 0, c.first_type, c.second_type, 2,
                                                     c.weight, 32, 1, 186, 1, 8190));
        EXPECT_TRUE(captured.has(c.line));
    }
    EXPECT_THAT(out_words(7467, 8), ElementsAre(8190, 1, 4, 3, 1, 10, 4, 4095));
    EXPECT_EQ(captured.lines_with("ltm_gamma_en").at(0).size(), 255U);
}

TEST_F(OlderPostproc, LtmsAndExifRecords) {
    in.param.ct_perc = 500;
    in.param.gct_from_dma = 1;
    in.param.pred_gct_gain = 2048;
    in.isp.width = 4000;  // and no height
    in.isp.roi_x = in.isp.roi_y = 1000;
    in.isp.roi_width = in.isp.roi_height = 2000;
    run();
    EXPECT_THAT(out_words(7475, 19), ElementsAre(514, 250, 0, 750, 0, 9000, 5, 1, 1, 0, 131071, 262143, 4095, 4096, 512,
                                                 255, 4095, 50000, 2048));
    EXPECT_THAT(out_words(7749, 9), ElementsAre(1, 14678, 1, 4, 0, 0, 8190, 9000, 514));
}

TEST_F(OlderPostproc, PipeRecordHasTheInverseCurveAndTheAnchors) {
    in.param.ltm_crv_x_axis_binnum = 17;
    in.param.ltm_crv_x_axis_base = 8190;
    in.ae.app_hdr_ratio = 2000;
    in.ae.isp_gain = 2048;
    in.pipe.tone = {0, 4095, 16380};
    in.pipe.thd = {0, 4095, 8190};
    in.pipe.am = 8190;
    std::memset(&out.pipe, 0xff, sizeof out.pipe);
    run();

    // Twice white is the gamma level 5611, a quarter of it 2180 and a half 2988.
    EXPECT_NEAR(out.pipe.lxa[11], 5611, 4);
    EXPECT_THAT(std::span(out.pipe.lxa).subspan(15, 3), ElementsAre(2 * 5611, 2 * 5611, 0));
    constexpr size_t pipe = 7494;
    EXPECT_THAT(out_words(pipe, 3), ElementsAre(33, 4095, 0));
    EXPECT_THAT(out_words(pipe + 131, 4), ElementsAre(0, -1, -1, 0));
    EXPECT_THAT(out_words(pipe + 218, 16),
                ElementsAre(0, 16380, 0, 2180, 4095, 0, 4095, 5611, 0, 2180, 4095, 0, 4095, 5611, 2988, 0));
    EXPECT_TRUE(captured.has("/11222/11222/0/0/0/0/0/0/0\n"));
}

}  // namespace
}  // namespace quelmar
