// The clipping threshold of the statistics: the linear level that lands in their top bin. Products are 64-bit, and
// results stop at the ends of the 32-bit range. `name` is the caller's, for the log.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "utility/arithmetic.h"

namespace quelmar {

struct threshold_steps {
    int32_t raw;          // without the digital gain
    int32_t at_exposure;  // at the exposure that will be applied
    int32_t wanted;       // with its headroom, and at most 16 times the sensor's range
};

// From the bright level that the histogram shows to the threshold that would hold it.
threshold_steps scale_threshold(int32_t measured, const alg2_in_param& param, const alg2_in_ae& ae);

// The threshold when it follows the end of the curve that auto exposure sends.
int32_t curve_end_threshold(const alg2_in_pipe& pipe);

// The sensor's range, by `gct_r_en` scaled with `mode1_gain` (1) or the ISP gain (2).
int32_t threshold_low_bound(const log_context& log, const char* name, const alg2_in_param& param, const alg2_in_ae& ae,
                            int32_t mode1_gain);

struct threshold_request {
    int32_t wanted;
    int32_t low_bound;
    int32_t pred_HLC;         // the high bound under highlight protection; it wins over the low bound
    int32_t scene_hdr_ratio;  // for the log
};

// The wanted threshold, or with `ct_by_isp_en` a fixed one, within its bounds. With `hlc_chk_en` it also stays under
// the highlight limit, which goes to `hlc_gma` as a gamma level under `glb_clipping_thd`.
int32_t bound_threshold(const log_context& log, const char* name, const threshold_request& request,
                        const alg2_in_param& param, const alg2_in_ae& ae, int32_t glb_clipping_thd, int32_t& hlc_gma);

// Into the range that the hardware can hold.
constexpr int32_t limit_threshold(int64_t threshold) {
    return clamp_int_value(saturate_cast<int32_t>(threshold), level_max, clip_th_max);
}

// The width of a bin of the global histogram at an HDR ratio of 1.
constexpr int32_t unit_bin_interval = 257;

uint32_t cal_bin_interval(const alg2_in_param& param, const alg2_in_ae& ae);

// Where the block histograms start, on their 18-bit gamma axis.
int32_t cal_blkhist_low_bound(const alg2_in_pipe& pipe);

// Permille of the frame.
struct statistics_window {
    int32_t x0, x1;
    int32_t y0, y1;
};

inline statistics_window window_of_crop(const alg2_in_isp& isp) {
    return {.x0 = div_or_zero(isp.crop_x * 1000, isp.tg_width),
            .x1 = div_or_zero((isp.crop_x + isp.crop_w) * 1000, isp.tg_width),
            .y0 = div_or_zero(isp.crop_y * 1000, isp.tg_height),
            .y1 = div_or_zero((isp.crop_y + isp.crop_h) * 1000, isp.tg_height)};
}

}  // namespace quelmar
