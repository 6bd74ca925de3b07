// What would show in a picture, seen as a host sees it.
#include <gmock/gmock.h>

#include <cmath>

#include "support/environment.h"
#include "support/host.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

constexpr int word_33_bins = 1137;

// Looks at the blocks in use in both grids. A curve has to start at 0, end at 4095 and never fall;
// equal neighbours pass.
testing::AssertionResult all_curves_rise(const quelmar_out_ltm& ltm) {
    for (const quelmar_curve_grid* grid : {&ltm.ltm_curve_grid_a, &ltm.ltm_curve_grid_b}) {
        for (int block = 0; block < ltm.ltm_blk_x_num * ltm.ltm_blk_y_num; ++block) {
            const std::span curve = grid->curves[block];
            if (curve.front() != 0 || curve.back() != 4095 || !std::ranges::is_sorted(curve)) {
                return testing::AssertionFailure() << "block " << block << ": " << joined(curve, " %d").c_str();
            }
        }
    }
    return testing::AssertionSuccess();
}

int32_t largest_change(const quelmar_curve_grid& a, const quelmar_curve_grid& b) {
    int32_t largest = 0;
    for (int block = 0; block < max_blocks; ++block) {
        for (int i = 0; i < curve_nodes; ++i)
            largest = std::max(largest, std::abs(a.curves[block][i] - b.curves[block][i]));
    }
    return largest;
}

// The display level that a block gives a linear level.
double displayed(const test::host& host, int row, int col, double level) {
    // The 33 nodes are evenly spaced in the gamma-encoded level, and levels above the clip
    // threshold are held at node 32.
    const double node = std::min(32 * gamma_encode(level / host.out().ltm.ltm_clip_th), 32.0);
    // Held at 31 so that left + 1 stays inside the curve: node 32.0 gives left 31 with weight 1,
    // which is the last node.
    const int left = std::min(int(node), 31);
    return std::lerp(host.curve(row, col)[left], host.curve(row, col)[left + 1], node - left);
}

TEST(Picture, AStillSceneSettlesOnRisingCurvesThatFanOut) {
    for (const auto& [stops, is_33_bins] : {std::pair{11.0, 1}, {13.0, 1}, {18.0, 1}, {13.0, 0}}) {
        SCOPED_TRACE(testing::Message() << stops << " stops, 33 bins: " << is_33_bins);
        test::tuning_guard tuning;
        tuning.set(word_33_bins, is_33_bins);
        test::host host;
        host.run({.stops = stops}, 30);
        // A copy, because the next run overwrites the host's output.
        const quelmar_curve_grid settled = host.out().ltm.ltm_curve_grid_a;
        host.run({.stops = stops});

        EXPECT_TRUE(all_curves_rise(host.out().ltm));
        EXPECT_LE(largest_change(settled, host.out().ltm.ltm_curve_grid_a), 1);
        EXPECT_GT(host.out().ltm_gain.gain, 8000);
        EXPECT_NEAR(host.curve(4, 0)[1], host.curve(4, 11)[1], 1) << "the shadows have one gain everywhere";
        EXPECT_GT(host.curve(4, 0)[12], host.curve(4, 11)[12] + 300) << "a bright block keeps room for its highlights";
    }
}

TEST(Picture, ASceneCutIsFollowedWithoutOvershoot) {
    const simulated::scene scenes[] = {{.stops = 8}, {.stops = 16}, {.stops = 8}};
    test::host host;
    host.run(scenes[0], 30);
    for (const simulated::scene& scene : std::span(scenes).subspan(1)) {
        std::vector<double> shadows = {displayed(host, 4, 6, 100)};
        for (int frame = 0; frame < 30; ++frame) {
            host.run(scene);
            ASSERT_TRUE(all_curves_rise(host.out().ltm)) << frame;
            shadows.push_back(displayed(host, 4, 6, 100));
        }
        // The way has a sign, so dividing by it makes progress positive in both directions: from
        // 1000 to 2000 a first frame at 1200 gives 0.2, and so does 1800 on the way back. A curve
        // that overshot would have to return with a step below 0, which the last loop catches.
        const double way = shadows.back() - shadows.front();
        EXPECT_GT(std::abs(way), 200);
        EXPECT_NEAR((shadows[1] - shadows[0]) / way, 0.2, 0.05) << "the tuning's speed";
        for (size_t i = 1; i < shadows.size(); ++i) EXPECT_GE((shadows[i] - shadows[i - 1]) / way, 0) << i;
    }
}

// The nodes of block k, as the ISP reads them.
std::vector<int32_t> curve_in_registers(std::span<const uint32_t> registers, int k) {
    // Two nodes share a word, the even one in the low half, so block k fills the 16 words from 42
    // + 16k. For 12 x 9 blocks these end at word 1769, and from 1770 on each block has one word
    // for its node 32. Block 1, for example, has node 3 in the upper half of word 59 and node 32
    // in word 1771.
    std::vector<int32_t> nodes;
    for (int i = 0; i < 32; ++i) nodes.push_back(int32_t(registers[42 + 16 * k + i / 2] >> (i % 2 * 16) & 0xffff));
    nodes.push_back(int32_t(registers[1770 + k] & 0xfff));
    return nodes;
}

