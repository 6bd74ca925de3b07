// Smooths the block curves across the grid and reduces them to 33 nodes.
#pragma once

#include <cstdlib>
#include <memory>

#include "algorithm/common/neighbour_filter.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

struct alg2_full_data;

// Written only while dumps are on.
struct full_filter_debug {
    kernel_table weight, hist_term, curve_term, spatial_term;
    packed_blocks smoothed;
};

struct distance_maps_deleter {
    void operator()(distance_maps* maps) const { std::free(maps); }
};

struct full_spatial_filter {
    std::unique_ptr<distance_maps, distance_maps_deleter> dist_map;  // null until a frame has been able to allocate it
    filter_tables tables;
    packed_blocks lcl_blk_curves_src;  // before smoothing
    int32_t ref_tpf_bypass;            // non-zero: the blocks' reference points jump, until a frame is smoothed
    full_filter_debug debug;
};

// The whole filter, not only its size: smooths the state's lcl_blk_curves in place.
void get_spf_kernel_size(const log_context& log, alg2_full_data& data, const case_info& frame);

// From lcl_blk_curves into tpf_ref_curves.
void quelmar_alg2_full_repack_block_curves(alg2_full_data& data, const case_info& frame);

}  // namespace quelmar
