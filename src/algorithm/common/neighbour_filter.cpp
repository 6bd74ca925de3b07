/*
 * Smooths block curves by weighting each neighbour on histogram distance, curve distance and
 * position. choose_kernel_size comes first, because the windows assume a kernel that fits the
 * grid. measure_neighbours must then run with the same job before smooth_block_curves, which reads
 * the distance maps and spatial weights that it fills. Both pick a lane count from the number of
 * bins and use narrow arithmetic where the values fit, with a wide path otherwise. The smoothed
 * curves can then be copied or reduced to a grid of 33-node curves.
 */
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

// The blocks that a kernel covers on a side: an even size covers one more.
constexpr int kernel_span(int32_t kernel_size) {
    // A size below 1 gives span 0; kernel_around then returns a window that ends before it starts,
    // so loops over it do nothing.
    return kernel_size < 1 ? 0 : kernel_size | 1;
}

// Centred on the block, but pushed inside the grid.
block_window kernel_around(block b, const filter_job& job) {
    const int span = kernel_span(job.kernel_size);
    // std::clamp needs the span to fit the grid, which choose_kernel_size ensures. The window
    // shifts instead of shrinking: with 8 columns and span 5, column 0 gets 0..4 and column 7 gets
    // 3..7.
    const int x0 = std::clamp(b.col - span / 2, 0, job.ltms.blk_x_num - span);
    const int y0 = std::clamp(b.row - span / 2, 0, job.ltms.blk_y_num - span);
    return {x0, x0 + span - 1, y0, y0 + span - 1};
}

constexpr block_window overlap(const block_window& a, const block_window& b) {
    return {std::max(a.x0, b.x0), std::min(a.x1, b.x1), std::max(a.y0, b.y0), std::min(a.y1, b.y1)};
}

// Both ends of the window are inclusive. `visit` is taken by value, so a caller's running state,
// such as the tap count in mix_neighbours, must be captured by reference.
void for_each_block(const block_window& window, int cols, auto visit) {
    for (int row = window.y0; row <= window.y1; ++row) {
        for (int col = window.x0; col <= window.x1; ++col) visit(block{row, col, row * cols + col});
    }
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
    // Each block is converted once up front because it takes part in many pairs.
    for (int index = 0; index < grid.count(); ++index) narrow[index].assign(statistics_of(job, index));

    const auto measure = [&](int a, int b) {
        // A single block that does not fit sends just its own pairs down the wide path.
        const block_distance distance =
            narrow[a].fits && narrow[b].fits
                ? cal_blk_hist_distance(narrow[a], narrow[b], hist_diff_en, curve_diff_en)
                : cal_blk_hist_distance(statistics_of(job, a), statistics_of(job, b), hist_diff_en, curve_diff_en);
        // Both orders are written, so the smoothing can look up a pair from either block, and
        // `done` stops the second block from measuring it again.
        maps.hist_diff_map[a][b] = maps.hist_diff_map[b][a] = distance.hist_diff;
        maps.curve_diff_map[a][b] = maps.curve_diff_map[b][a] = distance.curve_diff;
        done[a][b] = done[b][a] = 1;
    };
    for (const block b : blocks_of(grid)) {
        // The maps arrive uncleared and `measure` skips a block paired with itself, yet the
        // smoothing reads this entry because a block is its own neighbour.
        maps.hist_diff_map[b.index][b.index] = maps.curve_diff_map[b.index][b.index] = 0;
        // Shifted windows are not mutual: with 8 columns and span 5, column 0 takes column 4, but
        // column 4 covers only 2..6. So each block has to walk its own window, and visiting just
        // the later neighbours would not follow the windows.
        for_each_block(kernel_around(b, job), grid.cols, [&](block other) {
            if (other.index != b.index && done[b.index][other.index] == 0) measure(b.index, other.index);
        });
    }
}

