#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "support/environment.h"
#include "support/preprocessed.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Preproc, ASimulatedFrameGivesConsistentRecords) {
    test::preprocessed p;
    p.next_frame();
    const alg2_in_ltms& ltms = p.inputs.ltms;
    EXPECT_EQ(p.inputs.ae.stat_apply_ev_gain, 1024);
    EXPECT_EQ(p.inputs.pipe.scene_hdr_ratio, 8000);
    EXPECT_NEAR(ltms.ltmso_ct, 8 * 4095, 40);
    EXPECT_NEAR(ltms.glb_clipping_thd, 4095, 5);
    EXPECT_NEAR(ltms.lct_glb_total, 4032 * 3024 / 32, 108 * 33 / 2);
    for (const block b : blocks_of(ltms.grid())) {
        EXPECT_TRUE(std::ranges::is_sorted(ltms.lct_3x3_cdf.block(b.index, 33)));
        EXPECT_EQ(ltms.lct_cdf.block(b.index, 33).back(), 4095);
        EXPECT_LE(ltms.lct_tail_mean[b.index], ltms.lct_mean[b.index]);
        EXPECT_GE(ltms.lct_gma[b.index], ltms.lct_mean[b.index]);
    }
    EXPECT_GT(ltms.lct_mean[11], 10 * ltms.lct_mean[0]);  // the scene is bright on the right
}

TEST(Preproc, EachCaseRenewsItsOwnRecords) {
    const test::log_capture capture;
    // p: param, c: pipe, a: applied exposure, s: statistics exposure, i: ISP, l: statistics read, t: threshold redone
    const std::array<std::string, 9> renewed = {"", "a", "", "cat", "", "pcasilt", "pcasilt", "cat", "pcasilt"};
    for (size_t tag = 0; tag < renewed.size(); ++tag) {
        test::preprocessed p;
        p.frame.case_tag = frame_case(tag);
        p.next_frame();
        const alg2_input_set& in = p.inputs;
        const words<7> marks = {in.param.param_id, in.pipe.ctrl_enable,  in.ae.app_hdr_ratio,  in.ae.stt_hdr_ratio,
                                in.isp.blk_x_num,  in.ltms.bin_interval, in.ltms.glb_white_gma};
        std::string seen;
        for (size_t i = 0; i < marks.size(); ++i) seen.append(marks[i] != 0 ? 1 : 0, "pcasilt"[i]);
        EXPECT_EQ(seen, renewed[tag]) << "case " << tag;
    }
}

TEST(Preproc, InitTraceStopsAtTheEndOfTheLabelAndNamesANullPath) {
    test::preprocessed p;
    test::log_capture capture;
    std::memset(p.camera->common.gs, 'g', sizeof p.camera->common.gs);
    p.camera->common.igls = 0x41414141;
    p.camera->db.paths[0] = "/vendor/db";
    quelmar_if3_alg2_preproc_init(test::verbose_log(), p.camera->common, p.camera->db, p.inputs);

    const auto common = HasSubstr(" gs gggggggggggg igls 1094795585 ils 0\n");
    const std::string paths = "[check_init_input_data][1][2][3][4] db mp /vendor/db (null)\n";
    EXPECT_THAT(capture.lines(),
                ElementsAre(common, paths, common, paths,
                            "[quelmar_if3_isp_init][1][2][3][4] load_type: 1 tg_width: 4096 tg_height: 3072\n"));
}

TEST(Preproc, AGoodFrameIsSilentOrTracedAndPassesItsChecks) {
    test::preprocessed p;
    test::log_capture capture;
    p.camera->traw_stat = {.mn = 1, .rn = 2, .so = nullptr, .ho = nullptr, .cab = 3, .cabsb = 4, .bi = 5, .tle = 6};
    p.next_frame();
    EXPECT_THAT(capture.lines(), testing::IsEmpty());

    p.log = test::verbose_log();
    p.preprocess();
    EXPECT_EQ(capture.lines_with("[check_calc_input_data]").size(), 6U);
    EXPECT_TRUE(capture.has(" cab 3 cabsb  4 5 tle 6\n"));
    EXPECT_EQ(capture.lines_with("[PASS]").size(), 2U + 4 + 3 + 3);  // param, pipe, AE, ISP
    EXPECT_FALSE(capture.has("[FAIL]"));
    EXPECT_EQ(capture.lines_with("[get_shading_gain_table]").size(), 17U + 10 + 9);
}

