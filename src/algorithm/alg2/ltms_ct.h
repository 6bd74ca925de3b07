// Stage 1: the clipping threshold, bin interval and window with which the next frame's statistics are measured.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "diagnostics/log.h"

namespace quelmar {

// Thresholds are linear levels. Nothing here carries over to the next frame.
struct alg2_ltms_ct_state {
    int32_t ltms_ct;   // within its bounds
    int32_t ct_raw;    // from the histogram, without the digital gain
    int32_t ct_ev;     // at the exposure that will be applied
    int32_t pred_HLC;  // the high bound under highlight protection
    int32_t hlc_gma;   // the highlight limit
    int32_t ltm_gctr;  // in the domain of this frame's statistics
    int32_t hw_ct;     // as the hardware will apply it
    int32_t bin_interval;
};
static_assert(sizeof(alg2_ltms_ct_state) == 32);  // dumped byte for byte
ASSERT_WORD(alg2_ltms_ct_state, ltm_gctr, 5);

void quelmar_init_ltms(alg2_ltms_ct_state& state);

// `hlc_gma` is the statistics record's word of that name. Only the highlight check writes it.
void quelmar_calc_ltms(const log_context& log, alg2_ltms_ct_state& state, const alg2_stage_in& in,
                       alg2_ltms_ct_result& result, int32_t& hlc_gma);

// The mean level of the brightest `ct_perc` permille of the pixels.
int32_t cal_ltms_ct(const log_context& log, const alg2_stage_in& in);

}  // namespace quelmar
