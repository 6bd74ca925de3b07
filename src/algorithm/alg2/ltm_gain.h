// Stage 3: how much of the gain that auto exposure asks for in the shadows is applied here. The tone curve further
// down the camera's pipeline (tnc) applies the rest.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "diagnostics/log.h"

namespace quelmar {

// Gains are Q10. Nothing here carries over to the next frame.
struct alg2_ltm_gain_state {
    int32_t gain_central_gct;
    int32_t ref_point;  // gamma domain; the global curve is straight up to here
    int32_t ref_point_lnr;
    int32_t target_y_lnr;
    int32_t ltm_gain_lnr;
    int32_t ltm_gain_gma;
    int32_t quelmar_gain_ra;  // ltm_gain_lnr without the HDR ratio
    int32_t reserved_7;
    int32_t min_gain_gma;
    int32_t cae_total_gain;  // of CAE curve 0 at ref_point
    int32_t target_check;    // where the gain takes ref_point
    int32_t hist_total;
    double dr;  // thousandths of a stop
    words<290> reserved_14;
    int32_t target_ratio;  // Q10 of the mid anchor's threshold
    int32_t reserved_305;
};
static_assert(sizeof(alg2_ltm_gain_state) == 1224);  // dumped byte for byte
ASSERT_WORD(alg2_ltm_gain_state, min_gain_gma, 8);
ASSERT_WORD(alg2_ltm_gain_state, dr, 12);
ASSERT_WORD(alg2_ltm_gain_state, target_ratio, 304);

void quelmar_init_ltm_gain(alg2_ltm_gain_state& state);

// Returns the result's `gain_gma`.
float get_ltm_gain(const log_context& log, alg2_ltm_gain_state& state, const alg2_stage_in& in,
                   alg2_ltm_gain_result& result);

}  // namespace quelmar
