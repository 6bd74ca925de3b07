// The statistics item: the ISP's histograms, the global clipping threshold, and each block's summary.
#pragma once

#include "diagnostics/log.h"
#include "preproc/block_histograms.h"
#include "records/alg2_inputs.h"
#include "records/case_info.h"

namespace quelmar {

struct ltms_item_in {
    const quelmar_common& common;
    const quelmar_in_stat& stat;
    const quelmar_in_ltms& settings;
    const alg2_in_ae& ae;
    const alg2_in_pipe& pipe;
    const alg2_in_param& param;
    const alg2_in_isp& isp;
};

// A black picture stands in until there are statistics.
void quelmar_if3_ltms_init(alg2_in_ltms& out);

// A frame that brings no statistics works on the last ones again.
void quelmar_if3_ltms_calc(const log_context& log, ltms_item_state& state, const ltms_item_in& in, alg2_in_ltms& out,
                           const case_info& frame);

}  // namespace quelmar
