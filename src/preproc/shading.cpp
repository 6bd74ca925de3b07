/*
 * Brings the ISP's shading table down to one gain a block. The cells become permille gains inside
 * a border, the corners of the blocks are sampled from those, and a block takes the lowest gain of
 * its four corners. Each step reads what the one before left in `grids`, so their order is fixed.
 */
#include "preproc/shading.h"

#include <algorithm>

#include "quelmar/inputs.h"
#include "utility/host_memory.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

constexpr int32_t border_gain = 5000;
constexpr uint32_t least_gain = 1000;

// Sign and magnitude in bits 8..27; a negative value comes out in two's complement.
uint32_t tsf_value(uint32_t word) {
    // A field of 0x80001 has the sign bit set and gives 0x80000 - 0x80001, which wraps to -1.
    constexpr uint32_t sign = 1U << 19;
    const uint32_t field = (word >> 8) & (2 * sign - 1);
    return (field & sign) != 0 ? sign - field : field;
}

int32_t cell_gain(const std::byte* cell) {
    const uint32_t sum = tsf_value(load<uint32_t>(cell, offsetof(quelmar_tsf_cell, gain_a))) +
                         tsf_value(load<uint32_t>(cell, offsetof(quelmar_tsf_cell, gain_b)));
    // The shift by 6 both halves the sum and takes Q15 to Q10: two gains of 65536 give 2048, hence
    // 2000 permille. The product with 1000 needs the 64 bits.
    const uint64_t mean_q10 = (sum + 32) >> 6;
    return int32_t(std::max(uint32_t(mean_q10 * 1000 >> 10), least_gain));
}

void read_cells(const void* tsf_table, shading_grids& grids) {
    for (int row = 0; row < tsf_cells; ++row) {
        for (int col = 0; col < tsf_cells; ++col) {
            grids.tsf_gain_table[row][col] =
                cell_gain(bytes_at(tsf_table, (row * tsf_cells + col) * sizeof(quelmar_tsf_cell)));
        }
        grids.tsf_gain_table[row].back() = border_gain;
    }
    grids.tsf_gain_table.back().fill(border_gain);
}

int32_t between(int32_t from, int32_t to, int32_t position_q10) {
    return interpolate({0, from}, {q10_one, to}, position_q10 & (q10_one - 1));
}

// Bilinear: down first, then across.
int32_t gain_at(const shading_grids& grids, int32_t x, int32_t y) {
    if (is_beyond_tsf_table(x, y)) return q10_one;
    const auto& above = grids.tsf_gain_table[y >> 10];
    // With 7 blocks the last corner lies at 16387, already in cell 16, so its neighbour is held at
    // the border.
    const auto& below = grids.tsf_gain_table[std::min((y >> 10) + 1, tsf_cells)];
    const int left = x >> 10;
    const int right = std::min(left + 1, tsf_cells);
    return between(between(above[left], below[left], y), between(above[right], below[right], y), x);
}

}  // namespace

void get_shading_gain_table(const void* tsf_table, grid_size grid, shading_grids& grids, words<max_blocks>& lsc_table) {
    read_cells(tsf_table, grids);

    auto& corners = grids.tsf_grid_table;
    const int32_t step_x = corner_step(grid.cols);
    const int32_t step_y = corner_step(grid.rows);
    for (int row = 0; row <= grid.rows; ++row) {
        for (int col = 0; col <= grid.cols; ++col) corners[row][col] = gain_at(grids, col * step_x, row * step_y);
    }

    for (const block b : blocks_of(grid)) {
        const auto& top = corners[b.row];
        const auto& bottom = corners[b.row + 1];
        // An outer block gets its gain from the inner corners when they are below the border's
        // 5000. Entries outside the grid keep their values.
        lsc_table[b.row * max_blk_x + b.col] = std::min({top[b.col], top[b.col + 1], bottom[b.col], bottom[b.col + 1]});
    }
}

}  // namespace quelmar
