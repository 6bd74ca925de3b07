// A block curve's 33 nodes span 0 to its clipping threshold, so curves of different thresholds lie on different axes.
// To be mixed they are read at the nodes of one of them. Positions run from 0 to about the frame's threshold.
#pragma once

#include <cmath>
#include <span>

#include "records/block_curves.h"

namespace quelmar {

// A view of the frame's axes, wherever a state keeps them. Nothing here writes a spare word.
struct smoothing_axes {
    blk_curve& uniform;  // of the curves that the frame leaves
    blk_curve& pred;     // of the frame's new curves
    blk_curve& evc;      // of the last frame's curves after the exposure change
    per_bin& bin;        // of the block histograms

    // The segment of each that holds a node of `uniform`.
    blk_curve& pred_segments;
    blk_curve& evc_segments;
    blk_curve& bin_segments;
};

// The bins of a block histogram: 33 even before the first tuning.
constexpr int histogram_bins(int32_t curve_bin_num) {
    return curve_bin_num == max_bins ? max_bins : curve_nodes;
}

// Stretches levels of 0..4095 to 0..top.
void spread_levels(std::span<const float> levels, int32_t top, std::span<int32_t> positions);

// scaled = factor x axis, rounded. The two may be the same.
void scale_axis(float factor, const blk_curve& axis, blk_curve& scaled);

// Evenly spaced bins from 0 to factor x top, and zeros behind them.
void spread_bins(float factor, int32_t top, int bins, per_bin& positions);

// The four axes in the gamma domain, where a change of threshold is a factor on every position.
void set_gamma_axes(const smoothing_axes& axes, int32_t clip_th, float pred_factor, float evc_factor, int bins);

// For each node, the last entry of the rising `axis` that is not above it.
void locate_nodes(const blk_curve& nodes, std::span<const int32_t> axis, blk_curve& segments);
void locate_all_nodes(const smoothing_axes& axes, int bins);

// Turns the three curve axes from gamma positions into linear levels.
void linearise_axes(const smoothing_axes& axes, int32_t clip_th);

// Reads many curves that share one axis at the same 33 nodes. The search and the division of each interpolation are
// done once, here; what is left for each curve is a multiplication.
class node_resampler {
  public:
    // `segments` come from locate_nodes(). A node past the end of the axis gets the value at the end.
    node_resampler(const blk_curve& nodes, std::span<const int32_t> axis, const blk_curve& segments);

    // Equals read_segment() while a segment's rise times its length is below 2^50. `values` has as many entries as
    // the axis, and does not overlap `result`.
    void read(std::span<const int32_t> values, std::span<int32_t, curve_nodes> result) const {
        words<curve_nodes> rises;
        for (int i = 0; i < curve_nodes; ++i) {
            rises[i] = values[right_[i]] - values[left_[i]];
            result[i] = values[left_[i]];
        }
        for (int i = 0; i < curve_nodes; ++i) {
            const double rise = rises[i];
            result[i] += static_cast<int32_t>(rise * share_[i] + std::copysign(rounding_[i], rise));
        }
    }

  private:
    words<curve_nodes> left_{}, right_{};
    std::array<double, curve_nodes> share_{};  // of the way from left to right, below 1
    std::array<double, curve_nodes> rounding_{};
};

}  // namespace quelmar
