// What each stage hands to the later ones. All are dumped byte for byte.
#pragma once

#include "records/block_curves.h"

namespace quelmar {

struct alg2_ltms_ct_result {
    int32_t hw_ct;
    int32_t ltm_gctr;  // the threshold in the domain of the statistics
    int32_t bin_interval;
    int32_t hdr_ratio;
    int32_t win_x0, win_x1, win_y0, win_y1;  // permille
    int32_t ltms_lcl;
    int32_t ltms_blkhist_mb;
    int32_t ltms_param_127;
    int32_t ltms_blkhist_lb;
};
static_assert(sizeof(alg2_ltms_ct_result) == 48);

constexpr int cae_points = 145;

struct alg2_cae_curve_result {
    words<cae_points> cae_curve0_x, cae_curve0_y;
    words<cae_points> cae_curve1_x, cae_curve1_y;
    int32_t ref_anchor;   // linear
    int32_t central_gct;  // the linear level that is 4095 on the curves' axis
};
static_assert(sizeof(alg2_cae_curve_result) == 2328);

struct alg2_ltm_gain_result {
    int32_t ltm_gain_gma;  // Q10
    float gain_gma;
    int32_t ltm_gain_lnr;  // Q10, at least 1024
    int32_t ref_point;
    int32_t quelmar_gain_ra;  // ltm_gain_lnr without the HDR ratio
    int32_t compand_point;
    int32_t compand_ratio;   // percent
    int32_t cae_total_gain;  // Q10
    double dr;               // thousandths of a stop
};
static_assert(sizeof(alg2_ltm_gain_result) == 40);

struct alg2_glb_curve_result {
    per_bin glb_curve_y;
    per_bin glb_curve_x;
    int32_t ref_point_rgct;
    words<gtm_points> gtm_table_165;
};
static_assert(sizeof(alg2_glb_curve_result) == 1184);

struct alg2_lcl_curve_result {
    packed_blocks lcl_mtr_cdf;  // the block curves, on bin_axis
    per_block ref_pt;
    words<36> reserved;
    words<144> blk_gma_bnd;
    int32_t se_max;
};
static_assert(sizeof(alg2_lcl_curve_result) == 29236);

struct alg2_spf_result {
    packed_blocks spf_lcl_curve;
    blk_curve_grid spf_grid;
    blk_curve_grid spf_grid_copy;
};
static_assert(sizeof(alg2_spf_result) == 57456);

constexpr int result_ring_size = 6;

struct alg2_tpf_result {
    ltms_blk_curve_grid tpf_ltms_grid;  // the smoothed curves
    blk_curve_grid tpf_blk_grid;        // the frame's target curves
    words<curve_nodes> lxa;
    int32_t tpf_clip_th;
    // The last six results, for the test-tool lines.
    std::array<ltms_blk_curve_grid, result_ring_size> ring_grid;
    words<result_ring_size> ring_clip_th;
    words<result_ring_size> ring_req;
};
static_assert(sizeof(alg2_tpf_result) == 258584);
static_assert(offsetof(alg2_tpf_result, ring_grid) == 49640);

}  // namespace quelmar
