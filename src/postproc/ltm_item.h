// The LTM output item: the block curves and how the hardware is to apply them.
#pragma once

#include "postproc/postproc.h"

namespace quelmar {

void quelmar_if3_post_ltm_calc(const log_context& log, post_ltm_flags& flags, const alg2_out_ltm& result,
                               const alg2_in_param& param, const quelmar_common& common, quelmar_out_ltm& item,
                               const quelmar_ltm_meta& meta, const case_info& frame);

// Curves close to the identity on 8 rows of 10 blocks.
void quelmar_if3_post_ltm_default(quelmar_out_ltm& item);

}  // namespace quelmar
