// The pipe item: what auto exposure wants of the tones, as anchors in the linear domain.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/case_info.h"

namespace quelmar {

struct pipe_item_state {
    int32_t spare;
    // The mid anchor of the last frame that ran on a sync master's inputs.
    struct mid_anchor {
        int32_t master_tone_mid;
        int32_t master_thd_mid;
    } master;
};
static_assert(sizeof(pipe_item_state) == 12);  // dumped byte for byte

struct pipe_item_in {
    const quelmar_in_ae_pipe& ae_pipe;
    const quelmar_in_ae& ae;
    const alg2_in_param& param;
};

void quelmar_if3_pipe_calc(const log_context& log, pipe_item_state& state, const pipe_item_in& in, alg2_in_pipe& out,
                           const case_info& frame);

}  // namespace quelmar
