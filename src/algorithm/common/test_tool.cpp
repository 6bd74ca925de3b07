/*
 * Estimates each block's mean picture level from its histogram, sends it through the block's curve
 * and logs the averages over the grid. The mean is found as a gamma level up to the frame's
 * threshold and then decoded, because the curve's axis is linear; the curve's output is a gamma
 * level again and is decoded against 4095.
 */
#include "algorithm/common/test_tool.h"

#include <algorithm>

#include "utility/gamma.h"

namespace quelmar {

int32_t block_mean_level(const alg2_in_ltms& ltms, int row, int col, int32_t top) {
    const per_bin& hist = ltms.blk_hist_a.at(row, col);
    int64_t pixels = 0;
    int64_t moment = 0;
    for (int bin = 0; bin < ltms.curve_bin_num; ++bin) {
        pixels += hist[bin];
        moment += int64_t{bin} * hist[bin];
    }
    const int64_t mean_bin = pixels == 0 ? 1 : div_round_or_zero(moment, pixels);
    // With 33 bins and a top of 4096, mean bin 16 gives 2048 and an empty block 128. A bin count
    // of 0 or 1 makes the divisor 0 and the result 0.
    return static_cast<int32_t>(div_or_zero(mean_bin * top, std::max(ltms.curve_bin_num - 1, 0)));
}

int32_t level_after_curve(const alg2_in_ltms& ltms, std::span<const int32_t> axis, const blk_curve& curve,
                          int32_t level) {
    // A curve has 33 nodes however many bins the histogram has, so a longer axis is cut to match.
    const int32_t level_gma = lookup({axis.first(std::min(ltms.curve_bin_num, curve_nodes)), curve}, level);
    return to_int(gamma_decode(static_cast<double>(level_gma) / level_max) * level_max);
}

block_apl measure_apl(const apl_source& source, int row, int col) {
    const int32_t threshold = source.ltms.glb_clipping_thd;
    const double mean_gma = block_mean_level(source.ltms, row, col, threshold);
    const int32_t mean_lnr = to_int(gamma_decode(mean_gma / threshold) * threshold);
    // The ratio is in thousandths: 2000 turns a mean of 300 into 600. The curve itself is given
    // the mean without it.
    return {static_cast<int32_t>(int64_t{source.app_hdr_ratio} * mean_lnr / 1000),
            level_after_curve(source.ltms, source.axis, source.curves.at(row, col), mean_lnr)};
}

void kex_log_global(const log_context& log, const apl_source& source) {
    const grid_size size = source.ltms.grid();
    uint64_t before = 0;
    uint64_t after = 0;
    for (const block b : blocks_of(size)) {
        const block_apl apl = measure_apl(source, b.row, b.col);
        before += apl.before;
        after += apl.after;
    }
    LOG_ALWAYS(log, __func__,
               "[KEX][Tone] sensor_index:%d LtmGlobalAplReq:%d BeforeLtmGlobalApl:%d afterLtmGlobalApl:%d \n",
               log.cam_id, log.req_num, static_cast<int32_t>(div_or_zero(before, size.count())),
               static_cast<int32_t>(div_or_zero(after, size.count())));
}

void trace_glb_hist(const log_context& log, const char* name, const alg2_in_ltms& ltms) {
    constexpr int bins_a_line = 16;
    for (int line = 0; line < std::ssize(ltms.glb_hist) / bins_a_line; ++line)
        LOG_ALWAYS(log, name, "[set_main_in] ltmso glb lum hist (%d)%s\n", line,
                   joined(std::span(ltms.glb_hist).subspan(line * bins_a_line, bins_a_line), " %d").c_str());
}

}  // namespace quelmar
