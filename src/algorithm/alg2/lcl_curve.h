// Stage 5: a tone curve for every block. Levels are in the gamma domain unless called linear.
#pragma once

#include "algorithm/alg2/stage_in.h"
#include "algorithm/common/block_bounds.h"
#include "algorithm/common/limit_curves.h"
#include "diagnostics/log.h"
#include "records/case_info.h"

namespace quelmar {

// Per-block values for the debug report, at 16 x row + column.
struct blk_log_tables {
    words<256> dark_clip;  // the clip level while dark contrast is on, else 0
    words<256> zero;
    words<256> ref_pt;
    words<256> gma_bnd;
    words<256> clip_lvl;
    words<256> top_lvl;
};

struct alg2_lcl_curve_state {
    int32_t se_max;       // the level that the LTM gain lifts to white
    int32_t lct_low_bnd;  // the same
    words<4> lcl_perc;    // permille
    bernstein_tables bern;
    words<256> ref_pt_lnr;
    words<256> ref_pt_gma;
    words<256> ref_pt_target;  // never written
    per_block ref_pt;
    words<36> reserved_0;
    words<256> ref_pt_3x3;  // never written; the debug report prints it
    words<144> blk_tail_bnd;
    words<144> blk_3x3_tail_bnd;
    words<144> blk_gma_bnd;
    per_block blk_3x3_mean_bnd;
    per_block blk_top_lvl;
    words<180> reserved_1;
    packed_blocks lcl_mtr_cdf;  // the block curves, on bin_axis
    // Like blk_log_tbl, these three are written only while dumps are on.
    packed_blocks dbg_curve_final;     // before the global blend
    packed_blocks dbg_curve_weighted;  // before the remap
    packed_blocks dbg_glb_curve_x;
    limit_curve_table pac;  // upper limit
    limit_curve_table nac;  // lower limit
    // The block handled last: its offset in lcl_mtr_cdf (twice) and its bounds.
    std::array<int64_t, 2> blk_cur_curve;
    block_bounds blk_cur_vals;
    int32_t real_gct_target;  // where the limit curves end
    int32_t blk_gct_gain;     // Q10
    int32_t blk_dark_ratio;   // Q10; held while dark contrast is off
    words<13> reserved_2;
    blk_log_tables blk_log_tbl;
    int32_t wt_y_hb;  // Q10: the greatest weight of the halo blend
};
static_assert(sizeof(alg2_lcl_curve_state) == 239944);  // dumped byte for byte
ASSERT_WORD(alg2_lcl_curve_state, ref_pt_lnr, 266);
ASSERT_WORD(alg2_lcl_curve_state, ref_pt_3x3, 1178);
ASSERT_WORD(alg2_lcl_curve_state, blk_top_lvl, 1974);
ASSERT_WORD(alg2_lcl_curve_state, lcl_mtr_cdf, 2262);
ASSERT_WORD(alg2_lcl_curve_state, pac, 30342);
ASSERT_WORD(alg2_lcl_curve_state, blk_cur_curve, 58422);
ASSERT_WORD(alg2_lcl_curve_state, real_gct_target, 58433);
ASSERT_WORD(alg2_lcl_curve_state, blk_log_tbl, 58449);

void quelmar_init_local_tone_curve(alg2_lcl_curve_state& state);

void quelmar_calc_local_tone_curve(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in,
                                   alg2_lcl_curve_result& result, const case_info& frame);

}  // namespace quelmar
