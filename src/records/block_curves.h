#pragma once

#include <span>

#include "quelmar/abi.h"
#include "records/layout.h"

namespace quelmar {

constexpr int max_blk_x = QUELMAR_MAX_BLK_X;
constexpr int max_blk_y = QUELMAR_MAX_BLK_Y;
constexpr int max_blocks = QUELMAR_MAX_BLOCKS;
constexpr int curve_nodes = QUELMAR_CURVE_NODES;
constexpr int max_bins = 65;
constexpr int gtm_points = 165;
constexpr int pipe_points = 24;

// 33 nodes and a spare word.
using blk_curve = words<curve_nodes + 1>;

inline std::span<int32_t, curve_nodes> nodes_of(blk_curve& curve) {
    return std::span(curve).first<curve_nodes>();
}
inline std::span<const int32_t, curve_nodes> nodes_of(const blk_curve& curve) {
    return std::span(curve).first<curve_nodes>();
}

template <int Rows, int Cols>
struct curve_grid {
    std::array<blk_curve, Rows * Cols> blocks;

    blk_curve& at(int row, int col) { return blocks[row * Cols + col]; }
    const blk_curve& at(int row, int col) const { return blocks[row * Cols + col]; }
    bool operator==(const curve_grid&) const = default;
};
using blk_curve_grid = curve_grid<max_blk_y, max_blk_x>;
using ltms_blk_curve_grid = curve_grid<16, 16>;
static_assert(sizeof(blk_curve_grid) == 14688);
static_assert(sizeof(ltms_blk_curve_grid) == 34816);

// One value a block, at row x blk_x_num + column.
using per_block = words<max_blocks>;

// One value a bin; the first curve_bin_num are in use.
using per_bin = words<max_bins>;

// Histograms or curves of `bins` values a block, one block after another.
struct packed_blocks {
    words<max_blocks * max_bins> values;

    std::span<int32_t> block(int index, int bins) { return std::span(values).subspan(index * bins, bins); }
    std::span<const int32_t> block(int index, int bins) const { return std::span(values).subspan(index * bins, bins); }
    bool operator==(const packed_blocks&) const = default;
};

// The hardware's block histograms: always 65 bins, always rows of 12 blocks.
struct hist_grid {
    std::array<per_bin, max_blocks> blocks;

    per_bin& at(int row, int col) { return blocks[row * max_blk_x + col]; }
    const per_bin& at(int row, int col) const { return blocks[row * max_blk_x + col]; }
};

struct block {
    int row;
    int col;
    int index;  // row x columns + col
};

struct grid_size {
    int rows;
    int cols;

    constexpr int count() const { return rows * cols; }
};

// Before the first frame, and where the statistics name no grid.
constexpr grid_size default_grid = {.rows = 8, .cols = 10};

// The blocks of a grid, row by row, for a range-based for loop.
template <int Step>
struct block_range {
    struct iterator {
        block current;
        int cols;

        block operator*() const { return current; }
        bool operator!=(int end_index) const { return current.index != end_index; }
        void operator++() {
            current.index += Step;
            current.col += Step;
            if (current.col == (Step > 0 ? cols : -1)) {
                current.col -= Step * cols;
                current.row += Step;
            }
        }
    };

    grid_size size;

    iterator begin() const {
        return {Step > 0 ? block{0, 0, 0} : block{size.rows - 1, size.cols - 1, size.count() - 1}, size.cols};
    }
    int end() const { return Step > 0 ? size.count() : -1; }
};

inline block_range<1> blocks_of(grid_size size) {
    return {size};
}
inline block_range<-1> blocks_last_to_first(grid_size size) {
    return {size};
}

// A rectangle of blocks; both bounds are inside.
struct block_window {
    int32_t x0, x1;
    int32_t y0, y1;

    constexpr bool contains(int row, int col) const { return col >= x0 && col <= x1 && row >= y0 && row <= y1; }
};

constexpr block_window whole_grid(grid_size size) {
    return {0, size.cols - 1, 0, size.rows - 1};
}

}  // namespace quelmar
