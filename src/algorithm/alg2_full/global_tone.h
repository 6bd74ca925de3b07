// The LTM gain and the central curve: the one curve of the whole frame, towards which the block curves are drawn.
#pragma once

#include <algorithm>

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/case_info.h"
#include "records/stage_results.h"
#include "utility/axes.h"

namespace quelmar {

struct alg2_full_data;

// What single_hdr_plus() leaves. Its curves have central_gct at x = 4095. Gains are Q10.
struct full_hdr_gains {
    words<cae_points> cae_normal_x, cae_normal_y;
    words<cae_points> cae_central_x, cae_central_y;
    int32_t ref_point_lnr;
    int32_t cae_dark_thd;     // the normal curve at g1
    int32_t g1_div;           // g1, and never 0
    int32_t ltm_gain;         // gamma domain
    int32_t new_lct_low_bnd;  // the level that the gain takes to white, under ltm_global_clipping_thd
    int32_t gain_ra_unit;
    int32_t apply_gain_x;
    int32_t ltm_gain_precheck_pass;  // 1: the global curve starts with the gain asked for
    words<17> glb_curve_17;          // evenly spaced; made unless glb_curve_33bin_en is set
    words<curve_nodes> glb_curve_33_x, glb_curve_33_y;
};

struct full_global_tone {
    int32_t ltm_ct_gma;    // the floor of the blocks' reference points
    int32_t gct_lut_gain;  // Q10
    int32_t free_run_mode;
    int32_t shp_avg;  // the scene's linear level, with the shadows counting most
    int32_t nle;      // the same, lowered if the exposure is about to fall
    anchor_triple anchor_x_gma, anchor_y_gma;
    per_bin central_curve_x, central_curve_y;  // glb_curve_points() points, with ltm_global_clipping_thd at x = 4095
    int32_t central_ref_x;                     // the curve is straight up to here
    int32_t gy_en, gy, gy_last;                // a forced level at central_ref_x; no frame switches it on
    int32_t tnc_midtone_gain;                  // Q10: what the curve leaves for the tone curve to do at the mid anchor
};

// The central curve starts as the identity, whether 33 or 65 of its points are read.
inline void init_global_tone(full_global_tone& tone) {
    tone.central_curve_x.fill(level_max);
    std::ranges::copy(ltm_x_axis_33, tone.central_curve_x.begin());
    tone.central_curve_y = tone.central_curve_x;
    tone.gy_last = 2000;
    tone.tnc_midtone_gain = q10_one;
}

// Also writes the state's g1, central_gct, gain_lnr, gain_gma and quelmar_gain_ra, and rewrites its ltms_cdf.
void quelmar_alg2_get_vhdr_global_tone_info(const log_context& log, alg2_full_data& data, const case_info& frame);

}  // namespace quelmar
