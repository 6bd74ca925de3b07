// Average picture levels before and after the curves, which an automatic camera test reads from the log.
#pragma once

#include <span>

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "utility/interpolation.h"

namespace quelmar {

// Linear levels; the one before the curve includes the HDR ratio.
struct block_apl {
    int32_t before;
    int32_t after;
};

// The mean bin of a block's histogram, on a scale on which the last bin is `top`. An empty block counts as bin 1.
int32_t block_mean_level(const alg2_in_ltms& ltms, int row, int col, int32_t top);

// What a block's curve makes of `level`, as a linear level.
int32_t level_after_curve(const alg2_in_ltms& ltms, std::span<const int32_t> axis, const blk_curve& curve,
                          int32_t level);

// Curves on an axis of linear levels, and the frame to try them on.
struct apl_source {
    const alg2_in_ltms& ltms;
    int32_t app_hdr_ratio;
    std::span<const int32_t> axis;
    const blk_curve_grid& curves;
};

block_apl measure_apl(const apl_source& source, int row, int col);

// One line with the means over all blocks.
void kex_log_global(const log_context& log, const apl_source& source);

// The sixteen lines of the global histogram, whatever the log switches.
void trace_glb_hist(const log_context& log, const char* name, const alg2_in_ltms& ltms);

}  // namespace quelmar
