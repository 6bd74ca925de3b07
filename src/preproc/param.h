// The param item: the tuning library's words become the frame's named parameters.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_in_param.h"
#include "records/case_info.h"

namespace quelmar {

void quelmar_if3_param_init(alg2_in_param& out);

// Without a tuning record only the key and the parameter id change.
void quelmar_if3_param_calc(const log_context& log, const quelmar_db& db, const quelmar_in_ae& ae, alg2_in_param& out,
                            const case_info& frame);

}  // namespace quelmar
