// Turns the host's input items into the algorithm's input records. This is where outside data enters: afterwards
// every count and window in the records is within its arrays.
#pragma once

#include "diagnostics/log.h"
#include "preproc/ae.h"
#include "preproc/block_histograms.h"
#include "preproc/pipe.h"
#include "preproc/shading.h"
#include "records/alg2_inputs.h"
#include "records/case_info.h"
#include "records/item_tables.h"

namespace quelmar {

// Nothing writes the trailers and the param word: they keep their places in the dumps.
struct if3_preproc_state {
    ae_item_state ae;
    int32_t ae_trailer;
    shading_grids isp;
    int32_t isp_trailer;
    ltms_item_state ltms;
    int32_t ltms_trailer;
    int32_t param_word;
    int32_t param_trailer;
    pipe_item_state pipe;
};

void quelmar_if3_alg2_preproc_init(const log_context& log, const quelmar_common& init_common, const quelmar_db& init_db,
                                   alg2_input_set& out);

// An item that has no work in the frame's case leaves its record as it is.
void quelmar_if3_alg2_preproc_calc(const log_context& log, if3_preproc_state& state, const if3_calc_in_table& in,
                                   alg2_input_set& out, const case_info& frame);

}  // namespace quelmar
