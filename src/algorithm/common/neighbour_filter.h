// The spatial filter: each block's curve becomes a weighted mean of the curves around it.
#pragma once

#include <array>
#include <cstdint>

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"

namespace quelmar {

constexpr int max_kernel_size = 7;
constexpr int max_kernel_taps = max_kernel_size * max_kernel_size;

// A symmetric table over two block indexes.
template <typename T>
using block_pair_table = std::array<std::array<T, 256>, 256>;

// How unlike two blocks are. Only the pairs that share a kernel in this frame hold values.
struct distance_maps {
    block_pair_table<int32_t> curve_diff_map;
    block_pair_table<int32_t> hist_diff_map;
};
static_assert(sizeof(distance_maps) == 524288);

// From malloc, and not cleared. Null when memory is short.
distance_maps* allocate_distance_maps();

struct filter_tables {
    block_pair_table<uint8_t> dist_map_done;                         // 1: the pair was measured in this frame
    std::array<words<max_kernel_size>, max_kernel_size> spatial_wt;  // by row and column distance
};

// Kernel size squared values a block, one block after another, row by row.
using kernel_table = words<max_blocks * max_kernel_taps>;

// Where the weights and their terms go for a dump. Those that are null are not kept.
struct kernel_debug {
    kernel_table* weight = nullptr;
    kernel_table* hist_term = nullptr;
    kernel_table* curve_term = nullptr;
    kernel_table* spatial_term = nullptr;
};

struct filter_job {
    const alg2_in_param& param;
    const alg2_in_ltms& ltms;
    const packed_blocks& curves;
    int32_t kernel_size;
    block_window fov;  // the blocks inside it take no neighbour from outside
};

// The size asked for, limited to what fits the grid. At least 1 unless the grid is empty.
int32_t choose_kernel_size(const log_context& log, int32_t nvram_size, grid_size grid);

// Fills the maps and the tables.
void measure_neighbours(const filter_job& job, distance_maps& maps, filter_tables& tables);

// `smoothed` must not be the job's curves.
void smooth_block_curves(const filter_job& job, const distance_maps& maps, const filter_tables& tables,
                         packed_blocks& smoothed, const kernel_debug& debug);

// Copies the values that the frame's grid uses, and leaves the rest.
void copy_block_curves(const alg2_in_ltms& ltms, const packed_blocks& from, packed_blocks& to);

// 33 evenly spaced points of each curve, limited to 0..4095.
void repack_block_curves(const alg2_in_ltms& ltms, const packed_blocks& curves, blk_curve_grid& grid);

}  // namespace quelmar
