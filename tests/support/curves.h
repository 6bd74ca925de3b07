// Curves simple enough to work with by hand.
#pragma once

#include "records/block_curves.h"

namespace quelmar::test {

// Node i is start + i x step, and at most `top`.
inline blk_curve ramp(int32_t step, int32_t start = 0, int32_t top = INT32_MAX) {
    blk_curve curve{};
    for (int i = 0; i < curve_nodes; ++i) curve[i] = start + i * step < top ? start + i * step : top;
    return curve;
}

inline blk_curve flat(int32_t level) {
    return ramp(0, level);
}

}  // namespace quelmar::test
