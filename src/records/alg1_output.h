// What the modules of alg1 hand to each other and to the older post-processing.
#pragma once

#include "records/block_curves.h"

namespace quelmar {

// The frame's target curve: gamma levels under `gct` to display levels.
struct alg1_global_result {
    per_bin x, y;
    int32_t point_num;
    int32_t white_gma;  // where 4095 lies under gct
    int32_t gct;
};

// The curve as smoothed over time.
struct alg1_tpf_result {
    per_bin x;      // gamma levels under clip_th, evenly spaced up to 4096
    per_bin x_lnr;  // the same as linear levels
    per_bin y;
    int32_t point_num;
    int32_t clip_th;
};

// The settings to measure the next statistics with.
struct alg1_ltms_result {
    int32_t bin_interval;
    int32_t gct_from_dma;
    int32_t hw_ct;
    int32_t ct_low_bound, ct_high_bound;
};

struct alg1_output {
    alg1_global_result global;
    alg1_tpf_result tpf;
    alg1_ltms_result ltms;
};
ASSERT_WORD(alg1_output, tpf, 133);
ASSERT_WORD(alg1_output, ltms, 330);

// The range of a clipping threshold ends here.
constexpr int32_t alg1_clip_th_max = (1 << 24) - 1;

// The platform that the older interface reports in its log and in EXIF.
constexpr int32_t older_platform = 1;

}  // namespace quelmar
