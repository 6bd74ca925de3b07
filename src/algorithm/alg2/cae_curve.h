// Stage 2: the tone curves that auto exposure asks for, drawn through its three anchors.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "diagnostics/log.h"

namespace quelmar {

struct alg2_cae_curve_state {
    std::array<anchor_triple, 4> cae_default_anchors;  // for the pipe record before the first frame
    int32_t central_gct;                               // the linear level that is 4095 on the curves' axis
    int32_t ref_anchor;                                // linear
    int32_t reserved;
    int32_t cae_isp_gain;  // Q10
};
static_assert(sizeof(alg2_cae_curve_state) == 64);  // dumped byte for byte
ASSERT_WORD(alg2_cae_curve_state, central_gct, 12);

void quelmar_init_gen_cae_curve(alg2_cae_curve_state& state);

// Both curves.
void quelmar_calc_gen_cae_curve(const log_context& log, alg2_cae_curve_state& state, const alg2_stage_in& in,
                                alg2_cae_curve_result& result);

// Curve 0 or curve 1. Any other mode updates only `ref_anchor` and `central_gct`.
void gen_cae_tone_curve(const log_context& log, alg2_cae_curve_state& state, const alg2_stage_in& in,
                        alg2_cae_curve_result& result, int32_t mode);

}  // namespace quelmar
