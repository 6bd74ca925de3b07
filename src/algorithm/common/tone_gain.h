// Auto exposure asks for one gain in the shadows (the CAE gain). These steps share it out between local tone mapping
// and the tone curve further down the camera's pipeline (tnc). Gains are Q10 and, unless called linear, in the gamma
// domain.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_in_param.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {

// The dark level that the gain is measured at, as the CAE curve puts it out.
constexpr int32_t dark_level_lnr = 150;
constexpr int32_t dark_level_gma = 910;

// The linear level to which the LTM gain shall lift that dark level: fixed, or by the light value.
int32_t tuned_target_level(const alg2_in_param& param, int32_t lv_x10);

struct cae_curves {
    curve_view normal;
    curve_view central;
    int32_t central_gct;  // the linear level that is 4095 on their axis
};

struct reference_point {
    int32_t x;            // on the curves' axis
    int32_t shifted_lnr;  // the reference anchor after its tuned shift
    int32_t y_gma;        // the same in the gamma domain if it is an output level, else 0
};

// `name` is the caller's, for the log.
reference_point find_ref_point(const log_context& log, const char* name, const cae_curves& curves, int32_t ref_anchor,
                               const alg2_in_param& param);

// The gain that takes x to y; 0 at x = 0.
constexpr int32_t gain_between(int32_t x, int32_t y) {
    return saturate_cast<int32_t>(div_or_zero(int64_t{y} * q10_one, x));
}

// The same in single precision.
constexpr int32_t gain_between_f(int32_t x, int32_t y) {
    return x != 0 ? to_int(ratio_f(y, x) * q10_one) : 0;
}

constexpr int32_t apply_gain(int32_t level, int32_t gain) {
    return saturate_cast<int32_t>(int64_t{level} * gain / q10_one);
}

struct minimum_gain {
    int32_t ref_point_lnr;
    int32_t target_gma;  // where the gain takes the reference point
    int32_t gain;
};

// The linear `min_ltm_gain` as a gain on the CAE curves' axis.
minimum_gain min_gain_at(int32_t ref_point, int32_t central_gct, int32_t min_ltm_gain);

struct gain_split {
    int32_t ltm_gain;
    int32_t tnc_gain;
};

// The tone curve takes what `wanted` leaves of the CAE gain, up to its linear limit; the rest falls back to LTM.
gain_split split_gain(int32_t cae_gain, int32_t wanted, int32_t max_tnc_gain);

struct linear_gain {
    int32_t ref_point_lnr;
    int32_t target_lnr;
    int32_t gain;         // at least 1024
    int32_t without_hdr;  // the gain over the HDR ratio
};

// The linear gain that takes the reference point to `target_gma`.
linear_gain to_linear_gain(int32_t ref_point, int32_t target_gma, int32_t central_gct, int32_t hdr_ratio);

// A linear gain as a factor in the gamma domain.
inline float gamma_factor(int32_t gain_lnr) {
    return gamma_encode_f(ratio_f(gain_lnr, q10_one));
}

// The level that a linear gain takes to white, on the gamma axis that ends at `clipping_thd`.
inline int32_t white_point_of_gain(int32_t gain_lnr, int32_t clipping_thd) {
    return gamma_level_f(ratio_f(level_max * q10_one, gain_lnr) / float(clipping_thd));
}

}  // namespace quelmar
