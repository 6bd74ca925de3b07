// The routines that carry curves from frame to frame: threshold, axes, stretch and blend.
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "algorithm/common/clip_tracking.h"
#include "algorithm/common/curve_blend.h"
#include "support/curves.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

using test::flat;
using test::ramp;

// Owns the arrays behind a `smoothing_axes`. What the routines write through `view()` lands here,
// so repeated views share their state, and this object must outlive them.
struct axes_storage {
    blk_curve uniform{}, pred{}, evc{}, pred_segments{}, evc_segments{}, bin_segments{};
    per_bin bin{};

    smoothing_axes view() { return {uniform, pred, evc, bin, pred_segments, evc_segments, bin_segments}; }
};

TEST(ClipTracking, StepEndsOnAValueThatTheHardwareHolds) {
    const struct {
        // `speed` is the percentage of the way from `evc_gct` to `pred_gct`: 50 between 16384 and
        // 8192 is 12288, which is then rounded to a power of two over a whole number. The result
        // is kept between 4095 and 2^24, and a ratio of 0 gives the lower bound.
        int32_t evc_gct, pred_gct, speed, hdr_ratio, expected;
    } cases[] = {
        {16384, 8192, 0, 1000, 16384},
        {16384, 8192, 100, 1000, 8192},
        {16384, 8192, 50, 1000, 12193},         // 12288 becomes 2^19 / 43
        {16384, 8192, 50, 1500, 12264},         // 18432 becomes 2^20 / 57, and then loses the ratio again
        {1 << 20, 1 << 20, 50, 8000, 1 << 20},  // ratio x threshold needs 64 bits
        {1000, 1000, 50, 1000, 4095},
        {1 << 26, 1 << 26, 50, 1000, 1 << 24},
        {8192, 8192, 50, 0, 4095},
    };
    for (const auto& c : cases)
        EXPECT_EQ(next_clip_threshold(c.evc_gct, c.pred_gct, c.speed, c.hdr_ratio), c.expected) << &c - cases;
}

TEST(ClipTracking, ExposureIndexCountsDownOrInScaledSteps) {
    alg2_in_ae ae{};
    alg2_in_param param{};
    ae.pline_index_f = 7000;
    // The index is 2000 above the reference. Counted down in thousandths that is two halvings,
    // 0.25; in scaled steps the same difference raises the gain instead.
    EXPECT_EQ(exposure_gain(ae, param, 5000), 0.25);
    param.rvevp = 1;
    EXPECT_EQ(exposure_gain(ae, param, 5000), 1);  // no scale
    ae.lv_scale = 25;
    EXPECT_EQ(exposure_gain(ae, param, 5000), 2);
}

TEST(SmoothingAxes, BinsRiseToTheEndOfTheNewCurves) {
    for (const int bins : {65, 33}) {
        axes_storage axes;
        // Old content, so that the words past the last bin prove to be cleared.
        axes.bin.fill(7);
        set_gamma_axes(axes.view(), 8190, 0.5F, 2, bins);
        EXPECT_EQ(axes.uniform[1], 255);  // 255.94, truncated
        // 255.94 x 0.5 is 127.97. This axis is rounded, whereas the uniform one is truncated.
        EXPECT_EQ(axes.pred[1], 128);
        EXPECT_EQ(axes.evc[32], 16380);
        const auto in_use = std::span(axes.bin).first(bins);
        // Looks for a bin that does not exceed its predecessor; finding none means the axis rises
        // strictly.
        EXPECT_EQ(std::ranges::adjacent_find(in_use, std::greater_equal()), in_use.end());
        EXPECT_EQ(in_use.back(), 4095);
        EXPECT_THAT(std::span(axes.bin).subspan(bins), testing::Each(0));
    }
}

// Short segments make exact halves common; long ones and tall values strain the precision.
TEST(SmoothingAxes, ResamplerEqualsIntegerInterpolation) {
    std::mt19937 random(1);
    const auto rising = [&](uint32_t longest) {
        blk_curve axis{};
        // The extra 1 keeps the first segment from being empty. Later nodes may coincide, so empty
        // segments further on are covered too.
        for (int i = 1; i < curve_nodes; ++i) axis[i] = axis[i - 1] + int32_t(random() % longest) + (i == 1);
        return axis;
    };
    for (int round = 0; round < 3000; ++round) {
        // 23 lengths against two value ranges: as 23 is odd, every length meets both small and
        // 24-bit values.
        const uint32_t longest = 4U << (round % 23);
        const blk_curve nodes = rising(longest);
        const blk_curve axis = rising(longest);
        blk_curve values{}, segments{};
        for (int32_t& value : values) value = int32_t(random() % (round % 2 == 0 ? 4096 : 1 << 24));

        words<curve_nodes> fast, plain;
        // The resampler relies on these segments, so they have to be located on the same two axes
        // beforehand.
        locate_nodes(nodes, nodes_of(axis), segments);
        node_resampler(nodes, nodes_of(axis), segments).read(values, fast);
        resample_curve_linear({nodes_of(axis), values}, nodes_of(nodes), plain);
        ASSERT_EQ(fast, plain) << round;
    }
}

