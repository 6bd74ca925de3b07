#pragma once

#include <algorithm>

#include "records/block_curves.h"

namespace quelmar {

// What a history holds before the first frame.
constexpr int32_t no_history = -1;
constexpr int history_size = 144;

// Five gamma levels of each block in the last frame, at row x blk_x_num + column. One of them becomes the knee above
// which the block's held curve may be stretched.
struct block_histories {
    words<history_size> tpf_blk_stat_a;  // mean of the neighbourhood's tail
    words<history_size> tpf_blk_stat_b;  // reference point
    words<history_size> tpf_blk_stat_c;  // local clipping value
    words<history_size> tpf_blk_stat_d;  // the neighbourhood's, scaled
    words<history_size> tpf_blk_stat_e;  // mean of the neighbourhood
};

// Marks the first `count` entries as never written.
inline void forget_blocks(block_histories& histories, int count) {
    auto& [a, b, c, d, e] = histories;
    for (auto* table : {&a, &b, &c, &d, &e}) std::fill_n(table->begin(), count, no_history);
}

}  // namespace quelmar
