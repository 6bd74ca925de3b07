// The newer interface's frame: decides what kind of frame it is, and runs the layers that this kind needs.
#pragma once

#include "algorithm/alg2/alg2_data.h"
#include "controller/frame_case.h"
#include "postproc/postproc.h"
#include "preproc/preproc.h"

namespace quelmar {

// The mid anchor of the last master frame.
struct sync_master_words {
    int32_t master_mt_base;
    int32_t master_mt_value;
    int32_t req_num;
};

struct if3_alg2_controller {
    int32_t last_result_marker;  // -1 until a normal frame has run, then 1
    case_info frame;
    if3_preproc_state preproc;
    alg2_input_set inputs;
    alg2_data alg2;
    alg2_output_set results;
    if3_postproc_state postproc;
    sync_master_words master;
    bool is_only_frame;  // the camera is closed after this frame, so there is no waiting for a flash to pass
};

void quelmar_if3_alg2_controller_init(const log_context& log, if3_alg2_controller& controller,
                                      const quelmar_common& init_common, const quelmar_db& init_db);

// Needs log.tuning_record.
void quelmar_if3_alg2_controller_calc(const log_context& log, if3_alg2_controller& controller,
                                      const if3_calc_in_table& in, const if3_calc_out_table& out);

// The stream has stopped, and its request numbers may start again.
void forget_requests(if3_alg2_controller& controller);

bool has_completed_frame(const if3_alg2_controller& controller);

}  // namespace quelmar
