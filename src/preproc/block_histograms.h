// What both interface generations derive from the hardware's histograms, in the order of use. All of it works on the
// record's own grid (at most 12 x 9) and `curve_bin_num` (1..65).
#pragma once

#include <span>

#include "records/alg2_inputs.h"

namespace quelmar {

struct ltms_item_state {
    int32_t glb_ct_ratio_q10;
    packed_blocks acc_once;   // each block's histogram summed with its neighbours'
    packed_blocks acc_twice;  // the same of acc_once
    words<217> reserved;
};
static_assert(sizeof(ltms_item_state) == 57032);  // dumped byte for byte

constexpr int32_t statistics_ct_max = (1 << 24) - 1;

// The clipping threshold that the hardware applied with this base and shift, within 4095..statistics_ct_max.
int32_t statistics_clipping_thd(int32_t base, int32_t shift);

// The statistics' own threshold as the global threshold starts from it.
constexpr int32_t base_clipping_thd(const alg2_in_ltms& ltms) {
    return ltms.ltmso_ct > 4096 ? ltms.ltmso_ct : 4096;
}

// Stores the global threshold and what follows from it. `white_divisor` is Q10; 0 counts as 1.0.
void set_glb_clipping_thd(int32_t threshold, int32_t white_divisor, ltms_item_state& state, alg2_in_ltms& ltms);

// bin_axis and its copy.
void write_bin_axes(int32_t bin_width, alg2_in_ltms& ltms);

// From blk_hist_a: lct_glb_hist and lct_glb_total, and lct_hist, which is then smoothed over five bins.
void reduce_block_histograms(alg2_in_ltms& ltms);

// The running sums of lct_glb_hist, all 0 when their total is.
void cal_lct_glb_cdf(const alg2_in_ltms& ltms, std::span<int32_t> cdf);

// Sums each block's histogram with those of its up to eight neighbours. A block inside the window takes only
// neighbours inside it.
void quelmar_ltms_blk_acc_3x3(int bins, const packed_blocks& source, packed_blocks& sums, grid_size grid,
                              const block_window& fov);

// The cumulative curves, means, tails and clipping values of lct_hist and of `neighbourhoods`.
// `tail_share` is in permille and `top_ratio` Q10.
void summarise_blocks(const packed_blocks& neighbourhoods, int32_t tail_share, int32_t top_ratio, alg2_in_ltms& ltms);

// How the applied exposure moves the blocks' clipping values, and where the sensor stops them.
struct clip_forecast {
    int32_t ev_gain;    // Q10, from the statistics exposure to the applied one
    int32_t isp_gain;   // Q10
    int32_t cap_ratio;  // Q10
    int32_t limit;      // the sensor's white, as a linear level
};

// Linear clipping values of a block's own histogram and of its neighbourhood's.
struct local_clip {
    int32_t own;
    int32_t neighbourhood;
};

// One block of get_lct_tpfed, for the traces.
struct local_clip_change {
    local_clip measured;  // `own` on the scale of ltmso_ct, `neighbourhood` on that of 4095
    local_clip capped;
};
using local_clip_changes = std::array<local_clip_change, max_blocks>;

// Lowers lct_gma and lct_3x3_gma to what the applied frame can still hold. `lsc_table` has rows of 12.
// The result is indexed like lct_gma.
local_clip_changes get_lct_tpfed(const clip_forecast& forecast, const words<max_blocks>& lsc_table, alg2_in_ltms& ltms);

}  // namespace quelmar