// The threshold cuts a ramp of 100 a node at node 16. A history lies at twice its level.
TEST(Stretch, StartsAtTheLastLevelUnderTheThreshold) {
    // The gamma code of linear 256, so that the linear case decodes back to the level that the
    // first gamma case uses.
    const int32_t dark = gamma_lut.encode[256];
    const struct {
        const char* name;
        words<5> levels;  // in the order that they are tried
        bool linear;
        int32_t node_4, node_12, node_16;
    } cases[] = {
        {"knee at node 8", {256, 512, 1024, 3000, 100}, false, 400, 2447, 4095},  // 800 + 400 x 4217 / 1024
        {"the last level", {0, 0, 0, 0, 1024}, false, 400, 2447, 4095},
        {"none under it", {3000, 512, 512, 512, 512}, false, 1023, 3070, 4095},  // x 2620 / 1024
        {"linear axes", {dark, dark, gamma_lut.encode[1024], 4095, 0}, true, 400, 2447, 4095},
        {"knee on the threshold", {0, 0, 0, 0, 2048}, false, 400, 1200, 1600},
        {"no history", {-1, -1, -1, -1, -1}, true, 400, 1200, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The levels are listed in the order of trying, which differs from the member order of
        // `block_histories`. The search ends at the first level over the threshold: in the first
        // case 3000 lies at 6000, so 1024 is the knee and the 100 after it is ignored.
        const auto [b, a, e, gma, scaled] = c.levels;
        const block_histories histories = {{a}, {b}, {gma}, {scaled}, {e}};
        blk_curve_grid held{};
        const blk_curve& curve = held.at(0, 0) = ramp(100);
        stretch_held_curves(histories, {.clip_th = 4096, .history_top = 8190, .linear = c.linear}, ramp(256), {1, 1},
                            held);
        // Node 4 lies below a knee at node 8 and keeps its 400. Node 16, on the threshold, is
        // raised to white unless the curve is left alone.
        EXPECT_THAT((words<3>{curve[4], curve[12], curve[16]}), testing::ElementsAre(c.node_4, c.node_12, c.node_16));
        EXPECT_EQ(curve.back(), c.node_16 == 4095 ? 4095 : 0);
    }
}

// Knee and threshold are one level apart, and the node between them is 1024 above: the product exceeds 2^31.
TEST(Stretch, ABumpInTheCurveDoesNotWrapAround) {
    blk_curve_grid held{};
    blk_curve& curve = held.at(0, 0);
    curve[1] = 1024;
    curve[2] = 1;
    // The second history is tried first. Its 4095 lies past the threshold of 512, so the stretch
    // starts at black, with one level between there and node 2.
    const block_histories histories = {{0}, {4095}, {0}, {0}, {0}};
    stretch_held_curves(histories, {.clip_th = 512, .history_top = 4095, .linear = false}, ramp(256), {1, 1}, held);
    EXPECT_EQ(curve[1], 1024 * 4095);
}

TEST(Blend, MovesByTheSpeedAndAtLeastOneLevel) {
    axes_storage axes;
    set_gamma_axes(axes.view(), 4095, 1, 1, curve_nodes);
    // Needs the axes from the line above, and serves all cases, as the axes do not change between
    // them.
    locate_all_nodes(axes.view(), curve_nodes);
    const struct {
        // Ten percent of 1005 is 100.5, which moves the level by 101. A tenth of one level still
        // moves by 1, so that the curve reaches its target in the end, but a speed of 0 holds it.
        int32_t speed, target, expected;
    } cases[] = {{10, 2005, 1101}, {10, 995, 999}, {10, 1001, 1001}, {10, 1000, 1000}, {0, 2000, 1000}, {100, 7, 7}};
    for (const auto& c : cases) {
        blk_curve_grid held{}, targets{};
        ltms_blk_curve_grid wide{};
        held.at(1, 0) = flat(1000);
        targets.at(1, 0) = flat(c.target);
        blend_held_curves(axes.view(), c.speed, {2, 1}, targets, held, wide);
        EXPECT_EQ(held.at(1, 0), flat(c.expected)) << &c - cases;
        // The wide grid receives the blended curve as well, and must not lag a frame behind.
        EXPECT_EQ(wide.at(1, 0), held.at(1, 0));
    }
}

}  // namespace
}  // namespace quelmar
