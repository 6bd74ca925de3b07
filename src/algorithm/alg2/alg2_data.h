// All that alg2 keeps for one camera.
#pragma once

#include "algorithm/alg2/cae_curve.h"
#include "algorithm/alg2/glb_curve.h"
#include "algorithm/alg2/lcl_curve.h"
#include "algorithm/alg2/ltm_gain.h"
#include "algorithm/alg2/ltms_ct.h"
#include "algorithm/alg2/spatial_filter.h"
#include "algorithm/alg2/temporal_smooth.h"
#include "algorithm/common/held_curves.h"

namespace quelmar {

// Zero-filled when the camera opens. The dump format fixes the positions up to the tail; no stage writes the reserved
// words, but keyframe dumps carry them.
struct alg2_data {
    alg2_ltms_ct_state ltms_ct;
    int32_t ltms_ct_reserved;
    alg2_cae_curve_state cae_curve;
    int32_t cae_curve_reserved;
    alg2_ltm_gain_state ltm_gain;
    int32_t ltm_gain_reserved;
    alignas(8) alg2_glb_curve_state glb_curve;
    int32_t glb_curve_reserved;
    alg2_lcl_curve_state lcl_curve;
    int32_t lcl_curve_reserved;
    alg2_spf_state spf;
    blk_curve_grid spf_blk_grid;
    alg2_tpf_state tpf;
    alg2_tpf_output_area tpf_out;

    words<17> tail_table;  // never written; the pipe record carries it
    uint8_t tail_flag;
    int32_t tail_one_a;
    int32_t stored_hdr_ratio;  // never written
    int32_t tail_reserved;
    int32_t tail_one_b;

    held_curves held() {
        return {.tpf_ltms_grid = tpf.tpf_ltms_grid,
                .tpf_ref_curves = tpf_out.tpf_ref_curves,
                .tpf_blk_grid = tpf.tpf_blk_grid,
                .tpf_cur_curves = tpf_out.tpf_cur_curves,
                .isz_backup_curves = tpf.isz_backup_curves,
                .tpf_gct = tpf.tpf_gct,
                .tpf_cur_clip_th = tpf_out.tpf_cur_clip_th,
                .tpf_clip_th = tpf.tpf_clip_th,
                .sync_save_ref_curves = tpf.sync_save_ref_curves,
                .sync_save_cur_curves = tpf.sync_save_cur_curves,
                .sync_save_gct = tpf.sync_save_gct,
                .sync_save_clip_th = tpf.sync_save_clip_th};
    }
};
static_assert(offsetof(alg2_data, cae_curve) == 36);
static_assert(offsetof(alg2_data, ltm_gain) == 104);
static_assert(offsetof(alg2_data, glb_curve) == 1336);
static_assert(offsetof(alg2_data, lcl_curve) == 15368);
static_assert(offsetof(alg2_data, spf) == 255320);
static_assert(offsetof(alg2_data, spf_blk_grid) == 398416);
static_assert(offsetof(alg2_data, tpf) == 413104);
static_assert(offsetof(alg2_data, tpf_out) == 508440);
static_assert(offsetof(alg2_data, tail_table) == 541144);

}  // namespace quelmar
