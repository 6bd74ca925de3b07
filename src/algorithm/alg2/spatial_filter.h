// Stage 6: smooths the block curves across the grid and reduces them to 33 nodes.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "algorithm/common/neighbour_filter.h"
#include "diagnostics/log.h"

namespace quelmar {

struct alg2_spf_state {
    int32_t spf_kernel_size;
    int32_t reserved_0;
    distance_maps* dist_map;  // owned; null until a frame has been able to allocate it
    filter_tables tables;
    packed_blocks src_lcl_curve;  // before smoothing
    packed_blocks acc_lcl_curve;  // after
    words<5> reserved_1;
    kernel_table blk_kernel_wt;  // written only while dumps are on
};
static_assert(sizeof(alg2_spf_state) == 143096);  // dumped byte for byte
static_assert(offsetof(alg2_spf_state, dist_map) == 8);
static_assert(offsetof(alg2_spf_state, tables.spatial_wt) == 65552);
static_assert(offsetof(alg2_spf_state, src_lcl_curve) == 65748);
static_assert(offsetof(alg2_spf_state, blk_kernel_wt) == 121928);

// The stage needs no init. The blocks of `spf_blk_grid` that lie outside the frame's grid keep their curves.
void quelmar_calc_spatial_smooth(const log_context& log, alg2_spf_state& state, blk_curve_grid& spf_blk_grid,
                                 const alg2_stage_in& in, alg2_spf_result& result);

void free_distance_maps(alg2_spf_state& state);

}  // namespace quelmar
