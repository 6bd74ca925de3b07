// The parts of the LTM pipe record.
#pragma once

#include <span>

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"

namespace quelmar {

// The two curve axes, `ece`, `lxab`, the tail table, and `lxa`: `levels`, or the fixed axis in linear mode.
void set_pipe_axes(alg2_out_ltm_pipe& pipe, std::span<const int32_t> levels, bool linear_mode,
                   const words<17>& tail_table);

// Moves `lxa` from the HDR ratio that it was built for to another. Nothing happens while the first is 0.
void rescale_lxa(alg2_out_ltm_pipe& pipe, int32_t stored_hdr_ratio, int32_t app_hdr_ratio);

}  // namespace quelmar
