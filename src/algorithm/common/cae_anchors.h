// From the three anchors of auto exposure (CAE) to a tone curve on cae_x_axis_145. `name` is the caller's, for the log.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/stage_results.h"
#include "utility/curves.h"

namespace quelmar {

// The two curves of a frame. Only the normal one takes custom anchors, and only the central one a manual mid level.
constexpr int32_t cae_normal_curve = 0;
constexpr int32_t cae_central_curve = 1;

// Values of ref_point_mode: what the reference point is taken from.
constexpr int32_t ref_by_dark_x = 0;
constexpr int32_t ref_by_mid_x = 1;
constexpr int32_t ref_by_mid_y = 2;

// ATC mode joins the anchors with straight lines; otherwise they steer a Bezier curve.
constexpr bool is_atc_mode(const alg2_in_param& param) {
    return param.gen_curve_mode == 3;
}

// The linear level that the mid-tones are meant to come out at: 30 percent of white, or as tuned.
constexpr int32_t standard_mid_y = 1228;
constexpr int32_t manual_mid_y(const alg2_in_param& param) {
    return saturate_cast<int32_t>((int64_t{param.manual_mt_prec} * level_max + 500) / 1000);
}

// The linear level that is 4095 on the curves' axis, when auto exposure sends anchors and not a whole curve.
int32_t anchor_mode_central_gct(const alg2_in_param& param, int32_t isp_gain, int32_t glb_clipping_thd);

// Where the statistics clip on that axis; at most 4095.
int32_t clip_position(int32_t glb_clipping_thd, int32_t central_gct);

// The name that the anchors' log lines carry.
constexpr const char* anchor_step = "anchor_process";

// Slides the linear dark and mid anchors to a standard mid level. Each keeps its gain.
tone_anchors anchor_process(const log_context& log, const char* name, const tone_anchors& anchors,
                            const alg2_in_param& param, int32_t mode, int32_t min_dark_x);

// `previous` if the mode names no anchor.
int32_t pick_ref_anchor(const tone_anchors& anchors, int32_t ref_point_mode, int32_t previous);

tone_anchors to_gamma_anchors(const tone_anchors& linear, int32_t central_gct);

// In the gamma domain: black, the three anchors, perhaps the clip position, and white.
struct cae_knots {
    words<6> x, y;
    size_t count;
};

cae_knots to_gamma_knots(const log_context& log, const tone_anchors& anchors, int32_t central_gct);

// Lets the curve reach white at `clip_x` already.
void add_clip_knot(const log_context& log, const char* name, cae_knots& knots, int32_t clip_x);

// In ATC mode the curve follows an anchor above white.
words<cae_points> draw_cae_curve(const log_context& log, const char* name, const cae_knots& knots, bool atc_mode);

void trace_cae_curve(const log_context& log, const char* name, const words<cae_points>& curve);

}  // namespace quelmar
