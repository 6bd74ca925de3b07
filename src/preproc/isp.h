// The ISP item: the frame's geometry, lens shading, highlight control and in-sensor zoom.
#pragma once

#include "diagnostics/log.h"
#include "preproc/shading.h"
#include "records/alg2_inputs.h"
#include "records/case_info.h"

namespace quelmar {

struct isp_item_in {
    const quelmar_common& common;
    const quelmar_in_isp& isp;
    const quelmar_in_hlc& hlc;
    const quelmar_in_isz& isz;
};

void quelmar_if3_isp_init(const log_context& log, const quelmar_common& init_common, alg2_in_isp& out);

void quelmar_if3_isp_calc(const log_context& log, shading_grids& state, const isp_item_in& in, alg2_in_isp& out,
                          const case_info& frame);

}  // namespace quelmar
