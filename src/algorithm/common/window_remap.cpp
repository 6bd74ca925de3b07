/*
 * Remaps block curves by averaging, for each block under the slave window, the master blocks that
 * it covers. Both windows are limited first, then rows and columns are handled apart: cover_axis()
 * carries the edges of each slave block into the master frame and gives weights in sixteenths, and
 * average_blocks() multiplies the row and column weights. Blocks outside the slave window are
 * filled last, from the remapped ones.
 */
#include "algorithm/common/window_remap.h"

#include <algorithm>

#include "utility/arithmetic.h"

namespace quelmar {
namespace {

constexpr int32_t max_frame_size = 4096;
constexpr int32_t whole_block = 16;  // weights are sixteenths of a block

// One direction of a window, on a grid of `blocks` blocks.
struct window_axis {
    int32_t start;
    int32_t end;
    int32_t block_size;
    int32_t blocks;

    // The block size is rounded, so a frame may reach a little past its last block.
    int block_at(int32_t position) const { return std::clamp(position / block_size, 0, blocks - 1); }
    int first_block() const { return block_at(start); }
    // An empty window still yields one block, so that the clamping in extend_edges() has a valid
    // range.
    int last_block() const { return std::max(block_at(end - 1), first_block()); }
};

window_axis axis_of(int32_t start, int32_t end, int32_t frame_size, int32_t blocks) {
    return {start, end, std::max(div_round_or_zero(frame_size, blocks), 1), blocks};
}

// What one slave block sees of the master's blocks, in one direction.
struct coverage {
    bool in_window = false;
    int first = 0;
    int last = 0;
    words<max_blk_x> weights{};
};

coverage cover(const window_axis& master, int32_t from, int32_t to) {
    const int32_t size = master.block_size;
    coverage c = {.in_window = true, .first = master.block_at(from), .last = master.block_at(to)};
    // With blocks of 100, a span from 130 to 270 gives block 1 a weight of 70 * 16 / 100 = 11, and
    // block 2 the same. The floor of 1 keeps the total weight above zero when only a thin sliver
    // is covered.
    c.weights[c.first] = std::max((size - from % size) * whole_block / size, 1);
    // A span that ends exactly on a block border makes `last` the block behind it, whose weight
    // stays 0.
    for (int i = c.first + 1; i < master.blocks && i * size < to; ++i) {
        c.weights[i] = std::min((to - i * size) * whole_block / size, whole_block);
    }
    return c;
}

std::array<coverage, max_blk_x> cover_axis(const window_axis& master, const window_axis& slave) {
    const auto to_master = [&](int32_t position) {
        // limited() keeps positions within 4096, so the product stays within 2^24 and fits 32
        // bits. With a slave window of 400..2400 and a master window of 1000..2000, position 1400
        // maps to 1500.
        const int32_t scaled = (position - slave.start) * (master.end - master.start);
        return master.start + div_round_or_zero(scaled, slave.end - slave.start);
    };
    std::array<coverage, max_blk_x> covered;
    for (int i = 0; i < slave.blocks; ++i) {
        const int32_t from = std::max(i * slave.block_size, slave.start);
        const int32_t to = std::min((i + 1) * slave.block_size, slave.end);
        // Passing this test means that the slave window is not empty, so to_master() has a
        // positive divisor. The other blocks keep in_window false.
        if (from < to) covered[i] = cover(master, to_master(from), to_master(to));
    }
    return covered;
}

void average_blocks(const blk_curve_grid& source, const coverage& rows, const coverage& cols, blk_curve& mean) {
    std::array<int64_t, curve_nodes> sums{};
    int64_t total = 0;
    for (int row = rows.first; row <= rows.last; ++row) {
        for (int col = cols.first; col <= cols.last; ++col) {
            const int64_t weight = rows.weights[row] * cols.weights[col];
            total += weight;
            for (int i = 0; i < curve_nodes; ++i) sums[i] += weight * source.at(row, col)[i];
        }
    }
    for (int i = 0; i < curve_nodes; ++i) mean[i] = int32_t(div_or_zero(sums[i], total));
}

// Working in place is possible because blocks inside the range map to themselves, so the curves
// that are read never change. With an empty window, one block's curve is copied over the whole
// grid as it was.
void extend_edges(const window_axis& rows, const window_axis& cols, ltms_blk_curve_grid& grid) {
    for (const block b : blocks_of({rows.blocks, cols.blocks})) {
        const blk_curve nearest = grid.at(std::clamp(b.row, rows.first_block(), rows.last_block()),
                                          std::clamp(b.col, cols.first_block(), cols.last_block()));
        std::ranges::copy(nodes_of(nearest), grid.at(b.row, b.col).begin());
    }
}

quelmar_fov_window limited(quelmar_fov_window w) {
    w.width = std::clamp(w.width, 1, max_frame_size);
    w.height = std::clamp(w.height, 1, max_frame_size);
    w.x_start = std::clamp(w.x_start, 0, w.width);
    w.x_end = std::clamp(w.x_end, 0, w.width);
    w.y_start = std::clamp(w.y_start, 0, w.height);
    w.y_end = std::clamp(w.y_end, 0, w.height);
    return w;
}

}  // namespace

void trace_windows(const log_context& log, const char* name, const char* label, const window_pair& windows) {
    const auto text = [](const quelmar_fov_window& w) {
        return joined(words<7>{w.cam_id, w.height, w.width, w.y_start, w.y_end, w.x_start, w.x_end}, " %d");
    };
    LOG_WARNING(log, name, "%ss%s m%s\n", label, text(windows.slave).c_str(), text(windows.master).c_str());
}

void sync_remapping_win(const log_context& log, const window_pair& windows, grid_size size, ltms_blk_curve_grid& grid) {
    const quelmar_fov_window master = limited(windows.master);
    const quelmar_fov_window slave = limited(windows.slave);
    trace_windows(log, __func__, "before ", windows);
    trace_windows(log, __func__, "after ", {master, slave});
    if (size.count() == 0) return;

    const window_axis slave_rows = axis_of(slave.y_start, slave.y_end, slave.height, size.rows);
    const window_axis slave_cols = axis_of(slave.x_start, slave.x_end, slave.width, size.cols);
    const auto rows = cover_axis(axis_of(master.y_start, master.y_end, master.height, size.rows), slave_rows);
    const auto cols = cover_axis(axis_of(master.x_start, master.x_end, master.width, size.cols), slave_cols);

    // Neighbouring slave blocks may cover the same master block, so the means are taken from a
    // snapshot and not from the grid that is being overwritten.
    blk_curve_grid source;
    for (const block b : blocks_of(size)) source.at(b.row, b.col) = grid.at(b.row, b.col);
    for (const block b : blocks_of(size)) {
        if (rows[b.row].in_window && cols[b.col].in_window) {
            average_blocks(source, rows[b.row], cols[b.col], grid.at(b.row, b.col));
        }
    }
    extend_edges(slave_rows, slave_cols, grid);
}

}  // namespace quelmar
