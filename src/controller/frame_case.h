#pragma once

#include "diagnostics/log.h"
#include "records/case_info.h"
#include "records/item_tables.h"

namespace quelmar {

// What the controller remembers of earlier frames, beside the latches in case_info.
struct frame_history {
    int32_t last_result_marker;
    bool has_curves;
};

// Fills `frame` from the items and the tuning, and chooses its case_tag.
void decide_frame_case(const log_context& log, const if3_calc_in_table& in, const frame_history& history,
                       case_info& frame);

// The controller's log lines all carry this name.
inline constexpr const char* controller_calc_name = "quelmar_if3_alg2_controller_calc";

}  // namespace quelmar
