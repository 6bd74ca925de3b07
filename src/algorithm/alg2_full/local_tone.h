// A tone curve for every block. Levels are in the gamma domain unless called linear.
#pragma once

#include "algorithm/common/block_bounds.h"
#include "algorithm/common/limit_curves.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

struct alg2_full_data;

// What a face detector and an exposure-change measure would supply. No frame writes them.
struct full_reference_hints {
    per_block face_wt_map;           // Q10
    int32_t face_ref_a, face_ref_b;  // the reference point on a face, and away from one
    int32_t ref_target_face_map_en;
    int32_t ref_pt_alt;
    int32_t ref_speed_ev;
};

// Written only while dumps are on.
struct full_local_debug {
    std::array<block_bounds, max_blocks> bounds;
    per_block clip_share;  // Q10
    packed_blocks curve_weighted, curve_remapped, curve_stretched, curve_final;
    limit_curve_table rp_h, rp_l;
    per_bin central_curve_x, central_curve_y;
};

struct full_local_tone {
    words<4> lct_pct_marks;  // permille
    bernstein_tables bern;
    limit_curve_table rp_h, rp_l;  // upper and lower limits; block 0's also serve as the base of the others
    per_block blk_ref_pt;
    int32_t last_ref_pt;
    per_block blk_ref_pt_lnr, blk_ref_pt_gma, blk_ref_target;  // smoothed from frame to frame
    packed_blocks ltms_blk_tbl_65_b_copy;                      // of in.ltms.lct_3x3_cdf
    full_reference_hints hints;
    full_local_debug debug;
};

// Reshapes the state's lcl_blk_curves in place, and replaces the block levels of in.ltms by their bounds.
void quelmar_alg2_get_vhdr_local_tone_info(const log_context& log, alg2_full_data& data, const case_info& frame);

}  // namespace quelmar