// A term of the weights as a function of a distance, tabulated because every block asks for it many times.
// The function is constant up to 0 and from `flat_from` on.
template <typename Function>
class term_table {
  public:
    // With `flat_from` 100 the table ends at 100 and serves larger distances from that last entry.
    // With 600 it ends at 511, and larger distances call the function. `flat_from` must not be
    // negative, or the clamp in the lookup would have crossed bounds.
    term_table(Function function, int32_t flat_from)
        : function_(function),
          last_(std::min(flat_from, capacity - 1)),
          covered_(flat_from < capacity ? INT32_MAX : last_) {
        for (int32_t distance = 0; distance <= last_; ++distance) terms_[distance] = function(distance);
    }

    int32_t operator[](int32_t distance) const {
        return distance <= covered_ ? terms_[std::clamp(distance, 0, last_)] : function_(distance);
    }

  private:
    static constexpr int32_t capacity = 512;

    Function function_;
    // Must stay declared before `covered_`, whose initialiser reads it.
    int32_t last_;
    int32_t covered_;
    words<capacity> terms_;
};

// Falls as the histograms differ.
auto tabulate_hist_term(const filter_job& job) {
    // The fall begins at the number of bins instead of 0, so small differences spread over the
    // bins do not lower the weight.
    const int32_t start = job.ltms.curve_bin_num;
    const int32_t end = job.param.spf_hist_diff_th;
    // While the term is off both ends of the line are 1, so it is a constant 1 and the sum with
    // the curve term does not drop to 0.
    const int32_t peak = job.param.spf_hist_diff_en != 0 ? term_max : 1;
    return term_table([=](int32_t distance) { return interp_linear_round(start, end, peak, 1, distance); },
                      std::max(end, start + 1));
}

// Rises as the curves differ. Their distance is 0 while the term is off.
auto tabulate_curve_term(const filter_job& job) {
    const int32_t end = job.param.spf_curve_diff_th;
    return term_table(
        [=](int32_t distance) {
            // The rise runs from 0 at distance 1 to the full term at `end`: with `end` 99,
            // distance 50 gives 49 x 50 / 98 = 25.
            return read_segment({1, 0}, {end, term_max}, distance);
        },
        std::max(end, 2));
}

struct weight_terms {
    int32_t hist;
    int32_t curve;
    int32_t spatial;

    // `uniform` is the Q10 share of a weight that is the same for every neighbour.
    int32_t weight(int32_t uniform) const {
        // At a share of 1024 each neighbour weighs 50 x 50 = 2500. At 512 with terms 30, 10 and 20
        // the weight is (512 x 2500 + 512 x 800) >> 10 = 1650. The largest terms give (50 + 50) x
        // 50 = 5000.
        return (uniform * term_max * term_max + (q10_one - uniform) * (hist + curve) * spatial) >> 10;
    }
};

// The neighbours that a block takes, itself included.
block_window neighbours_of(block b, const filter_job& job) {
    const block_window kernel = kernel_around(b, job);
    // A block outside the field of view keeps its whole kernel, so it may take neighbours from
    // inside. For a block inside, the overlap is not empty, since both windows hold the block
    // itself.
    return job.fov.contains(b.row, b.col) ? overlap(kernel, job.fov) : kernel;
}

// One neighbour in a block's mean.
struct tap {
    int index;
    int32_t weight;
};

// The weighted mean of some of the job's curves.
template <size_t Lanes>
class curve_mixer {
  public:
    explicit curve_mixer(const filter_job& job) : curves_(job.curves), bins_(job.ltms.curve_bin_num) {
        // One curve that does not fit turns the narrow path off for the whole frame, as a single
        // flag serves all the means.
        for (int index = 0; index < job.ltms.grid().count(); ++index) {
            curves_fit_ &= narrow_[index].assign(curves_.block(index, bins_));
        }
    }

    void mix(std::span<const tap> taps, std::span<int32_t> mean) const {
        int32_t total = 0;
        uint32_t weight_bits = 0;
        for (const tap& t : taps) {
            total += t.weight;
            // The OR stays within INT16_MAX exactly when each weight does; a negative weight sets
            // the top bit and fails the test too.
            weight_bits |= uint32_t(t.weight);
        }
        const words<Lanes> sums = curves_fit_ && weight_bits <= INT16_MAX ? narrow_sums(taps) : wide_sums(taps);
        // The quotient of two 32-bit integers truncates alike in double precision, which divides several at a time.
        const double divisor = std::max(total, 1);
        // If all the weights are 0 the sums are 0 as well, and the divisor of 1 makes the mean 0
        // instead of dividing by zero.
        for (size_t i = 0; i < mean.size(); ++i) mean[i] = int32_t(sums[i] / divisor);
    }

