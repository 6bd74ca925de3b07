/*
 * Turns the block histograms into what local tone mapping needs: smoothed histograms, sums over
 * neighbouring blocks, running sums, means and clipping values. Data passes from step to step
 * through alg2_in_ltms, so the order matters. The bin axis and the reduced histograms come first,
 * then the 3 x 3 sums, then summarise_blocks, and get_lct_tpfed last, as it rewrites the clipping
 * values found before it. Histograms are packed curve_bin_num apart, so that number must not
 * change between the steps.
 */
#include "preproc/block_histograms.h"

#include <algorithm>
#include <numeric>

#include "utility/arrays.h"
#include "utility/gamma.h"
#include "utility/histogram.h"

namespace quelmar {
namespace {

// The division truncates: 95 pixels count as 2, and fewer than 32 as 0.
constexpr int32_t pixels_per_count = 32;  // of a reduced histogram

// The bright tails that make up a block's clipping value, in permille of its pixels.
constexpr std::array<int32_t, 5> clip_tail_shares = {10, 20, 30, 40, 50};

// Adds the reduced histogram to `glb_hist`, and stores its mean over five bins; the end bins repeat outwards.
void reduce_and_smooth(const per_bin& counts, std::span<int32_t> glb_hist, std::span<int32_t> smoothed) {
    // Two spare bins on each side let the mean run without tests at the ends. Reduced counts 10,
    // 0, 0, 0 are padded to 10, 10, 10, 0, 0, 0, so the first bin becomes 30 / 5 = 6 and the
    // second 20 / 5 = 4.
    const size_t bins = smoothed.size();
    words<max_bins + 4> padded{};
    for (size_t i = 0; i < bins; ++i) padded[i + 2] = counts[i] / pixels_per_count;
    padded[0] = padded[1] = padded[2];
    padded[bins + 3] = padded[bins + 2] = padded[bins + 1];

    // The global histogram takes the counts before smoothing; the offset of 2 skips the padding.
    add_array_int(glb_hist, std::span(padded).subspan(2));
    for (size_t i = 0; i < bins; ++i) {
        smoothed[i] = (padded[i] + padded[i + 1] + padded[i + 2] + padded[i + 3] + padded[i + 4]) / 5;
    }
}

// A run of rows or columns; both ends are inside.
struct line_range {
    int first;
    int last;

