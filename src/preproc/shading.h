// One lens-shading gain a block, from the ISP's 16 x 16 table. Gains are in permille.
#pragma once

#include "records/block_curves.h"

namespace quelmar {

constexpr int tsf_cells = 16;  // across and down

// The two steps on the way from the table to the blocks.
struct shading_grids {
    std::array<words<tsf_cells + 1>, tsf_cells + 1> tsf_gain_table;  // the last row and column are a fixed border
    std::array<words<max_blk_x + 1>, max_blk_y + 1> tsf_grid_table;  // at the corners of the blocks
};
static_assert(sizeof(shading_grids) == 1676);  // dumped byte for byte

// The distance between block corners in table cells, Q10.
constexpr int32_t corner_step(int blocks) {
    return (tsf_cells * 1024 + blocks / 2) / blocks;
}

// `x` and `y` are in table cells, Q10.
constexpr bool is_beyond_tsf_table(int32_t x, int32_t y) {
    return x >> 10 > tsf_cells || y >> 10 > tsf_cells;
}

// `tsf_table` is the host's quelmar_tsf_table, and the grid 1..9 by 1..12. Writes the grid's blocks of `lsc_table`,
// which has rows of 12.
void get_shading_gain_table(const void* tsf_table, grid_size grid, shading_grids& grids, words<max_blocks>& lsc_table);

}  // namespace quelmar
