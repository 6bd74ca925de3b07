#include "algorithm/common/neighbour_filter.h"

#include <algorithm>
#include <cstdlib>

#include "utility/arrays.h"
#include "utility/histogram.h"
#include "utility/interpolation.h"
#include "utility/narrow.h"

namespace quelmar {
namespace {

constexpr int32_t term_max = 50;  // of each of the three terms of a weight

// One neighbour of a block.
struct tap {
    int index;
    int slot;  // its place in the kernel, in rows of the kernel size
    int32_t hist_term;
    int32_t curve_term;
    int32_t spatial_term;
    int32_t weight;
};

// The blocks that a kernel covers on a side: an even size covers one more.
constexpr int kernel_span(int32_t kernel_size) {
    return kernel_size < 1 ? 0 : kernel_size | 1;
}

// Centred on the block, but pushed inside the grid.
block_window kernel_around(block b, const filter_job& job) {
    const int span = kernel_span(job.kernel_size);
    const int x0 = std::clamp(b.col - span / 2, 0, job.ltms.blk_x_num - span);
    const int y0 = std::clamp(b.row - span / 2, 0, job.ltms.blk_y_num - span);
    return {x0, x0 + span - 1, y0, y0 + span - 1};
}

constexpr block_window overlap(const block_window& a, const block_window& b) {
    return {std::max(a.x0, b.x0), std::min(a.x1, b.x1), std::max(a.y0, b.y0), std::min(a.y1, b.y1)};
}

block_statistics statistics_of(const filter_job& job, int index) {
    const int bins = job.ltms.curve_bin_num;
    return {job.ltms.lct_hist.block(index, bins), job.curves.block(index, bins), job.ltms.lct_total[index]};
}

template <size_t Lanes>
void measure_pairs(const filter_job& job, distance_maps& maps, block_pair_table<uint8_t>& done) {
    const grid_size grid = job.ltms.grid();
    const bool hist_diff_en = job.param.spf_hist_diff_en != 0;
    const bool curve_diff_en = job.param.spf_curve_diff_en != 0;
    std::array<narrow_statistics<Lanes>, max_blocks> narrow;
    for (int index = 0; index < grid.count(); ++index) narrow[index].assign(statistics_of(job, index));

    const auto measure = [&](int a, int b) {
        const block_distance distance =
            narrow[a].fits && narrow[b].fits
                ? cal_blk_hist_distance(narrow[a], narrow[b], hist_diff_en, curve_diff_en)
                : cal_blk_hist_distance(statistics_of(job, a), statistics_of(job, b), hist_diff_en, curve_diff_en);
        maps.hist_diff_map[a][b] = maps.hist_diff_map[b][a] = distance.hist_diff;
        maps.curve_diff_map[a][b] = maps.curve_diff_map[b][a] = distance.curve_diff;
        done[a][b] = done[b][a] = 1;
    };
    for (const block b : blocks_of(grid)) {
        maps.hist_diff_map[b.index][b.index] = maps.curve_diff_map[b.index][b.index] = 0;
        const block_window kernel = kernel_around(b, job);
        for (int row = kernel.y0; row <= kernel.y1; ++row) {
            for (int other = row * grid.cols + kernel.x0; other <= row * grid.cols + kernel.x1; ++other) {
                if (other != b.index && done[b.index][other] == 0) measure(b.index, other);
            }
        }
    }
}

// A neighbour counts more the nearer it is, the more alike its histogram is, and the more its curve differs.
std::span<tap> weigh_neighbours(const filter_job& job, const distance_maps& maps, const filter_tables& tables, block b,
                                std::array<tap, max_kernel_taps>& taps) {
    const alg2_in_param& param = job.param;
    const block_window kernel = kernel_around(b, job);
    const block_window taken = job.fov.contains(b.row, b.col) ? overlap(kernel, job.fov) : kernel;
    const int32_t uniform = param.spf_uniform_ratio;

    size_t count = 0;
    for (int row = taken.y0; row <= taken.y1; ++row) {
        for (int col = taken.x0; col <= taken.x1; ++col) {
            const int other = row * job.ltms.blk_x_num + col;
            const int32_t hist_term = param.spf_hist_diff_en == 0
                                          ? 1
                                          : interp_linear_round(job.ltms.curve_bin_num, param.spf_hist_diff_th,
                                                                term_max, 1, maps.hist_diff_map[b.index][other]);
            // The curve distance is 0 while its term is off.
            const int32_t curve_term =
                read_segment({1, 0}, {param.spf_curve_diff_th, term_max}, maps.curve_diff_map[b.index][other]);
            const int32_t spatial_term = tables.spatial_wt[std::abs(row - b.row)][std::abs(col - b.col)];
            const int32_t adaptive = (hist_term + curve_term) * spatial_term;
            const int32_t weight = (uniform * term_max * term_max + (q10_one - uniform) * adaptive) >> 10;
            const int slot = (row - kernel.y0) * job.kernel_size + col - kernel.x0;
            taps[count++] = {other, slot, hist_term, curve_term, spatial_term, weight};
        }
    }
    return std::span(taps).first(count);
}

void keep_term(std::span<const tap> taps, int32_t tap::*term, kernel_table* table, int index, int32_t kernel_size) {
    if (table == nullptr) return;
    words<max_kernel_taps> kernel{};
    for (const tap& t : taps) kernel[t.slot] = t.*term;
    const int kept = kernel_size * kernel_size;
    std::copy_n(kernel.begin(), kept, table->begin() + index * kept);
}

template <size_t Lanes>
void smooth_blocks(const filter_job& job, const distance_maps& maps, const filter_tables& tables,
                   packed_blocks& smoothed, const kernel_debug& debug) {
    const grid_size grid = job.ltms.grid();
    const int bins = job.ltms.curve_bin_num;
    std::array<narrow_values<Lanes>, max_blocks> narrow;
    bool curves_fit = true;
    for (int index = 0; index < grid.count(); ++index)
        curves_fit &= narrow[index].assign(job.curves.block(index, bins));

    for (const block b : blocks_of(grid)) {
        std::array<tap, max_kernel_taps> storage;
        const std::span<const tap> taps = weigh_neighbours(job, maps, tables, b, storage);
        int32_t total = 0;
        bool fits = curves_fit;
        for (const tap& t : taps) {
            total += t.weight;
            fits &= t.weight == int16_t(t.weight);
        }

        words<Lanes> sums{};
        if (fits) {
            for (const tap& t : taps) {
                for (size_t i = 0; i < Lanes; ++i) sums[i] += int16_t(t.weight) * narrow[t.index].values[i];
            }
        } else {
            for (const tap& t : taps) {
                for (int i = 0; i < bins; ++i) sums[i] += t.weight * job.curves.values[t.index * bins + i];
            }
        }
        // The quotient of two 32-bit integers is exact in double precision, which divides several at a time.
        const double divisor = std::max(total, 1);
        const std::span<int32_t> curve = smoothed.block(b.index, bins);
        for (int i = 0; i < bins; ++i) curve[i] = int32_t(sums[i] / divisor);

        keep_term(taps, &tap::weight, debug.weight, b.index, job.kernel_size);
        keep_term(taps, &tap::hist_term, debug.hist_term, b.index, job.kernel_size);
        keep_term(taps, &tap::curve_term, debug.curve_term, b.index, job.kernel_size);
        keep_term(taps, &tap::spatial_term, debug.spatial_term, b.index, job.kernel_size);
    }
}

int values_in_use(const alg2_in_ltms& ltms) {
    return ltms.grid().count() * ltms.curve_bin_num;
}

}  // namespace

int32_t choose_kernel_size(const log_context& log, int32_t nvram_size, grid_size grid) {
    const int32_t shorter_side = std::min(grid.rows, grid.cols);
    const int32_t size_bound = (shorter_side - 1) | 1;
    const int32_t asked = shorter_side > 0 ? std::max(nvram_size, 1) : nvram_size;
    const int32_t size = std::min({asked, max_kernel_size, size_bound});
    LOG_WARNING(log, "get_spf_kernel_size",
                " spf_kernel_szie %d min_blk_size %d size_bound %d nvram_size %d define_size %d\n", size, shorter_side,
                size_bound, nvram_size, max_kernel_size);
    return size;
}

void measure_neighbours(const filter_job& job, distance_maps& maps, filter_tables& tables) {
    for (int index = 0; index < max_blocks; ++index) std::fill_n(tables.dist_map_done[index].begin(), max_blocks, 0);
    if (job.ltms.curve_bin_num <= curve_nodes) {
        measure_pairs<lanes_for(curve_nodes)>(job, maps, tables.dist_map_done);
    } else {
        measure_pairs<lanes_for(max_bins)>(job, maps, tables.dist_map_done);
    }

    const int span = kernel_span(job.kernel_size);
    for (int rows = 0; rows < span; ++rows) {
        for (int cols = 0; cols < span; ++cols) {
            tables.spatial_wt[rows][cols] =
                interp_linear_round(0, job.param.spf_dist_th, term_max, 1, rows * rows + cols * cols);
        }
    }
}

void smooth_block_curves(const filter_job& job, const distance_maps& maps, const filter_tables& tables,
                         packed_blocks& smoothed, const kernel_debug& debug) {
    if (job.ltms.curve_bin_num <= curve_nodes) {
        smooth_blocks<lanes_for(curve_nodes)>(job, maps, tables, smoothed, debug);
    } else {
        smooth_blocks<lanes_for(max_bins)>(job, maps, tables, smoothed, debug);
    }
    const int32_t ratio = job.param.spf_blend_ratio;
    if (ratio == q10_one) return;
    blend_array_q10(std::span(smoothed.values).first(values_in_use(job.ltms)), job.curves.values, ratio,
                    q10_one - ratio);
}

void copy_block_curves(const alg2_in_ltms& ltms, const packed_blocks& from, packed_blocks& to) {
    std::copy_n(from.values.begin(), values_in_use(ltms), to.values.begin());
}

void repack_block_curves(const alg2_in_ltms& ltms, const packed_blocks& curves, blk_curve_grid& grid) {
    const int bins = ltms.curve_bin_num;
    const int step = (bins - 1) / (curve_nodes - 1);
    for (const block b : blocks_of(ltms.grid())) {
        blk_curve& nodes = grid.at(b.row, b.col);
        for (int i = 0; i < curve_nodes; ++i) {
            nodes[i] = std::clamp(curves.values[b.index * bins + i * step], 0, level_max);
        }
    }
}

}  // namespace quelmar
