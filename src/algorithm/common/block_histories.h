#pragma once

#include "records/block_curves.h"

namespace quelmar {

// What a history holds before the first frame.
constexpr int32_t no_history = -1;

// Five gamma levels of each block in the last frame, at row x blk_x_num + column. One of them becomes the knee above
// which the block's held curve may be stretched.
struct block_histories {
    words<144> tpf_blk_stat_a;  // mean of the neighbourhood's tail
    words<144> tpf_blk_stat_b;  // reference point
    words<144> tpf_blk_stat_c;  // local clipping value
    words<144> tpf_blk_stat_d;  // the neighbourhood's, scaled
    words<144> tpf_blk_stat_e;  // mean of the neighbourhood
};

}  // namespace quelmar
