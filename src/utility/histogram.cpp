/*
 * Reduces histograms to cumulative curves, means and distances, and averages the darkest or
 * brightest share of the pixels. The tail functions turn a permille share into a target count and
 * walk inwards from one end through bin_at. Of the bin that crosses the target they take only the
 * part still needed. Where the total is an argument, it sets the target, so it has to belong to
 * the same histogram.
 */
#include "utility/histogram.h"

#include "utility/arithmetic.h"

namespace quelmar {
namespace {

// The bin that a walk from `side` reaches after `steps` steps.
size_t bin_at(histogram_view hist, size_t steps, tail_side side) {
    return side == tail_side::dark ? steps : hist.size() - 1 - steps;
}

// Turns running counts of 0..total into 4095 x running / total, truncated, without a division for each. Half a count
// more than makes up for the rounding of the reciprocal, and never carries a quotient over the next whole number.
void scale_to_levels(std::span<int32_t> running, int32_t total) {
    const double per_count = double{level_max} / total;
    const double margin = 0.5 / total;
    for (int32_t& value : running) value = int32_t(value * per_count + margin);
}

// For any counts, negative ones too.
void cal_cdf_by_division(histogram_view hist, int64_t total, std::span<int32_t> cdf) {
    // Starts again from the counts, because the running sums already in cdf may have been cut to
    // 32 bits.
    int64_t running = 0;
    for (size_t i = 0; i < hist.size(); ++i) {
        running += hist[i];
        cdf[i] = int32_t(level_max * running / (total != 0 ? total : 1));
    }
}

// The first pass leaves running counts in cdf, which are then scaled in place. Counts of 1, 1 and
// 2 run to 1, 2 and 4 and become 1023, 2047 and 4095.
void summarise(histogram_view hist, std::span<const int32_t> axis, const hist_summary& out) {
    int64_t total = 0;
    int64_t weighted = 0;
    int32_t signs = 0;
    for (size_t i = 0; i < hist.size(); ++i) {
        const int32_t count = hist[i];
        total += count;
        weighted += int64_t{count} * axis[i];
        // One negative count is enough to set the sign bit for good.
        signs |= count;
        out.cdf[i] = int32_t(total);
    }
    out.total = saturate_cast<int32_t>(total);
    if (total != 0) out.mean = int32_t(div_or_zero(weighted, total));

    // The reciprocal is only exact for running counts within 0..total that were stored whole. That
    // rules out negative counts and a total that had to be saturated.
    if (signs >= 0 && total > 0 && total == out.total) {
        scale_to_levels(out.cdf.first(hist.size()), out.total);
    } else {
        cal_cdf_by_division(hist, total, out.cdf);
    }
}

}  // namespace

int64_t hist_total(histogram_view hist) {
    int64_t total = 0;
    for (const int32_t count : hist) total += count;
    return total;
}

void cal_hist_cdf_pair(histogram_view first, histogram_view second, std::span<const int32_t> axis,
                       const hist_summary& first_out, const hist_summary& second_out) {
    summarise(first, axis, first_out);
    summarise(second, axis, second_out);
}

// Divides by the totals that the blocks claim, not by sums of the bins. With true totals of 4, {4,
// 0} against {0, 4} differ by 8 of 8, so hist_diff is 1024; equal histograms give 0.
block_distance cal_blk_hist_distance(const block_statistics& a, const block_statistics& b, bool hist_diff_en,
                                     bool curve_diff_en) {
    int64_t differing = 0;
    int64_t gap = 0;
    for (size_t i = 0; i < a.hist.size(); ++i) {
        differing += wrapping_abs(int64_t{a.hist[i]} - b.hist[i]);
        gap += (int64_t{a.hist[i]} + b.hist[i]) * wrapping_abs(b.curve[i] - a.curve[i]);
    }
    return distance_from_sums(differing, gap, int64_t{a.total} + b.total, hist_diff_en, curve_diff_en);
}

// For {2, 2, 6}, 300 permille and the dark side, the target is 3: two pixels from bin 0 and one
// from bin 1, so 100 * 1 / 3 = 33. A target of 0 gives 0.
int32_t get_hist_tail_mean_bin(histogram_view hist, int32_t share, tail_side side) {
    uint64_t total = 0;
    for (const int32_t count : hist) total += uint32_t(count);
    const uint64_t target = uint32_t(share) * total / 1000;

    uint64_t count = 0;
    uint64_t weighted = 0;
    for (size_t steps = 0; steps < hist.size() && count < target; ++steps) {
        const size_t bin = bin_at(hist, steps, side);
        const uint64_t in_bin = uint32_t(hist[bin]);
        const uint64_t taken = count + in_bin > target ? target - count : in_bin;
        count += taken;
        weighted += taken * bin;
    }
    return int32_t(div_or_zero(weighted * 100, count));
}

// If total is larger than the real sum, the walk can run out of bins, and the mean then covers the
// pixels it found.
int32_t get_hist_tail_mean(histogram_view hist, std::span<const int32_t> axis, int64_t total, int32_t share,
                           tail_side side) {
    const int64_t target = total * share / 1000;
    int64_t count = 0;
    int64_t weighted = 0;
    for (size_t steps = 0; steps < hist.size(); ++steps) {
        const size_t bin = bin_at(hist, steps, side);
        if (count + hist[bin] > target) {
            weighted += axis[bin] * (target - count);
            count = target;
            break;
        }
        count += hist[bin];
        weighted += int64_t{axis[bin]} * hist[bin];
    }
    return count < 1 ? 0 : int32_t(weighted / count);
}

void get_hist_tail_means(histogram_view hist, std::span<const int32_t> axis, int64_t total,
                         std::span<const int32_t> shares, std::span<int32_t> means, tail_side side) {
    // These three carry over from one share to the next, which is why the shares must ascend: for
    // a smaller target, count could already be too high.
    size_t steps = 0;
    int64_t count = 0;
    int64_t weighted = 0;
    for (size_t tail = 0; tail < shares.size(); ++tail) {
        const int64_t target = total * shares[tail] / 1000;
        for (;; ++steps) {
            if (steps == hist.size()) return;
            const size_t bin = bin_at(hist, steps, side);
            // The crossing bin is not added to the sums, because the next share may end in it too.
            // With {6, 4} at levels {0, 256}, bright shares of 200 and 500 permille give 256 and
            // then 1024 / 5 = 204.
            if (count + hist[bin] >= target) {
                if (target > 0) means[tail] = int32_t((weighted + axis[bin] * (target - count)) / target);
                break;
            }
            count += hist[bin];
            weighted += int64_t{axis[bin]} * hist[bin];
        }
    }
}

int32_t get_hist_tail_blend(const std::array<int32_t, 5>& shares, histogram_view hist, std::span<const int32_t> axis,
                            int64_t total) {
    std::array<int32_t, 5> means{};
    get_hist_tail_means(hist, axis, total, shares, means, tail_side::bright);

    int32_t weighted = 0;
    bool all_equal = true;
    for (size_t i = 1; i < means.size(); ++i) {
        weighted += means[i] * (means[i - 1] - means[i]);
        all_equal = all_equal && means[i] == means[i - 1];
    }
    // The drops add up to front minus back, hence the divisor. Means of 4000, 3000, 3000, 2000 and
    // 2000 give 5000000 / 2000 = 2500. Equal means would divide by 0, so their common value is
    // returned instead.
    return all_equal ? means.back() : div_round_or_zero(weighted, means.front() - means.back());
}

}  // namespace quelmar