    int count() const { return last - first + 1; }
    line_range around(int line) const { return {std::max(line - 1, first), std::min(line + 1, last)}; }
};

// sums = the sum of `terms` (1..3) stretches of `source`, each `stride` after the one before.
void sum_stretches(const int32_t* source, size_t stride, int terms, std::span<int32_t> sums) {
    // Overwrites `sums` instead of adding to it, so a second pass over the same blocks replaces
    // the first.
    if (terms == 3) {
        for (size_t i = 0; i < sums.size(); ++i) sums[i] = source[i] + source[stride + i] + source[2 * stride + i];
        return;
    }
    std::copy_n(source, sums.size(), sums.begin());
    if (terms == 2) add_array_int(sums, {source + stride, sums.size()});
}

// The 3 x 3 sums of the window's blocks, as if there were none outside it: for each row down first, then across.
void accumulate_window(int bins, const packed_blocks& source, packed_blocks& sums, int grid_cols,
                       const block_window& window) {
    // Rows are numbered in the grid, but columns from the window's left edge, because column_sums
    // holds only the window's columns. `source` and `sums` must be separate, since each source row
    // is read again for the next row.
    const line_range rows = {window.y0, window.y1};
    const line_range cols = {0, window.x1 - window.x0};
    words<max_blk_x * max_bins> column_sums;
    for (int row = rows.first; row <= rows.last; ++row) {
        const line_range down = rows.around(row);
        // Blocks of one row lie next to each other, so a single call sums the entire width; a
        // stride of grid_cols * bins leads to the row below.
        sum_stretches(source.block(down.first * grid_cols + window.x0, bins).data(), grid_cols * bins, down.count(),
                      std::span(column_sums).first(cols.count() * bins));
        for (int col = cols.first; col <= cols.last; ++col) {
            const line_range across = cols.around(col);
            sum_stretches(&column_sums[across.first * bins], bins, across.count(),
                          sums.block(row * grid_cols + window.x0 + col, bins));
        }
    }
}

// The level on the statistics' exposure that comes out no higher than `cap` on the applied one.
int32_t capped_level(int32_t level, int32_t ev_gain, int32_t cap) {
    // With a gain of 2048 and a cap of 3000, level 2000 becomes 4000 when applied, is cut to 3000,
    // and goes back as 1500. Under a cap of 5000 it returns unchanged as 2000.
    const int64_t applied = std::min<int64_t>(int64_t{level} * ev_gain >> 10, cap);
    return int32_t(div_round_or_zero(applied * q10_one, ev_gain));
}

}  // namespace

int32_t statistics_clipping_thd(int32_t base, int32_t shift) {
    // Base 512 and shift 12 give 1024 * 4096 / 512 = 8192 before the clamp. The result is never
    // below level_max.
    const int64_t threshold = div_round_or_zero(shift_left(int64_t{q10_one}, shift), base);
    return int32_t(std::clamp<int64_t>(threshold, level_max, statistics_ct_max));
}

void set_glb_clipping_thd(int32_t threshold, int32_t white_divisor, ltms_item_state& state, alg2_in_ltms& ltms) {
    ltms.glb_clipping_thd = threshold;
    // A threshold equal to the base gives 1024. The ratio is also stored in the item's state.
    ltms.glb_ct_ratio_q10 = int32_t(div_round_or_zero(int64_t{threshold} * q10_one, base_clipping_thd(ltms)));
    state.glb_ct_ratio_q10 = ltms.glb_ct_ratio_q10;
    ltms.glb_white_gma = std::max(gamma_encode_by_lut(level_max, threshold), 1);
    // A divisor of 0 is taken as 1.0, which makes the result equal to glb_white_gma.
    ltms.glb_white_gma_q10 =
        div_round_or_zero(ltms.glb_white_gma * q10_one, white_divisor != 0 ? white_divisor : q10_one);
}

void write_bin_axes(int32_t bin_width, alg2_in_ltms& ltms) {
    const int last = ltms.curve_bin_num - 1;
    for (int i = 0; i < last; ++i) ltms.bin_axis[i] = i * bin_width;
    // The last node is pinned to the top level, so the final step may differ from bin_width: with
    // 64 bins of 64, node 62 is at 3968 and node 63 at 4095, not 4032.
    ltms.bin_axis[last] = level_max;
    ltms.bin_axis_copy = ltms.bin_axis;
}

void reduce_block_histograms(alg2_in_ltms& ltms) {
    const int bins = ltms.curve_bin_num;
    // Must be cleared here, as each block adds its counts to it.
    ltms.lct_glb_hist = {};
    const auto glb_hist = std::span(ltms.lct_glb_hist).first(bins);
    for (const block b : blocks_of(ltms.grid())) {
        reduce_and_smooth(ltms.blk_hist_a.at(b.row, b.col), glb_hist, ltms.lct_hist.block(b.index, bins));
    }
    ltms.lct_glb_total = sum_array_int(glb_hist);
}

void cal_lct_glb_cdf(const alg2_in_ltms& ltms, std::span<int32_t> cdf) {
    const auto hist = std::span(ltms.lct_glb_hist).first(ltms.curve_bin_num);
    if (ltms.lct_glb_total == 0) {
        std::fill_n(cdf.begin(), hist.size(), 0);
    } else {
        // Not normalised: the last entry equals lct_glb_total.
        std::partial_sum(hist.begin(), hist.end(), cdf.begin());
    }
}

// Both ends of `fov` are inside it. If it is smaller than the grid, the first pass gives every
// block a sum, and the second redoes the blocks in the window without their outside neighbours.
// With x0 = 2, column 2 then sums columns 2 and 3, while column 1 still sums 0 to 2.
void quelmar_ltms_blk_acc_3x3(int bins, const packed_blocks& source, packed_blocks& sums, grid_size grid,
                              const block_window& fov) {
    const grid_size fov_size = {fov.y1 - fov.y0 + 1, fov.x1 - fov.x0 + 1};
    if (grid.count() == 0) return;
    if (fov_size.count() < grid.count()) accumulate_window(bins, source, sums, grid.cols, whole_grid(grid));
    accumulate_window(bins, source, sums, grid.cols, fov);
}

void summarise_blocks(const packed_blocks& neighbourhoods, int32_t tail_share, int32_t top_ratio, alg2_in_ltms& ltms) {
    const int bins = ltms.curve_bin_num;
    const auto axis = std::span(ltms.bin_axis).first(bins);
    for (int i = 0; i < ltms.grid().count(); ++i) {
        const histogram_view own = ltms.lct_hist.block(i, bins);
        const histogram_view around = neighbourhoods.block(i, bins);
        // Goes first because it fills the totals that the tail functions below are given.
        cal_hist_cdf_pair(own, around, axis, {ltms.lct_cdf.block(i, bins), ltms.lct_mean[i], ltms.lct_total[i]},
                          {ltms.lct_3x3_cdf.block(i, bins), ltms.lct_3x3_mean[i], ltms.lct_3x3_total[i]});
        const int32_t own_total = ltms.lct_total[i];
        const int32_t around_total = ltms.lct_3x3_total[i];
        ltms.lct_tail_mean[i] = get_hist_tail_mean(own, axis, own_total, tail_share, tail_side::dark);
        ltms.lct_3x3_tail_mean[i] = get_hist_tail_mean(around, axis, around_total, tail_share, tail_side::dark);
        ltms.lct_gma[i] = get_hist_tail_blend(clip_tail_shares, own, axis, own_total);
        ltms.lct_3x3_gma[i] = get_hist_tail_blend(clip_tail_shares, around, axis, around_total);
        // Widened to 64 bits for the product. The ratio has 10 fraction bits: 1536 and 2000 give
        // 3000.
        ltms.lct_3x3_scaled[i] = int32_t(uint64_t{uint32_t(top_ratio)} * uint32_t(ltms.lct_3x3_gma[i]) >> 10);
    }
}

// Limits each block's clipping values to what the applied exposure can reach, and returns the
// levels before and after. The values are decoded against level_max but encoded against ltmso_ct,
// so it may run only once after summarise_blocks: a second run would decode them on the wrong
// scale.
local_clip_changes get_lct_tpfed(const clip_forecast& forecast, const words<max_blocks>& lsc_table,
                                 alg2_in_ltms& ltms) {
    local_clip_changes changes{};
    const int64_t gain = int64_t{forecast.cap_ratio} * forecast.isp_gain / q10_one;
    for (const block b : blocks_of(ltms.grid())) {
        const int32_t own = gamma_decode_by_lut(ltms.lct_gma[b.index], level_max);
        const int32_t around = gamma_decode_by_lut(ltms.lct_3x3_gma[b.index], level_max);
        // This table has a fixed row length of max_blk_x, unlike the packed histograms, so b.index
        // would pick the wrong entry on a narrower grid. Its entries are in thousandths.
        const int64_t block_gain = lsc_table[b.row * max_blk_x + b.col] * gain / 1000;
        // With `gain` 2048 and a table entry of 1500, block_gain is 3072, so the cap is three
        // times forecast.limit.
        const int32_t cap = to_int(double(block_gain) / q10_one * forecast.limit);
        const local_clip capped = {capped_level(own, forecast.ev_gain, cap),
                                   capped_level(around, forecast.ev_gain, cap)};
        ltms.lct_gma[b.index] = gamma_encode_by_lut(capped.own, ltms.ltmso_ct);
        ltms.lct_3x3_gma[b.index] = gamma_encode_by_lut(capped.neighbourhood, ltms.ltmso_ct);
        changes[b.index] = {{int32_t(int64_t{own} * ltms.ltmso_ct / level_max), around}, capped};
    }
    return changes;
}

}  // namespace quelmar
