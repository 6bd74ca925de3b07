/*
 * Lays out the frame's curve and histogram axes and prepares the reading of curves from one axis
 * at the nodes of another. The axes are first set as gamma positions, on which the segments are
 * located; a node_resampler turns nodes, axis and segments into indices and shares that serve many
 * curves. The bins' segments must be located before linearise_axes(), which converts the curve
 * axes but leaves the bins in gamma.
 */
#include "algorithm/common/smoothing_axes.h"

#include <algorithm>

#include "utility/axes.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

int32_t spread_level(float level, int32_t top) {
    return to_int((double{level * float(top)} + 0.5) / level_max);
}

}  // namespace

void spread_levels(std::span<const float> levels, int32_t top, std::span<int32_t> positions) {
    for (size_t i = 0; i < levels.size(); ++i) positions[i] = spread_level(levels[i], top);
}

void scale_axis(float factor, const blk_curve& axis, blk_curve& scaled) {
    for (int i = 0; i < curve_nodes; ++i) scaled[i] = to_int(double{factor * float(axis[i])} + 0.5);
}

void spread_bins(float factor, int32_t top, int bins, per_bin& positions) {
    positions = {};
    for (int i = 0; i < bins; ++i) positions[i] = spread_level(factor * ratio_f(i * level_max, bins - 1), top);
}

void set_gamma_axes(const smoothing_axes& axes, int32_t clip_th, float pred_factor, float evc_factor, int bins) {
    spread_levels(ltm_x_axis_33_float, clip_th, axes.uniform);
    scale_axis(pred_factor, axes.uniform, axes.pred);
    scale_axis(evc_factor, axes.uniform, axes.evc);
    if (bins == curve_nodes) {
        // Copying keeps the bins exactly on the nodes of pred, which were rounded twice;
        // spread_bins() rounds once and could differ by one.
        axes.bin = {};
        std::ranges::copy(nodes_of(axes.pred), axes.bin.begin());
    } else {
        spread_bins(pred_factor, clip_th, bins, axes.bin);
    }
}

// Both inputs have to rise, because the segment never moves back. Equal entries are passed: on 0,
// 10, 10, 20 a node at 10 gets entry 2.
void locate_nodes(const blk_curve& nodes, std::span<const int32_t> axis, blk_curve& segments) {
    size_t segment = 0;
    segments[0] = 0;
    for (int i = 1; i < curve_nodes; ++i) {
        while (segment + 1 < axis.size() && axis[segment + 1] <= nodes[i]) ++segment;
        segments[i] = int32_t(segment);
    }
}

void locate_all_nodes(const smoothing_axes& axes, int bins) {
    locate_nodes(axes.uniform, nodes_of(axes.pred), axes.pred_segments);
    locate_nodes(axes.uniform, nodes_of(axes.evc), axes.evc_segments);
    locate_nodes(axes.uniform, std::span(axes.bin).first(bins), axes.bin_segments);
}

void linearise_axes(const smoothing_axes& axes, int32_t clip_th) {
    for (blk_curve* axis : {&axes.uniform, &axes.pred, &axes.evc}) {
        for (int32_t& position : nodes_of(*axis))
            position = int32_t(saturate_cast<uint32_t>(gamma_decode_f(ratio_f(position, clip_th)) * float(clip_th)));
    }
}

node_resampler::node_resampler(const blk_curve& nodes, std::span<const int32_t> axis, const blk_curve& segments) {
    for (int i = 0; i < curve_nodes; ++i) {
        const int32_t left = segments[i];
        const int32_t right = std::min(left + 1, int32_t(axis.size()) - 1);
        // Together with the next branch this also catches a run of zero, so the division below has
        // a positive divisor.
        if (nodes[i] <= axis[left]) {
            left_[i] = right_[i] = left;
        } else if (nodes[i] >= axis[right]) {
            left_[i] = right_[i] = right;
        } else {
            // An exact quotient is a multiple of 1 / run. Half of that on top keeps the rounding errors from taking
            // it across a whole number.
            const int64_t run = int64_t{axis[right]} - axis[left];
            // For a run of 10, a node 3 along and a rise of 5, read() adds 1.5 + 0.55 = 2.05, cut
            // to 2.
            const int64_t half_run = run / 2;
            left_[i] = left;
            right_[i] = right;
            share_[i] = (double(nodes[i]) - axis[left]) / double(run);
            rounding_[i] = (double(half_run) + 0.5) / double(run);
        }
    }
}

}  // namespace quelmar
