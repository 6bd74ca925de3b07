// The levels at which a block's curve is anchored, all in the gamma domain.
#pragma once

#include <cstdint>

#include "records/alg2_inputs.h"

namespace quelmar {

// What the statistics say about one block.
struct block_levels {
    int32_t tail_mean;
    int32_t tail_mean_3x3;
    int32_t mean_3x3;
    int32_t local_clip;
};

// What the tuning proposes for a block's clip level and top.
struct top_candidates {
    int32_t clip;
    int32_t top;
};

// What all blocks of a frame share.
struct bound_limits {
    int32_t top_floor;
    int32_t top_ceiling;  // wins over top_floor
    bool clip_reaches_ref_pt;
    int32_t metered_floor = INT32_MIN;  // wins over everything
};

// ref_pt <= tail_3x3 <= mean_3x3 <= gma <= clip <= top on ordinary statistics.
struct block_bounds {
    int32_t ref_pt;
    int32_t tail;
    int32_t tail_3x3;
    int32_t gma;
    int32_t clip;
    int32_t mean_3x3;
    int32_t top;
};

inline block_levels levels_of(const alg2_in_ltms& ltms, int index) {
    return {ltms.lct_tail_mean[index], ltms.lct_3x3_tail_mean[index], ltms.lct_3x3_mean[index], ltms.lct_gma[index]};
}

bound_limits get_bound_limits(const alg2_in_param& param, int32_t top_floor, int32_t hlc_gma, int32_t clipping_thd);

block_bounds cal_block_bounds(const block_levels& levels, top_candidates candidates, int32_t ref_pt,
                              const bound_limits& limits);

// Q10: the share of the pixels around a block that lie above `clip`.
int32_t cal_clip_share(const alg2_in_ltms& ltms, int index, int32_t clip);

// Reads a table of two knots followed by their two values.
int32_t lookup_two_knots(const words<4>& table, int32_t x);

}  // namespace quelmar
