// The expectations count words and bits by number, as a host or the hardware does, and use no field table.
#include "postproc/postproc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "postproc/ltm_item.h"
#include "postproc/ltm_registers.h"
#include "postproc/ltms_item.h"
#include "support/environment.h"

namespace quelmar {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

template <typename T>
std::vector<int32_t> words_of(const T& record, size_t first = 0, size_t count = sizeof(T) / 4) {
    std::vector<int32_t> values(count);
    std::memcpy(values.data(), bytes_at(&record, 4 * first), 4 * count);
    return values;
}

// Word i becomes base + i.
template <typename T>
void number_words(T& record, int32_t base) {
    words<sizeof(T) / 4> values;
    std::iota(values.begin(), values.end(), base);
    std::memcpy(&record, values.data(), sizeof record);
}

// Starts at an odd address, with every bit set.
struct host_buffer {
    explicit host_buffer(uint32_t size) : bytes(size + 1, 0xff) {}

    quelmar_reg_buffer meta() { return {&bytes[1], uint32_t(bytes.size() - 1), 0}; }
    uint32_t operator[](int word) const { return load<uint32_t>(&bytes[1], 4 * word); }
    bool untouched() const { return size_t(std::ranges::count(bytes, 0xff)) == bytes.size(); }
    int32_t paired_node(int first_word, int node) const {
        return ((*this)[first_word + node / 2] >> (node % 2 * 16)) & 0xffff;
    }

    std::vector<uint8_t> bytes;
};

class Postproc : public testing::Test {
  protected:
    Postproc() {
        log.chip_id = QUELMAR_CHIP_3118;
        out->ltm_meta = {reg1.meta(), reg2.meta()};
        out->ltms_meta = {ltms_reg.meta()};
        ltm.blk_y_num = 9;
        ltm.blk_x_num = 12;
        ltm.clip_th = 4095;
        ltm.clip_th_copy = 74565;
        ltm.local_tone_mode = 2;
        ltm.lcl_top_gma = 2040;
        results->ltms = {.hw_ct = 8192,
                         .bin_interval = 2056,
                         .win_x0 = 10,
                         .win_y0 = 20,
                         .win_x1 = 990,
                         .win_y1 = 980,
                         .ltms_blkhist_mb = 65536,
                         .hdr_ratio = 100000,
                         .ltms_lcl = 7,
                         .ltms_param_127 = 2,
                         .ltms_blkhist_lb = 48};
        common.act_win_x_start = 0x70010;
        common.act_win_x_end = 4000;
        common.act_win_y_start = 32;
        common.act_win_y_end = 3000;
    }

    void run() { quelmar_if3_alg2_postproc_calc(log, state, *results, param, common, table_of(*out), frame); }

