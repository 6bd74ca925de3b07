/*
 * Averages the curves of a window of blocks into one. blocks_under turns a pixel window into a
 * block range, and average_block_curves clears the outputs and hands over to one of three
 * averages, chosen by wglb. They add into the caller's arrays, then divide. Both weighted modes
 * skip node 0, which stays at the cleared 0, while the plain mean covers it too.
 */
#include "algorithm/common/joint_curve.h"

#include <algorithm>
#include <utility>

#include "utility/arithmetic.h"
#include "utility/arrays.h"

namespace quelmar {
namespace {

constexpr int curve_words = curve_nodes + 1;

// The first block that start..end touches, and the one behind the last.
std::pair<int, int> touched_blocks(uint32_t start, uint32_t end, uint32_t extent, uint32_t blocks) {
    // With an extent of 4000 and 10 blocks, a block is 400 wide, so 500..900 gives 1 and 3: blocks
    // 1 and 2. The rounded block size can be slightly too small, hence the limit to `blocks`. A
    // block size of 0 gives an empty range.
    const uint32_t block_size = div_round_or_zero(extent, blocks);
    return {std::min(div_or_zero(start, block_size), blocks),
            std::min(div_or_zero(end + block_size - 1, block_size), blocks)};
}

void average_by_histogram(const joint_source& source, const joint_output& out) {
    constexpr int32_t least_weight = 10;  // lets a level count that the block has no pixels of
    const int bins = histogram_bins(source.ltms.curve_bin_num);
    // The extra bin is read only where the array still has one.
    const int bins_read = std::min(source.rules.reads_past_last_bin ? bins + 1 : bins, max_bins);
    const node_resampler resampler(source.axes.uniform, std::span(source.axes.bin).first(bins_read),
                                   source.axes.bin_segments);

    for (const block inside : blocks_of(source.window.size())) {
        const block b = source.window.in_grid(inside, source.ltms.blk_x_num);
        blk_curve weights;
        resampler.read(source.ltms.blk_hist_a.at(b.row, b.col), nodes_of(weights));
        // The cap comes before the addition, so that a huge count cannot overflow.
        for (int32_t& weight : nodes_of(weights)) weight = std::min(weight, INT32_MAX - least_weight) + least_weight;
        weights.back() = source.rules.weighs_spare_word ? weights.front() : 0;  // its position is 0

        const blk_curve& curve = source.curves.at(b.row, b.col);
        for (int i = 1; i < curve_words; ++i) out.sums[i] += uint64_t(int64_t{weights[i]} * curve[i]);
        for (int i = 1; i < curve_words; ++i) out.weight_sums[i] += weights[i];
    }

    // Each node has its own weights, so the means need not rise by themselves.
    for (int i = 1; i < curve_words; ++i) {
        const int32_t mean = int32_t(div_round_or_zero(out.sums[i], uint32_t(out.weight_sums[i])));
        // Each node is raised to at least one level above the previous one: after 1200, a mean of
        // 1190 becomes 1201. Once 4095 is reached, the rest stay there. A spare word of weight 0
        // has a mean of 0 and so follows the last node by the same rule.
        out.curve[i] = std::min(std::max(mean, out.curve[i - 1] + 1), level_max);
    }
}

uint64_t average_by_block_mean(const joint_source& source, const joint_output& out) {
    uint64_t total = 0;
    for (const block inside : blocks_of(source.window.size())) {
        const block b = source.window.in_grid(inside, source.ltms.blk_x_num);
        const int64_t weight = block_weight(source.lcl_ref, source.ltms.lct_mean[b.index]);
        const blk_curve& curve = source.curves.at(b.row, b.col);
        for (int i = 1; i < curve_words; ++i) out.sums[i] += uint64_t(weight * curve[i]);
        total += weight;
    }
    // All nodes share the same total, so the mean of curves that do not fall does not fall either,
    // and no correction is needed as with the histogram weights.
    for (int i = 1; i < curve_words; ++i) out.curve[i] = int32_t(div_round_or_zero(out.sums[i], total));
    return total;
}

void average_evenly(const joint_source& source, blk_curve& joint) {
    for (const block inside : blocks_of(source.window.size())) {
        const block b = source.window.in_grid(inside, source.ltms.blk_x_num);
        add_array_int(joint, source.curves.at(b.row, b.col));
    }
    // The sums were gathered in `joint` itself, so it had to be zero on entry. An empty window
    // leaves it zero.
    for (int32_t& value : joint) value = div_round_or_zero(value, source.window.size().count());
}

}  // namespace

joint_window blocks_under(const quelmar_fov_window& window, grid_size grid) {
    const auto [row_start, row_end] = touched_blocks(window.y_start, window.y_end, window.height, grid.rows);
    const auto [col_start, col_end] = touched_blocks(window.x_start, window.x_end, window.width, grid.cols);
    return {row_start, row_end, col_start, col_end};
}

int32_t block_weight(int32_t lcl_ref, int32_t block_mean) {
    // With lcl_ref at 2000, a block mean of 2000 weighs 4095 and one of 500 weighs 2595. The floor
    // of 1 applies where the distance is exactly 4095.
    return std::max(wrapping_abs(level_max - wrapping_abs(lcl_ref - block_mean)), 1);
}

uint64_t average_block_curves(const joint_source& source, const joint_output& out) {
    // The averages add onto these arrays, so values left from an earlier call would leak into the
    // result. Modes that do not use the sums hand them back as zeros.
    out.curve = {};
    out.sums = {};
    out.weight_sums = {};
    if (source.wglb == weigh_by_block_mean) return average_by_block_mean(source, out);

    if (source.wglb == weigh_by_histogram) {
        average_by_histogram(source, out);
    } else {
        average_evenly(source, out.curve);
    }
    return source.window.size().count();
}

}  // namespace quelmar
