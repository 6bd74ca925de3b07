// Turns the variant's state into the records that post-processing reads.
#pragma once

#include "algorithm/alg2_full/state.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

void set_default_outputs(const alg2_full_data& data, alg2_output_set& out);

// The words of the LTM record that describe the grid: its size, the tone mode, the top level and each block's bound.
void set_out_grid_info(const alg2_full_data& data, alg2_out_ltm& ltm);

void set_out_ltm_pipe(const log_context& log, const alg2_full_data& data, const alg2_input_set& in,
                      const case_info& frame, alg2_out_ltm_pipe& pipe);
void set_out_exif(const alg2_full_data& data, alg2_out_exif& exif);

// What every init-setting calculation writes: `mx`, the HDR ratio and the tone anchors. It reads the ratio and the ISP
// gain from the state, which must have this frame's.
void set_out_init_setting_anchors(const log_context& log, const alg2_full_data& data, alg2_out_ltm_pipe& pipe);

}  // namespace quelmar