void expect_registers_match(const simulated::camera::outputs& out) {
    const quelmar_out_ltm& ltm = out.ltm;
    EXPECT_EQ(out.ltm_reg1[1], uint32_t(ltm.ltm_blk_y_num << 8 | ltm.ltm_blk_x_num));
    EXPECT_EQ(out.ltm_reg1[3] & 0xffffff, uint32_t(ltm.ltm_clip_th));
    EXPECT_EQ(out.ltm_reg2[3] & 0xffffff, uint32_t(ltm.ltm_clip_th_2));
    for (int k = 0; k < ltm.ltm_blk_x_num * ltm.ltm_blk_y_num; ++k) {
        // A failed ASSERT leaves only this helper; the caller goes on with its next grid.
        ASSERT_THAT(curve_in_registers(out.ltm_reg1, k), testing::ElementsAreArray(ltm.ltm_curve_grid_a.curves[k]));
        ASSERT_THAT(curve_in_registers(out.ltm_reg2, k), testing::ElementsAreArray(ltm.ltm_curve_grid_b.curves[k]));
    }
    // The register holds the threshold as a quotient: with m in the low ten bits and s in the
    // upper half it is 2^(10 + s) / m, so m = 512 and s = 4 stand for 32.
    const double ltms_threshold = std::exp2(10 + (out.ltms_reg[0] >> 16)) / (out.ltms_reg[0] & 0x3ff);
    EXPECT_NEAR(ltms_threshold, out.ltms.hw_ct, 1);
}

TEST(Picture, EveryGridAndPlatformGetsCurvesAndItsRegisters) {
    constexpr std::array chips = {QUELMAR_CHIP_UNSET, QUELMAR_CHIP_3112, QUELMAR_CHIP_3116, QUELMAR_CHIP_3118};
    for (const block b : blocks_of({max_blk_y, max_blk_x})) {
        // Row plus column picks the chip, so grids that differ by one row or column run on
        // different chips.
        const int32_t chip = chips[(b.row + b.col) % chips.size()];
        SCOPED_TRACE(testing::Message() << b.col + 1 << " x " << b.row + 1 << " on " << chip);
        test::host host({.blk_x = b.col + 1, .blk_y = b.row + 1, .chip_id = chip});
        host.camera->traw_stat.tle = 1;
        host.run();

        const simulated::camera::outputs& out = host.out();
        ASSERT_EQ(out.ltm.ltm_blk_x_num, b.col + 1);
        ASSERT_EQ(out.ltm.ltm_blk_y_num, b.row + 1);
        EXPECT_TRUE(all_curves_rise(out.ltm));
        // The identity has 4 / 32 of 4095 at node 4. Asking for more than twice that shows that
        // the very first frame already lifts the shadows.
        EXPECT_GT(host.curve(b.row, b.col)[4], 1024) << "the identity has 512";
        EXPECT_TRUE(std::ranges::is_sorted(std::span(out.ltm_pipe.pipe.lxa).first(24)));
        EXPECT_THAT(out.exif.pipe_level, testing::ElementsAreArray(out.ltm_pipe.pipe.lxa, 24));
        if (is_generic_chip(chip)) {
            EXPECT_THAT(out.ltm_reg1, testing::Each(0U));
            EXPECT_THAT(out.ltms_reg, testing::Each(0U));
        } else {
            expect_registers_match(out);
        }
    }
}

TEST(Picture, AZoomSwitchKeepsTheCurvesOfWhatStaysInView) {
    // The middle window spans 1000 to 3000 of a width of 4000, which is columns 3 to 8 of 12.
    // After the zoom, column 0 therefore lies where column 3 was and column 11 where column 8 was,
    // while row 4 stays the middle row.
    constexpr quelmar_fov_window middle = {0, 0, 1000, 3000, 2250, 750, 4000, 3000, {}};
    constexpr quelmar_fov_window whole = {0, 0, 0, 4000, 3000, 0, 4000, 3000, {}};
    test::host host;
    host.run({}, 30);
    const int32_t left_of_middle = host.curve(4, 3)[14];
    const int32_t right_of_middle = host.curve(4, 8)[14];
    // These gaps give the tolerance of 15 its meaning: if column 11 simply kept its old curve, it
    // would miss by more than 200.
    ASSERT_GT(left_of_middle - right_of_middle, 200);
    ASSERT_GT(right_of_middle - host.curve(4, 11)[14], 200);

    // The sensor has zoomed in, while the statistics of two more frames are still of the wide picture.
    host.camera->isz = {.stt = middle, .app = whole, .first_isz_req = host.camera->common.rn + 3};
    for (int frame = 0; frame < 2; ++frame) {
        host.run();
        EXPECT_NEAR(host.curve(4, 0)[14], left_of_middle, 15);
        EXPECT_NEAR(host.curve(4, 11)[14], right_of_middle, 15);
    }

    // With the first zoomed statistics, smoothing goes on from those curves: a speed of 0 shows where it starts.
    test::tuning_guard tuning;
    // Set only now, because the 30 frames above need the normal speed to settle.
    tuning.set(982, 0);
    host.camera->isz.first_isz_req = -1;
    host.run();
    EXPECT_NEAR(host.curve(4, 11)[14], right_of_middle, 15);
}

}  // namespace
}  // namespace quelmar