TEST(Preproc, CustomCurveAndFovPointerPassOnlyWhenAskedFor) {
    test::preprocessed p;
    test::log_capture capture;
    const rt_fov_align align{};
    p.camera->custom_glb.y[32] = 4000;
    p.camera->ae_fov_info.rt_fov_align_ptr = &align;
    p.next_frame();
    EXPECT_EQ(p.inputs.custom_glb.y[32], 0U);
    EXPECT_EQ(p.inputs.ae_fov.rt_fov_align_ptr, nullptr);

    p.frame.custom_glb_en = 1;
    p.frame.sync_mode = QUELMAR_SYNC_MASTER;
    p.preprocess();
    EXPECT_EQ(p.inputs.custom_glb.y[32], 4000U);
    EXPECT_EQ(p.inputs.ae_fov.rt_fov_align_ptr, &align);

    quelmar_if3_ae_fov_calc(p.log, nullptr, p.inputs.ae_fov, p.frame);
    EXPECT_EQ(p.inputs.ae_fov.rt_fov_align_ptr, nullptr);
    EXPECT_TRUE(capture.has("]  error: ae_fov null\n"));
}

// Fills a record of words with a mix of extreme, small and arbitrary values.
template <typename Record>
void scramble(Record& record, std::mt19937& random) {
    constexpr std::array<int32_t, 8> edges = {0, 0, 1, 2, -1, 4095, INT32_MIN, INT32_MAX};
    words<sizeof(Record) / 4> values;
    for (int32_t& value : values) {
        const uint32_t draw = random();
        value = draw % 4 == 0 ? int32_t(random()) : draw % 4 == 1 ? int32_t(draw >> 28) : edges[draw >> 29];
    }
    std::memcpy(static_cast<void*>(&record), values.data(), sizeof record);
}

TEST(Preproc, AnyInputLeavesCountsAndWindowInsideTheArrays) {
    const test::tuning_guard restore_tuning;
    const test::log_capture capture;
    test::preprocessed p;
    simulated::camera& c = *p.camera;
    std::mt19937 random(1);
    for (int round = 0; round < 200; ++round) {
        standin::tuning_words tuning;
        const auto scramble_all = [&](auto&... records) { (scramble(records, random), ...); };
        scramble_all(tuning, c.common, c.ltms, c.isz, c.pipe_info, c.stt_exp, c.app_exp, c.stt_calc, c.app_calc,
                     c.tsf_table, c.raw_stat.blk_hist_a, c.raw_stat.blk_x_num, c.raw_stat.blk_y_num, c.ae.bv, c.ae.brs,
                     c.ae.bra);
        standin::set_tuning(tuning);
        p.frame.case_tag = std::array{case_normal, case_last_result, case_slave_master_stats}[round % 3];
        p.frame.sync_mode = round % 4;
        p.preprocess();

        const alg2_in_ltms& ltms = p.inputs.ltms;
        const auto [x0, x1, y0, y1] = ltms.fov_blk;
        ASSERT_TRUE(0 <= x0 && x0 <= x1 && x1 < ltms.blk_x_num && ltms.blk_x_num <= 12) << round;
        ASSERT_TRUE(0 <= y0 && y0 <= y1 && y1 < ltms.blk_y_num && ltms.blk_y_num <= 9) << round;
        ASSERT_THAT(ltms.curve_bin_num, testing::AnyOf(33, 65));
    }
}

}  // namespace
}  // namespace quelmar