    log_context log{};
    if3_postproc_state state{};
    std::unique_ptr<alg2_output_set> results = std::make_unique<alg2_output_set>();
    alg2_out_ltm& ltm = results->ltm;
    alg2_in_param param{};
    quelmar_common common{};
    case_info frame{};
    std::unique_ptr<stored_outputs> out = std::make_unique<stored_outputs>();
    host_buffer reg1{7944}, reg2{7944}, ltms_reg{48};
};

int32_t marked_node(int row, int col, int node) {
    return (row * 16 + col) * 27 + node;
}

TEST_F(Postproc, BlocksFollowOneAnotherInTheItemAndInTheRegisters) {
    for (const block b : blocks_of({9, 12})) {
        for (int node = 0; node < 33; ++node) {
            ltm.ltms_grid.at(b.row, b.col)[node] = marked_node(b.row, b.col, node);
            ltm.blk_grid.at(b.row, b.col)[node] = 4095 - marked_node(b.row, b.col, node);
        }
    }
    std::iota(ltm.lcl_blk_vals.begin(), ltm.lcl_blk_vals.end(), 500);

    for (const grid_size grid : {grid_size{1, 1}, {3, 5}, {8, 10}, {9, 12}}) {
        ltm.blk_y_num = grid.rows;
        ltm.blk_x_num = grid.cols;
        run();
        const auto item = words_of(out->out_ltm);
        EXPECT_EQ(reg1[1], 0xffffe0e0 | grid.rows << 8 | grid.cols);
        for (int k = 0; k < grid.count(); ++k) {
            for (int node = 0; node < 33; ++node) {
                const int32_t a = marked_node(k / grid.cols, k % grid.cols, node);
                ASSERT_EQ(item[1 + 33 * k + node], a);
                ASSERT_EQ(item[3673 + 33 * k + node], 4095 - a);
                if (node < 32) {
                    ASSERT_EQ(reg1.paired_node(42 + 16 * k, node), a);
                    ASSERT_EQ(reg2.paired_node(42 + 16 * k, node), 4095 - a);
                } else {
                    ASSERT_EQ(reg1[1770 + k], 0xfffff000 | a);
                    ASSERT_EQ(reg2[1878 + k], 0xff000000 | (4095 - a));
                }
            }
            ASSERT_EQ(item[7363 + k], 500 + k);
        }
        if (grid.count() < 108) {
            EXPECT_EQ(reg1[42 + 16 * grid.count()], 0xffffffff);
        }
    }
}

TEST_F(Postproc, AnEmptyGridPacksEveryBlock) {
    ltm.blk_y_num = 0;
    run();
    EXPECT_EQ(reg1[1], 0xffffe0ec);
    EXPECT_EQ(reg1[1769], 0U);
    EXPECT_EQ(reg2[1985], 0xff000000);
}

TEST_F(Postproc, PackedNodesStayWithinTwelveBits) {
    blk_curve& curve = ltm.ltms_grid.at(0, 0);
    curve[0] = -26;
    curve[1] = 70000;
    curve[32] = 4096;
    run();
    EXPECT_EQ(reg1[42], 0x0fff0000U);
    EXPECT_EQ(reg1[1770], 0xffffffff);
    EXPECT_EQ(reg1[1878], 0xff000fff);
}

TEST_F(Postproc, LtmSettingsKeepTheHostsOtherBits) {
    common.luma_debug_en = 9;
    reg2.bytes.assign(reg2.bytes.size(), 0);  // set 2 takes the host's bits from set 1
    const std::vector<std::pair<int, uint32_t>> expected = {
        {0, 0xfffffff9},  {4, 0xe0eee88c},  {22, 16},         {23, 1},          {24, 0x0fa00010}, {25, 0x0bb80020},
        {26, 0xffffffff}, {35, 0xffff80ff}, {37, 0xff8415e6}, {38, 0xff000fff}, {41, 0xffffffff}};
    run();
    for (const auto& [word, value] : expected) {
        EXPECT_EQ(reg1[word], value) << word;
        EXPECT_EQ(reg2[word], value) << word;
    }
    EXPECT_EQ(state.ltm.ltm_dbg_luma_en, 1);
    EXPECT_EQ(state.ltm.ltm_gamma_sel, 0);
}

TEST_F(Postproc, EachSetHasItsOwnClipValueAndNodePositions) {
    run();
    EXPECT_EQ(reg1[2], 0xffe8fc40);  // 2^18 / 64
    EXPECT_EQ(reg1[3], 0xf0000000 | 4095);
    EXPECT_EQ(reg1.paired_node(5, 16), 891);
    EXPECT_EQ(reg1[21], 4095U);
    EXPECT_EQ(reg2[2], 0xffecfc38);  // 2^22 / 56
    EXPECT_EQ(reg2[3], 0xf5000000 | 74565);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(reg2.paired_node(5, i), int(74565 * std::pow(i / 32.0, 2.2) / 32 + 0.5));
    EXPECT_EQ(reg2[21], 2330U);
}

TEST_F(Postproc, TheHighestClipValueFillsItsField) {
    ltm.clip_th = 1 << 24;
    run();
    EXPECT_EQ(out->out_ltm.ltm_clip_th, 1 << 24);
    EXPECT_EQ(reg1[3], 0xfdffffff);
    EXPECT_EQ(reg1[21], 2048U);
}

TEST_F(Postproc, LogWeightsHaveAFixedShift) {
    out->out_ltm.ltm_wgt_log_en = 1;
    quelmar_ltm_cvnode(true, 74565, out->out_ltm, register_set(reg1.meta().buffer));
    quelmar_ltm_cvnode(false, 74565, out->out_ltm, register_set(reg2.meta().buffer));
    EXPECT_EQ(reg1[3], 0xfaffffff);
    EXPECT_EQ(reg2[3], 0xf4ffffff);
}

TEST_F(Postproc, ClipValuesAreScaledByTheHdrRatioInThreeModesAndLimited) {
    const struct {
        int32_t* mode;
        int32_t clip_th, hdr_ratio, expected;
    } cases[] = {
        {nullptr, 5001, 1500, 5001},
        {nullptr, 100, 1500, 4095},
        {nullptr, 20000000, 1500, 1 << 24},
        {&param.single_hdr_plus_en, 5001, 1500, 7502},
        {&frame.ltm_linear_mode, 5001, 1500, 7502},
        {&frame.sync_mode, 5001, 1500, 7502},
        {&frame.sync_mode, 1 << 24, 256000, 1 << 24},  // 2^32
    };
    for (const auto& c : cases) {
        ltm.clip_th = ltm.clip_th_copy = c.clip_th;
        ltm.hdr_ratio = c.hdr_ratio;
        param.single_hdr_plus_en = frame.ltm_linear_mode = frame.sync_mode = 0;
        if (c.mode != nullptr) *c.mode = 1;
        run();
        const auto item = words_of(out->out_ltm);
        EXPECT_THAT((std::array{item[7347], item[7348], item[7358]}), Each(c.expected)) << c.clip_th;
    }
}

TEST_F(Postproc, MapSettingsFollowModeAndChip) {
    const struct {
        int32_t chip, mode, nontran, tran, weight;
    } cases[] = {{3116, 0, 5, 8, 15}, {0, 1, 0, 0, 14},    {0, 2, 8, 8, 14},    {0, 4, 5, 8, 11},   {0, -1, 1, 0, 14},
                 {3112, 1, 8, 8, 14}, {3118, 3, 1, 8, 15}, {3118, 4, 1, 8, 11}, {9999, 9, 1, 8, 14}};
    for (const auto& c : cases) {
        log.chip_id = c.chip;
        ltm.local_tone_mode = c.mode;
        run();
        EXPECT_THAT(words_of(out->out_ltm, 7349, 9), ElementsAre(0, 0, c.nontran, c.tran, 2, c.weight, 32, 63, 1))
            << c.chip << " " << c.mode;
    }
}

TEST_F(Postproc, LtmItemCarriesTheLimitsAndTheCompandingTable) {
    ltm.lcl_top_gma = 4095;
    ltm.curve_x_divisor = 11;
    ltm.clip_max = 12;
    ltm.clip_lb = 13;
    frame.is_glb_only = 5;
    std::iota(ltm.gtm_table.begin(), ltm.gtm_table.end(), 100);
    run();
    EXPECT_EQ(words_of(out->out_ltm)[7360], 255);
    EXPECT_THAT(words_of(out->out_ltm, 7471, 4), ElementsAre(11, 12, 13, 1));
    EXPECT_THAT(words_of(out->out_ltm, 7475, 165), ElementsAreArray(ltm.gtm_table));
}

TEST_F(Postproc, LtmsItemAndRegisters) {
    run();
    EXPECT_THAT(words_of(out->out_ltms), ElementsAre(8192, 2056, 1, 48, 65536, 262143, 2047, 6144, 10, 255, 409500,
                                                     6553500, 10, 20, 990, 980, 2, 5, 1024));
    const uint32_t expected[] = {0xffe9fc40, 0xffffffff, 0xfffc0030, 0xfffd0000, 0xffffffff, 0xd800c7ff,
                                 0xfffff80a, 0xff063f9c, 0xff63ff9c, 0xffff0400, 0xfffe0808, 0xfffff5fe};
    for (int word = 0; word < 12; ++word) EXPECT_EQ(ltms_reg[word], expected[word]) << word;
}

TEST_F(Postproc, NoRegisterIsWrittenOnOtherChipsOrIntoMissingAndShortBuffers) {
    for (const int32_t chip : {0, 3116, 9999}) {
        log.chip_id = chip;
        run();
    }
    log.chip_id = QUELMAR_CHIP_3112;
    out->ltm_meta.reg2.size = 7943;
    out->ltms_meta.reg.size = 47;
    run();
    out->ltm_meta = {{nullptr, 7944, 0}, reg2.meta()};
    out->ltms_meta = {{nullptr, 48, 0}};
    run();
    EXPECT_TRUE(reg1.untouched() && reg2.untouched() && ltms_reg.untouched());
}

TEST_F(Postproc, ExifWordsLandInTheirPlaces) {
    number_words(results->exif, 1000);
    number_words(results->ltms, 2000);
    number_words(param, 3000);
    const struct {
        int to, from, count;
    } runs[] = {{0, 1000, 10},  {188, 1013, 5}, {194, 1019, 2},  {214, 1018, 1}, {215, 3147, 17},
                {245, 1011, 1}, {247, 1010, 1}, {248, 1027, 24}, {284, 2002, 4}, {288, 1051, 1},
                {289, 1053, 2}, {291, 1052, 1}, {304, 1021, 3},  {308, 1024, 3}};
    std::vector<int32_t> expected(404);
    for (const auto& r : runs) std::iota(&expected[r.to], &expected[r.to + r.count], r.from);
    run();
    EXPECT_EQ(words_of(out->out_exif), expected);
}

TEST_F(Postproc, GlobalCurveIsLinearAndTheOtherItemsAreFilled) {
    ltm.glb_gct_lnr = 100000;
    ltm.glb_curve_33[16] = 2048;
    ltm.glb_curve_33[32] = 4095;
    number_words(results->ltm_pipe, 1);
    number_words(results->lut, 7);
    run();
    const auto glb = words_of(out->out_ltm_glb);
    EXPECT_THAT((std::array{glb[0], glb[1], glb[17], glb[33], glb[34], glb[50], glb[66], glb[67]}),
                ElementsAre(1, 0, 21763, 100000, 0, 891, 4095, 33));
    EXPECT_THAT(words_of(out->out_gtm, 0, 6), ElementsAre(1, 4095, 4095, 4095, 12, 0));
    EXPECT_EQ(words_of(out->out_ltm_pipe.pipe), words_of(results->ltm_pipe));
    EXPECT_EQ(words_of(out->out_lut), words_of(results->lut));
}

TEST_F(Postproc, DefaultItems) {
    quelmar_if3_post_ltms_default(out->out_ltms);
    EXPECT_THAT(words_of(out->out_ltms), ElementsAre(4095, 257, 1, 0, 131071, 262143, 4096, 4096, 10, 255, 4095, 65535,
                                                     0, 0, 1000, 1000, 0, 5, 1024));
    quelmar_if3_post_ltm_default(out->out_ltm);
    EXPECT_THAT(words_of(out->out_ltm, 7345, 16),
                ElementsAre(8, 10, 4095, 4095, 0, 0, 5, 8, 2, 15, 32, 63, 1, 4095, 0, 255));
    EXPECT_THAT(words_of(out->out_ltm, 3673 + 80 * 33 - 2, 4), ElementsAre(3968, 4095, 0, 0));
    EXPECT_THAT(words_of(out->out_ltm, 7363 + 65, 2), ElementsAre(4095, 0));
}

TEST_F(Postproc, TestToolLinesShowTheRegisters) {
    const test::log_capture capture;
    log = test::verbose_log();
    log.chip_id = QUELMAR_CHIP_3112;
    log.debug.autotesttool_enable = 1;
    run();
    for (const char* text : {
             "[quelmar_if3_post_ltm_calc][1][2][3][4]  LTM_mode: 2\n",
             "[quelmar_if3_ltm_interpreter_zq3112][1][2][3][4] [auto_precheck] req 4 max_div ffe8fc40 clip_th f0000fff "
             "cvnode_grp0 20000 cvnode_grp1 160009 ",
             " cvnode_grp16 fff ctrl fffffff9 blk_num ffffe9ec clip_th f0000fff gain_map e0eee88c out_str 10 "
             "act_win_x fa00010 act_win_y bb80020\n",
             "LTM_CLIP_TH:4095 LTM_WGT_BSH:0 LTM_CVNODE_0:0 LTM_CVNODE_1:2 LTM_CVNODE_2:9 ",
             " LTM_CVNODE_32:4095 \n",
             "LTM_TRAN_WGT_TYPE:2 LTM_TRAN_WGT:14 LTM_RANGE_SCL:32 LTM_OUT_STR:16 ",
             "[quelmar_if3_ltms_interpreter_zq3112][1][2][3][4] [KEX][LTM_MGR] req 4 max_div ffe9fc40 ",
             "LTMS_BLKHIST_INT2:6144 LTMS_CLP_HLTHD:255 LTMS_CLP_STARTBIN:10 LTMS_CLP_LB:409500 ",
         })
        EXPECT_TRUE(capture.has(text)) << text;
}

TEST_F(Postproc, SelfChecksPassOnlyOnSoundSettings) {
    test::log_capture capture;
    log.debug.log_dispatch = 1;
    run();
    EXPECT_THAT(capture.lines(), ElementsAre(HasSubstr("chip_id(3118) reg1(7944) reg2(7944) expected(7944)\n"),
                                             HasSubstr("luma_debug_en 0 act_win_x_end 4000 act_win_y_end 3000\n"),
                                             HasSubstr("chip_id(3118) reg(48) expected(48)\n")));
    capture.clear();
    out->ltm_meta.reg2.size = out->ltms_meta.reg.size = 4;
    common.luma_debug_en = 1;
    common.act_win_y_end = 0;
    run();
    EXPECT_THAT(capture.lines(), ElementsAre());
    log.chip_id = QUELMAR_CHIP_3116;
    run();
    EXPECT_EQ(capture.lines_with("expected(0)\n").size(), 2U);
}

}  // namespace
}  // namespace quelmar
