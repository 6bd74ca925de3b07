// The output items that only inform the rest of the camera stack.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_in_param.h"
#include "records/alg2_outputs.h"

namespace quelmar {

void quelmar_if3_post_gtm_default(quelmar_out_gtm& item);
void quelmar_if3_post_gtm_calc(quelmar_out_gtm& item);
void quelmar_if3_post_exif_calc(const alg2_out_ltms& ltms, const alg2_out_exif& result, const alg2_in_param& param,
                                quelmar_out_exif& item);
void quelmar_if3_post_ltm_pipe_calc(const alg2_out_ltm_pipe& result, quelmar_out_ltm_pipe& item);
void quelmar_if3_post_lut_calc(const alg2_out_lut& result, quelmar_out_lut& item);
void quelmar_if3_post_ltm_glb_calc(const log_context& log, const alg2_out_ltm& result, quelmar_out_ltm_glb& item);

}  // namespace quelmar
