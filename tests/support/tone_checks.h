// For tests of the tone stages: the gamma law worked out afresh, and a plain set of inputs to vary.
#pragma once

#include <algorithm>
#include <cmath>

#include "records/alg2_inputs.h"
#include "utility/axes.h"

namespace quelmar::test {

inline double gamma_of(double linear, double white = 4095) {
    return 4095 * std::pow(linear / white, 1 / 2.2);
}

// An even histogram on an even axis.
inline void use_bins(alg2_input_set& in, int bins) {
    in.param.curve_bin_num = in.param.glb_curve_pt_num = in.ltms.curve_bin_num = bins;
    for (int i = 0; i < bins; ++i) {
        in.ltms.bin_axis[i] = in.ltms.bin_axis_copy[i] = std::min(i * 4096 / (bins - 1), 4095);
        in.ltms.lct_glb_cdf[i] = in.ltms.lct_glb_total = 100 * i;
    }
}

// Every switch is off and every weight neutral. The anchors ask for a gain of 8 in the mid-tones and 20 in the shadows.
inline void set_plain_inputs(alg2_input_set& in) {
    in.ae.app_hdr_ratio = 8000;
    in.ae.isp_gain = in.ae.app_se_isp_gain = in.ae.stat_apply_ev_gain = 1024;

    in.pipe.ctrl_enable = QUELMAR_CAE_ANCHORS;
    in.pipe.anchor_tone_lnr = {10, 100, 2000};
    in.pipe.anchor_thd_lnr = {200, 800, 3000};

    in.param.ct_perc = 10;
    in.param.ct_hb_gain = in.param.min_ltm_gain = in.param.glb_dark_rat = 1024;
    in.param.max_tnc_gain = 8192;
    in.param.single_hdr_plus_en = 1;

    // The brightest hundredth of the pixels is at level 51400.
    in.ltms.glb_hist[100] = 990;
    in.ltms.glb_hist[200] = 10;
    in.ltms.bin_interval = 257;
    in.ltms.glb_clipping_thd = in.ltms.ltmso_ct = in.ltms.glb_white_gma = 4095;
    in.ltms.glb_ct_ratio_q10 = 1024;
    for (int i = 0; i < gtm_points; ++i) in.ltms.gtm_x_165[i] = i <= 48 ? 8 * i : 384 + 32 * (i - 48);
    use_bins(in, 33);
}

}  // namespace quelmar::test