  private:
    words<Lanes> narrow_sums(std::span<const tap> taps) const {
        words<Lanes> sums{};
        for (const tap& t : taps) narrow_[t.index].add_weighted(int16_t(t.weight), sums);
        return sums;
    }

    // The sums are 32-bit: 49 taps of weight 5000 on curve values of 4095 reach 1003275000, which
    // still fits.
    words<Lanes> wide_sums(std::span<const tap> taps) const {
        words<Lanes> sums{};
        for (const tap& t : taps) {
            for (int i = 0; i < bins_; ++i) sums[i] += t.weight * curves_.values[t.index * bins_ + i];
        }
        return sums;
    }

    // A reference, so the mixer must not outlive the job's curves.
    const packed_blocks& curves_;
    int bins_;
    std::array<narrow_values<Lanes>, max_blocks> narrow_;
    bool curves_fit_ = true;
};

template <size_t Lanes>
void mix_neighbours(const filter_job& job, const auto& terms_of, packed_blocks& smoothed) {
    const int32_t uniform = job.param.spf_uniform_ratio;
    const curve_mixer<Lanes> mixer(job);
    for (const block b : blocks_of(job.ltms.grid())) {
        // Holds a 7 x 7 kernel, the most that choose_kernel_size allows even after kernel_span
        // widens a 6. Only the first `count` entries are set.
        std::array<tap, max_kernel_taps> taps;
        size_t count = 0;
        for_each_block(neighbours_of(b, job), job.ltms.blk_x_num, [&](block other) {
            taps[count++] = {other.index, terms_of(b, other).weight(uniform)};
        });
        mixer.mix(std::span(taps).first(count), smoothed.block(b.index, job.ltms.curve_bin_num));
    }
}

// The rows are as long as the kernel size, so those of an even size overlap and the last are cut off.
void fill_kernel_table(const filter_job& job, kernel_table* table, auto value_of) {
    if (table == nullptr) return;
    const int size = job.kernel_size;
    for (const block b : blocks_of(job.ltms.grid())) {
        const block_window kernel = kernel_around(b, job);
        // Cleared so that kernel positions outside the field of view are dumped as 0.
        words<max_kernel_taps> values{};
        for_each_block(neighbours_of(b, job), job.ltms.blk_x_num, [&](block other) {
            // Offsets count from the corner of the full kernel, not of the overlap, so a neighbour
            // keeps its place. With size 4, column 4 of the first row shares a slot with column 0
            // of the second, which is written later.
            values[(other.row - kernel.y0) * size + other.col - kernel.x0] = value_of(b, other);
        });
        std::copy_n(values.begin(), size * size, table->begin() + b.index * size * size);
    }
}

int values_in_use(const alg2_in_ltms& ltms) {
    // Curves lie back to back, so 12 blocks of 33 bins fill the first 396 values.
    return ltms.grid().count() * ltms.curve_bin_num;
}

}  // namespace

distance_maps* allocate_distance_maps() {
    // To be released with std::free.
    return static_cast<distance_maps*>(std::malloc(sizeof(distance_maps)));
}

int32_t choose_kernel_size(const log_context& log, int32_t nvram_size, grid_size grid) {
    const int32_t shorter_side = std::min(grid.rows, grid.cols);
    // The largest odd number within the shorter side: 4 gives 3 and 5 gives 5. An even size below
    // it still fits once kernel_span adds one. An empty grid gives -1, and hence an empty kernel.
    const int32_t size_bound = (shorter_side - 1) | 1;
    const int32_t asked = shorter_side > 0 ? std::max(nvram_size, 1) : nvram_size;
    const int32_t size = std::min({asked, max_kernel_size, size_bound});
    LOG_WARNING(log, "get_spf_kernel_size",
                " spf_kernel_szie %d min_blk_size %d size_bound %d nvram_size %d define_size %d\n", size, shorter_side,
                size_bound, nvram_size, max_kernel_size);
    return size;
}

