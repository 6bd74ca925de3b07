#pragma once

#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"

namespace quelmar {

// What a stage may read: the frame's inputs and the results of the stages before it.
struct alg2_stage_in {
    const alg2_in_param& param;
    const alg2_in_pipe& pipe;
    const alg2_in_ae& ae;
    const alg2_in_isp& isp;
    const alg2_in_ltms& ltms;
    const alg2_in_custom_glb& custom_glb;

    const alg2_ltms_ct_result& ltms_ct;
    const alg2_cae_curve_result& cae_curve;
    const alg2_ltm_gain_result& ltm_gain;
    const alg2_glb_curve_result& glb_curve;
    const alg2_lcl_curve_result& lcl_curve;
    const alg2_spf_result& spf;
};

inline alg2_stage_in stage_in_of(const alg2_input_set& in, const alg2_output_set& out) {
    return {in.param,    in.pipe,       in.ae,        in.isp,        in.ltms,       in.custom_glb,
            out.ltms_ct, out.cae_curve, out.ltm_gain, out.glb_curve, out.lcl_curve, out.spf};
}

}  // namespace quelmar
