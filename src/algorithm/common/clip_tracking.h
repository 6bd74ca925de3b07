// How the clipping threshold of the held curves follows the exposure and the scene. "evc" is the exposure change
// since the last frame: it moves the held threshold at once, and only the rest of the way is smoothed.
#pragma once

#include "records/alg2_inputs.h"

namespace quelmar {

// pre_pline_idx_f before the first frame.
constexpr int32_t no_exposure_yet = -1;

// Speeds are the percent of the way that one frame goes.
constexpr int32_t full_speed = 100;

// The gain of `milli_stops` thousandths of a stop.
double gain_of_stops(double milli_stops);

// How far the exposure is from its target, in thousandths of a stop.
int32_t exposure_gap(int32_t cwr, int32_t cwv);

// The factor on linear levels between the last frame's exposure and this frame's.
double exposure_gain(const alg2_in_ae& ae, const alg2_in_param& param, int32_t pre_pline_idx_f);

// Fades a gain in permille out in dark scenes: none of it up to tpf_nle_lo, all of it from tpf_nle_hi on.
int32_t fade_gain_by_level(const alg2_in_param& param, int32_t gain_permille, int32_t level);

// The least that an exposure change may leave of the held threshold.
int32_t lowest_evc_gct(const alg2_in_param& param);

// A threshold that has to rise does so at once: until then the highlights would clip.
int32_t threshold_speed(int32_t evc_gct, int32_t pred_gct, int32_t base_speed);

// A step from evc_gct towards pred_gct, ending on a value that the hardware can hold. Within 4095..2^24.
int32_t next_clip_threshold(int32_t evc_gct, int32_t pred_gct, int32_t speed, int32_t hdr_ratio);

}  // namespace quelmar
