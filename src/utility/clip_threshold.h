// The hardware holds a clipping threshold as a reciprocal: threshold = 2^(10 + shift) / base, with a 10-bit base.
#pragma once

#include <cstdint>

namespace quelmar {

struct clip_base_shift {
    int32_t base;
    int32_t shift;
};

// The threshold that the hardware will really apply when asked for this one.
int32_t cal_hw_clipping_thd(int32_t threshold);

// The register fields. Their shift is chosen from the rounded threshold, the one above from the truncated one.
clip_base_shift cal_clip_th_base_shift(int32_t threshold);
clip_base_shift cal_wide_clip_th_base_shift(uint64_t threshold);

// The threshold that the fields stand for. Infinite for a base of 0.
double clip_th_of(uint32_t base, uint32_t shift);

}  // namespace quelmar
