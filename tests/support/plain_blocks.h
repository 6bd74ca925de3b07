// Block statistics and tuning simple enough to work with by hand.
#pragma once

#include <algorithm>

#include "records/alg2_inputs.h"
#include "utility/arithmetic.h"

namespace quelmar::test {

// slope x position, and at most white, on the even axis of `bins` points.
inline per_bin line_on_axis(int32_t slope, int bins = curve_nodes) {
    per_bin line{};
    for (int i = 0; i < bins; ++i) line[i] = std::min(slope * i * 4096 / (bins - 1), level_max);
    return line;
}

// Every block's cumulative curve is the identity and its bounds lie at 1024, 1536, 2048 and 3072. The tuning keeps the
// whole of a block's own curve and switches every later step off.
inline void make_plain_blocks(alg2_in_param& param, alg2_in_ltms& ltms, grid_size grid, int bins = curve_nodes) {
    ltms.blk_y_num = grid.rows;
    ltms.blk_x_num = grid.cols;
    ltms.fov_blk = whole_grid(grid);
    ltms.curve_bin_num = param.curve_bin_num = param.glb_curve_pt_num = bins;
    ltms.glb_clipping_thd = level_max;
    ltms.bin_axis = line_on_axis(1, bins);
    for (const block b : blocks_of(grid)) {
        std::copy_n(ltms.bin_axis.begin(), bins, ltms.lct_cdf.block(b.index, bins).begin());
    }
    ltms.lct_3x3_cdf = ltms.lct_cdf;
    ltms.lct_tail_mean.fill(1000);
    ltms.lct_3x3_tail_mean.fill(1024);
    ltms.lct_3x3_mean.fill(1536);
    ltms.lct_gma.fill(2048);
    ltms.lct_3x3_gma.fill(3072);

    param.blk_gain_lut_y.fill(q10_one);
    param.gct_gain_lut_y.fill(q10_one);
    param.clip_share_lut = param.face_gain_lut = {0, q10_one, q10_one, q10_one};
    param.blk_top_ratio = param.blk_top_zero = param.spf_blend_ratio = q10_one;
    param.lcl_bezier_refine = 2;
}

inline void fill_block(packed_blocks& blocks, int index, int32_t value, int bins = curve_nodes) {
    std::ranges::fill(blocks.block(index, bins), value);
}

}  // namespace quelmar::test
