/*
 * Checks the text that quelmar_if3_dbg_for_modularization writes about a camera handle. report_of
 * captures that text in memory, and line_after and table_of cut a single value or a numbered table
 * out of it. One test runs a simulated camera for 30 frames and compares the report with the
 * results the camera received. The HandmadeReport tests write straight into a controller that has
 * run no frame, so a printed number can be traced to a word they set.
 */
#include "dump/report.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

#include "simulated_camera.h"
#include "support/environment.h"

namespace quelmar {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::SizeIs;
using testing::StartsWith;

std::string report_of(const if3_handle& handle) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    quelmar_if3_dbg_for_modularization(handle, file);
    // open_memstream guarantees buffer and size only after a flush or close, so the stream is
    // closed before the string is built. The buffer comes from malloc and belongs to the caller,
    // hence the free below.
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The rest of the line after `label`.
std::string line_after(const std::string& report, const std::string& label) {
    const size_t start = report.find(label);
    // An absent label shows up as "missing" in the failed comparison instead of as an exception
    // from substr.
    if (start == std::string::npos) return "missing";
    const size_t rest = start + label.size();
    // On a last line without a newline, find gives npos and the huge length makes substr run to
    // the end of the report.
    return report.substr(rest, report.find('\n', rest) - rest);
}

// The values of the "row column: " lines under a header.
std::vector<std::vector<int32_t>> table_of(const std::string& report, const std::string& header) {
    // The header has to be a whole line with another line before it. The 2 stands for the newlines
    // on both sides, so reading starts at the first row.
    std::istringstream lines(report.substr(report.find("\n" + header + "\n") + header.size() + 2));
    std::vector<std::vector<int32_t>> table;
    // Rows start with a digit, so the next header or an empty line ends the table. line[0] is
    // valid on an empty line too, where it is the null character.
    for (std::string line; std::getline(lines, line) && std::isdigit(line[0]) != 0;) {
        std::istringstream values(line.substr(line.find(':') + 1));
        table.emplace_back(std::istream_iterator<int32_t>(values), std::istream_iterator<int32_t>());
    }
    return table;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

TEST(Report, ShowsWhatTheHostReceivedInARealFrame) {
    // Five rows and seven columns differ from each other and from the 12 columns of the raw
    // statistics, so a swapped index or a wrong stride shows.
    constexpr int rows = 5, cols = 7;
    test::property_guard properties;
    properties.set("vendor.debug.pzq.thdnum", 1);
    const auto camera = simulated::make_camera({.blk_x = cols, .blk_y = rows, .hdr_ratio = 1000});
    quelmar_if3_init(0, 1, &camera->init_list, nullptr, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        simulated::expose(*camera, {.stops = 8});
        quelmar_if3_calc(0, 1, &camera->in_list, nullptr, &camera->out_list);
    }
    // The report is taken while the camera is still open, since the handle is not to be used after
    // quelmar_if3_delete.
    const std::string report = report_of(*find_handle(0, 1));
    quelmar_if3_delete(0, 1);

    const auto curves = table_of(report, "(result curve y)");
    const auto histograms = table_of(report, "(LTMS block luma hist)");
    ASSERT_THAT(curves, SizeIs(rows * cols));
    ASSERT_THAT(histograms, SizeIs(rows * cols));
    for (const block b : blocks_of({rows, cols})) {
        EXPECT_THAT(camera->out.ltm.ltm_curve_grid_a.curves[b.index], ElementsAreArray(curves[b.index].data(), 33));
        // The raw histograms keep 12 columns per row whatever the grid, while the report lists
        // only the blocks in use: row 1, column 0 is entry 12 there but entry 7 here.
        EXPECT_THAT(histograms[b.index], ElementsAreArray(camera->raw_stat.blk_hist_a[12 * b.row + b.col], 34));
    }
    EXPECT_EQ(table_of(report, "(lcl_glb_ref_cdf_gma)").back().back(), 4095);
    EXPECT_EQ(line_after(report, "(GCT) "), std::to_string(camera->out.ltm.ltm_clip_th));
    EXPECT_EQ(line_after(report, "(cae_gain_lnr) "), std::to_string(camera->out.ltm_gain.gain));
    // The block count is printed in all 9 rows of 12 cells, although only 35 blocks are in use.
    EXPECT_THAT(report, HasSubstr("(blk num)\n" + repeated(repeated("[5,7]\t", 12) + "\n", 9) + "(cwv cwr)\n"));
    EXPECT_THAT(line_after(report, "(spf_cdf check 3)"), EndsWith(" PASS"));
    EXPECT_EQ(line_after(report, "(precheck_ltm_gain) "), "PASS");
}

// A handle that has run no frame, to be filled by hand.
struct HandmadeReport : testing::Test {
    std::unique_ptr<if3_handle> handle = std::make_unique<if3_handle>();
    // Refers into handle, so handle has to be declared first.
    if3_alg2_controller& frame = handle->controller;
    test::log_capture log;

    std::string report() const { return report_of(*handle); }
};

TEST_F(HandmadeReport, HasDefaultSizesAndEverySectionInOrderWithoutAFrame) {
    const std::string text = report();
    EXPECT_THAT(text, StartsWith("[Simulation result] \n[statistic]\n(GTP) 0\n(Gmid) 0\n(lcl_glb_ref_cdf_gma)\n0 0: "));
    EXPECT_THAT(text, EndsWith("\nae_hdr: 0\n\nltm_git_version: 14678\nparam_version: 0 \ndb_param_id: 0\n"));
    // With no grid set, the table falls back to 80 blocks of 33 points.
    EXPECT_THAT(table_of(text, "(spf_cdf)"), AllOf(SizeIs(80), Each(SizeIs(33))));

    // Each search starts where the previous match began, so a section printed too early is not
    // found. The two "[tuning parameters]" headings are told apart by the line that follows them.
    size_t position = 0;
    for (const char* section :
         {"(lcl_glb_ref_cdf_gma check 1) 0 0 1 PASS\n", "(lcl_glb_ref_glb_cdf check 2)", "(spf_cdf check 3)",
          "AAO Uniform Local Hist\n", "(LTMS global luma hist)\n", "[tuning parameters]\n(LV_1000) 0\n",
          "[simulation result]\n", "(precheck_ltm_gain)", "(ltm_fdy)\n", "[tuning parameters]\nLTM_MODE_LINEAR,    /*",
          "0\t(result curve check 4)", "(clip result curve y)\n", "(pline evgain)\n"}) {
        position = text.find(section, position);
        ASSERT_NE(position, std::string::npos) << section;
    }
    EXPECT_THAT(log.lines(), testing::ElementsAre("[quelmar_if3_dbg_for_modularization][6272] Warning: g1_lnr 0\n",
                                                  "[quelmar_if3_dbg_for_modularization][6307] Warning: "
                                                  "local_x_axis_se_lnr[temp_1] 0\n"));
}

TEST_F(HandmadeReport, CurveChecksPassStrictlyWithin500) {
    // The reference level is 1024. Nodes 2 and 3 of both axes lie at the linear levels 0 and 2048.
    frame.results.ltm_gain.ref_point = 4095;
    frame.results.cae_curve.central_gct = 1024;
    frame.results.tpf.tpf_clip_th = 2048;
    std::ranges::fill(std::span(frame.inputs.ltms.bin_axis).subspan(3), 4095);
    frame.results.glb_curve.glb_curve_x = frame.inputs.ltms.bin_axis;
    // The reference level 1024 is halfway between 0 and 2048, so a curve that rises from 0 to 1782
    // between them gives 1782 * 1024 / 2048 = 891.
    frame.alg2.lcl_curve.dbg_curve_final.values[3] = 1782;
    frame.alg2.lcl_curve.dbg_glb_curve_x.values[3] = 1782;
    frame.results.spf.spf_lcl_curve.values[3] = 2806;  // 1782.7 as a linear level
    frame.alg2.tpf_out.tpf_cur_curves.at(0, 0)[3] = 1782;
    frame.inputs.ae.app_hdr_ratio = 1999;

    // The distance to 891 decides: 391 and 1391 are exactly 500 away and fail, 392 and 1390 are
    // 499 away and pass.
    for (const auto& [expected, passes] : {std::pair(391, false), {392, true}, {1390, true}, {1391, false}}) {
        frame.results.ltm_gain.quelmar_gain_ra = expected;
        const std::string text = report();
        // The spacing depends on the verdict: a failing line has no space before its numbers and
        // two before "Fail".
        const std::string before = passes ? " " : "";
        const std::string after = passes ? " PASS" : "  Fail";
        for (const char* check : {"(lcl_glb_ref_cdf_gma check 1)", "(spf_cdf check 3)", "(result curve check 4)"}) {
            EXPECT_EQ(line_after(text, check), before + "891 1782 2048" + after) << check;
        }
        // This line ends in the reference level 1024 itself, where the other three end in the node
        // at 2048.
        EXPECT_EQ(line_after(text, "(lcl_glb_ref_glb_cdf check 2)"), before + "891 891 1024" + after);
    }
    EXPECT_THAT(log.lines(), SizeIs(0));
}

TEST_F(HandmadeReport, PrecheckPassesStrictlyWithin800) {
    // The last segment runs from (0, 3554) to (4095 / 2, 4095).
    frame.alg2.tpf.tpf_pipe_level.back() = 4095;
    frame.inputs.ae.app_hdr_ratio = 2000;
    frame.results.ltm_gain.ref_point = 4095;
    frame.results.cae_curve.central_gct = 1000;

    // The gain counts double at a ratio of 2000. Twice 624 is 1248 and twice 1424 is 2848, both
    // exactly 800 from 2048, so they fail; 625 and 1423 come to 798 and pass.
    for (const auto& [gain, verdict] : {std::pair(624, "FAIL"), {625, "PASS"}, {1423, "PASS"}, {1424, "FAIL"}}) {
        frame.results.ltm_gain.ltm_gain_lnr = gain;
        EXPECT_THAT(report(), HasSubstr("(g1_y_lnr) 3818\n(ltm_gain_y_check) 4095\n(ltm_gain_x_check) 2047\n"
                                        "(ltm_gain_check) 2048\n\n(precheck_ltm_gain) " +
                                        std::string(verdict) + "\n\n"));
    }
}

TEST_F(HandmadeReport, ReadsEachTableInItsOwnLayout) {
    frame.inputs.ltms.blk_y_num = 2;
    frame.inputs.ltms.blk_x_num = 3;
    frame.inputs.ltms.curve_bin_num = 65;
    frame.inputs.param.glb_curve_pt_num = 1024;
    frame.inputs.param.local_tone_mode = 3;
    // With three columns, block 4 is row 1, column 1. At 65 points per curve its last point is
    // word 4 * 65 + 64 = 324.
    frame.alg2.spf.acc_lcl_curve.values[4 * 65 + 64] = 11;
    // This table prints 12 cells per row but steps only three words from row to row, so word 3
    // appears both as column 3 of row 0 and as column 0 of row 1.
    frame.alg2.lcl_curve.blk_gma_bnd[3] = 22;
    // Here the rows are 16 words apart, so word 16 opens row 1 and does not appear among the 12
    // cells of row 0.
    frame.alg2.lcl_curve.blk_log_tbl.ref_pt[16] = 33;
    frame.alg2.tpf_out.tpf_axis_pred.fill(44);

    const std::string text = report();
    const std::string zeros = "[0,0]\t";
    EXPECT_THAT(text, HasSubstr("\n1 1: " + repeated("0\t", 64) + "11\t\n1 2: "));
    EXPECT_THAT(text, HasSubstr("(lcts)\n" + repeated(zeros, 3) + "[22,22]\t" + repeated(zeros, 8) + "\n[22,22]\t"));
    EXPECT_THAT(text, HasSubstr("(lcl_glb_ref_anchor_gma)\n" + repeated(zeros, 12) + "\n[33,33]\t"));
    EXPECT_THAT(text, HasSubstr("(target curve x)\n0 0: " + repeated("44\t", 33) + "0\t\n"));
    // Still 65 values, although glb_curve_pt_num is 1024.
    EXPECT_THAT(text, HasSubstr("(glb_hist_x_axis)\n" + repeated("0\t", 65) + "\n"));
    EXPECT_THAT(text, HasSubstr("\nERROR,    /* local_tone_mode */\n"));
}

// A replayed dump may hold anything.
TEST_F(HandmadeReport, StaysInsideItsTablesWhateverTheWordsHold) {
    constexpr std::array<int32_t, 8> extremes = {INT32_MIN, -1000, -1, 0, 1, 4095, 1 << 21, INT32_MAX};
    // The fixed seed gives the same 12 images in every run.
    std::mt19937 random(1);
    std::vector<int32_t> image(sizeof frame / sizeof(int32_t));
    for (int round = 0; round < 12; ++round) {
        std::ranges::generate(image, [&] { return extremes[random() % extremes.size()]; });
        // The words replace the whole controller, block and bin counts included, so the report has
        // to limit each count and index it takes from there.
        std::memcpy(&frame, image.data(), sizeof frame);
        const auto table = table_of(report(), "(lcl_mtr_cdf)");
        // 108 is the full grid of 12 by 9 blocks and 65 the longest curve, whatever the
        // overwritten counts say.
        EXPECT_THAT(table, AllOf(SizeIs(testing::Le(108U)), Each(SizeIs(testing::Le(65U)))));
    }
}

TEST_F(HandmadeReport, ReturnsTheResultOfTheLastWrite) {
    // The last line written has 15 characters, and that count is returned. A stream opened for
    // reading refuses the write, which gives -1.
    for (const auto& [mode, result] : {std::pair("w", int(std::strlen("db_param_id: 0\n"))), {"r", -1}}) {
        FILE* file = std::fopen("/dev/null", mode);
        EXPECT_EQ(quelmar_if3_dbg_for_modularization(*handle, file), result);
        EXPECT_EQ(std::fclose(file), 0);
    }
}

}  // namespace
}  // namespace quelmar