void measure_neighbours(const filter_job& job, distance_maps& maps, filter_tables& tables) {
    // Only the flags are reset; a pair that is not measured this time keeps whatever its map
    // entries held.
    for (int index = 0; index < max_blocks; ++index) std::fill_n(tables.dist_map_done[index].begin(), max_blocks, 0);
    if (job.ltms.curve_bin_num <= curve_nodes) {
        measure_pairs<lanes_for(curve_nodes)>(job, maps, tables.dist_map_done);
    } else {
        measure_pairs<lanes_for(max_bins)>(job, maps, tables.dist_map_done);
    }

    const int span = kernel_span(job.kernel_size);
    // Offsets reach span - 1, not just half the span, because windows at the grid's edge are
    // shifted. The threshold is compared with the squared distance: 1 row and 2 columns count as
    // 5.
    for (int rows = 0; rows < span; ++rows) {
        for (int cols = 0; cols < span; ++cols) {
            tables.spatial_wt[rows][cols] =
                interp_linear_round(0, job.param.spf_dist_th, term_max, 1, rows * rows + cols * cols);
        }
    }
}

// `smoothed` needs its own buffer because the wide sums read the job's curves while results are
// being written, and the closing blend reads them once more.
void smooth_block_curves(const filter_job& job, const distance_maps& maps, const filter_tables& tables,
                         packed_blocks& smoothed, const kernel_debug& debug) {
    const auto hist_term = tabulate_hist_term(job);
    const auto curve_term = tabulate_curve_term(job);
    const auto terms_of = [&](block b, block other) {
        return weight_terms{hist_term[maps.hist_diff_map[b.index][other.index]],
                            curve_term[maps.curve_diff_map[b.index][other.index]],
                            tables.spatial_wt[std::abs(other.row - b.row)][std::abs(other.col - b.col)]};
    };
    if (job.ltms.curve_bin_num <= curve_nodes) {
        mix_neighbours<lanes_for(curve_nodes)>(job, terms_of, smoothed);
    } else {
        mix_neighbours<lanes_for(max_bins)>(job, terms_of, smoothed);
    }

    const int32_t uniform = job.param.spf_uniform_ratio;
    // The dump tables recompute the weights from the same terms, so they show what the mean used,
    // before any blend with the unsmoothed curves.
    fill_kernel_table(job, debug.weight, [&](block b, block other) { return terms_of(b, other).weight(uniform); });
    fill_kernel_table(job, debug.hist_term, [&](block b, block other) { return terms_of(b, other).hist; });
    fill_kernel_table(job, debug.curve_term, [&](block b, block other) { return terms_of(b, other).curve; });
    fill_kernel_table(job, debug.spatial_term, [&](block b, block other) { return terms_of(b, other).spatial; });

    const int32_t ratio = job.param.spf_blend_ratio;
    // The ratio is the smoothed curve's Q10 share, so at 1024 there is nothing of the original to
    // mix in.
    if (ratio == q10_one) return;
    blend_array_q10(std::span(smoothed.values).first(values_in_use(job.ltms)), job.curves.values, ratio,
                    q10_one - ratio);
}

void copy_block_curves(const alg2_in_ltms& ltms, const packed_blocks& from, packed_blocks& to) {
    std::copy_n(from.values.begin(), values_in_use(ltms), to.values.begin());
}

void repack_block_curves(const alg2_in_ltms& ltms, const packed_blocks& curves, blk_curve_grid& grid) {
    const int bins = ltms.curve_bin_num;
    // 33 bins give a step of 1 and 65 a step of 2. The last node meets the last bin only if the
    // bin count less 1 is a multiple of 32.
    const int step = (bins - 1) / (curve_nodes - 1);
    for (const block b : blocks_of(ltms.grid())) {
        const std::span<int32_t, curve_nodes> nodes = nodes_of(grid.at(b.row, b.col));
        for (int i = 0; i < curve_nodes; ++i) nodes[i] = curves.values[b.index * bins + i * step];
        for (int32_t& node : nodes) node = std::clamp(node, 0, level_max);
    }
}

}  // namespace quelmar
