// The joint curve: one curve that stands for all the blocks, for the parts of the camera that know only one.
#pragma once

#include "algorithm/common/smoothing_axes.h"
#include "records/alg2_inputs.h"

namespace quelmar {

// The values of wglb. Any other gives the plain mean.
constexpr int32_t weigh_by_histogram = 1;   // each node by the block's pixels at that level
constexpr int32_t weigh_by_block_mean = 2;  // each block by how near its mean is to a reference level

constexpr int32_t default_lcl_ref = 2000;

// The blocks that are averaged. The ends are outside, and within the grid.
struct joint_window {
    int row_start, row_end;
    int col_start, col_end;

    constexpr grid_size size() const {
        if (row_end <= row_start || col_end <= col_start) return {0, 0};
        return {row_end - row_start, col_end - col_start};
    }
    // A block of size(), as a block of a grid with `grid_cols` columns.
    constexpr block in_grid(block b, int grid_cols) const {
        return {row_start + b.row, col_start + b.col, (row_start + b.row) * grid_cols + col_start + b.col};
    }
};

constexpr joint_window all_blocks(grid_size grid) {
    return {0, grid.rows, 0, grid.cols};
}

// The blocks that a window touches.
joint_window blocks_under(const quelmar_fov_window& window, grid_size grid);

// At least 1.
int32_t block_weight(int32_t lcl_ref, int32_t block_mean);

// Where the callers' histogram weights differ.
struct histogram_rules {
    // What weighs a node beyond the last bin in use: that bin, or the next one, which holds no pixels.
    bool reads_past_last_bin;
    bool weighs_spare_word;
};

struct joint_source {
    const blk_curve_grid& curves;
    smoothing_axes axes;
    const alg2_in_ltms& ltms;
    joint_window window;
    int32_t wglb;
    int32_t lcl_ref;
    histogram_rules rules;
};

struct joint_output {
    blk_curve& curve;
    std::array<uint64_t, curve_nodes + 1>& sums;  // weighted; both weighted modes
    blk_curve& weight_sums;                       // weigh_by_histogram
};

// Returns the sum of the block weights with weigh_by_block_mean, else the number of blocks.
uint64_t average_block_curves(const joint_source& source, const joint_output& out);

}  // namespace quelmar
