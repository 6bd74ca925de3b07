/*
 * Fills the LTM pipe record with its curve axes and with anchors converted from linear to gamma
 * levels. An anchor domain is chosen first, from the tuning or the AE curve, and set_pipe_anchors
 * then stores its `mx` and encodes against its divisor. set_hdr_tone_anchors instead divides by
 * the `mx` already in the record, so that must be set before. rescale_lxa edits the axis in place
 * and so belongs after the axes are written. The `width` argument selects single or double
 * precision.
 */
#include "algorithm/common/pipe_record.h"

#include <algorithm>

#include "utility/axes.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

constexpr int32_t white_16_bit = 16 * level_max;

// Truncates to a whole level: 4095 at a ratio of 1500 gives 6142, where hdr_level keeps 6142.5.
// The product is 64-bit so that it cannot overflow.
uint64_t with_hdr_ratio(int32_t level, int32_t hdr_ratio) {
    return static_cast<uint64_t>(int64_t{level} * hdr_ratio) / 1000;
}

float hdr_level(int32_t level, int32_t hdr_ratio) {
    return static_cast<float>(level) * static_cast<float>(hdr_ratio) / 1000;
}

int32_t encode(double level, int32_t white, precision width) {
    return gamma_level(quotient(width, level, white));
}

// Thresholds are encoded against 4095 whatever domain the tone anchors use.
void set_thd_anchors(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, precision width) {
    for (size_t i = 0; i < anchors.thd.size(); ++i) {
        pipe.at_thd[i] = encode(anchors.thd[i], level_max, width);
        pipe.ant_thd[i] = encode(anchors.nor_thd[i], level_max, width);
    }
}

// The gamma level of the same light under another HDR ratio.
template <typename Real>
int32_t rescale_level(int32_t level_gma, int32_t from_ratio, int32_t to_ratio) {
    // The scaling has to happen in linear light: going from a ratio of 1000 to 2000 doubles the
    // decoded level before it is encoded again. `from_ratio` must not be 0, which rescale_lxa
    // checks.
    const Real level_lnr = static_cast<Real>(gamma_decode(static_cast<Real>(level_gma) / level_max)) * level_max;
    return gamma_level(level_lnr * static_cast<Real>(to_ratio) / static_cast<Real>(from_ratio) / level_max);
}

// In linear levels 0..end becomes start..end.
int32_t stretch_level(int32_t level_gma, int32_t start, int32_t end) {
    const int32_t level_lnr = to_int(gamma_decode_f(ratio_f(level_gma, level_max)) * level_max);
    // `end` maps to itself and lower levels are lifted: with start 100 and end 4000, level 2000
    // becomes 100 + 2000 x 3900 / 4000 = 2050.
    return gamma_level_f(ratio_f(read_segment({0, start}, {end, end}, level_lnr), level_max));
}

}  // namespace

anchor_domain tuned_anchor_domain(const alg2_in_param& param, const alg2_in_ae& ae, int32_t central_gct) {
    const uint64_t hdr_white = with_hdr_ratio(level_max, ae.app_hdr_ratio);
    // The tests are in order of priority, so either 16-gain mode overrides central_gct. At a ratio
    // of 2000 this one gives a divisor of 4095 and an `mx` of 8190.
    if (param.dgn_16_gain_en == 2) return {level_max, static_cast<int32_t>(hdr_white), false};
    if (param.dgn_16_gain_en == 1) return {white_16_bit, static_cast<int32_t>(hdr_white * 16), false};
    if (param.glb_curve_by_real_gct_en == 1)
        return {central_gct, static_cast<int32_t>(with_hdr_ratio(central_gct, ae.app_hdr_ratio)), true};
    // With an ISP gain of 2048 and a ratio of 2000, the divisor is 8190 and `mx` is 16380.
    return {static_cast<int32_t>(int64_t{ae.isp_gain} * level_max / q10_one),
            static_cast<int32_t>((hdr_white * ae.isp_gain) >> 10), false};
}

anchor_domain frame_anchor_domain(const alg2_in_param& param, const alg2_in_ae& ae, const alg2_in_pipe& pipe,
                                  int32_t central_gct) {
    // The end of the curve serves as both values, with no HDR ratio applied.
    if (pipe.ctrl_enable == QUELMAR_CAE_CURVE) return {pipe.curve_x_end, pipe.curve_x_end, false};
    return tuned_anchor_domain(param, ae, central_gct);
}

void trace_anchor_domain(const log_context& log, const char* name, const anchor_domain& domain, int32_t hdr_ratio) {
    LOG_IF(domain.is_central_gct, log, name, "central_gct:%d, hdr_ratio:%d, max_x:%d\n", domain.divisor, hdr_ratio,
           domain.mx);
}

int32_t hdr_gamma_level(int32_t level, int32_t hdr_ratio, int32_t white) {
    return encode(hdr_level(level, hdr_ratio), white, precision::float32);
}

void set_hdr_tone_anchors(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, int32_t hdr_ratio, precision width) {
    for (size_t i = 0; i < anchors.tone.size(); ++i) {
        pipe.at_tone[i] = encode(hdr_level(anchors.tone[i], hdr_ratio), pipe.mx, width);
        pipe.ant_tone[i] = encode(hdr_level(anchors.nor_tone[i], hdr_ratio), pipe.mx, width);
    }
}

void set_default_pipe_record(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, int32_t hdr_ratio, precision width) {
    set_frame_pipe_axes(pipe, ltm_pipe_x_axis_24, /*linear_mode=*/false, /*tail_table=*/{}, /*ae_curve=*/{});
    // `mx` must be set before the tone anchors below, which divide by it.
    pipe.gct = pipe.mx = level_max;
    set_hdr_tone_anchors(pipe, anchors, hdr_ratio, width);
    set_thd_anchors(pipe, anchors, width);
    pipe.am = encode(anchors.am, level_max, width);
}

void set_pipe_axes(alg2_out_ltm_pipe& pipe, std::span<const int32_t> levels, bool linear_mode,
                   const words<17>& tail_table) {
    std::ranges::copy(ltm_x_axis_33, pipe.ltm_x);
    std::ranges::copy(ltm_x_axis_33, pipe.ltm_x2);
    pipe.ece = 1;
    pipe.lxab = level_max;
    // Linear mode ignores `levels`, even if set_frame_pipe_axes has stretched them.
    std::ranges::copy(linear_mode ? ltm_pipe_x_axis_24 : levels, pipe.lxa);
    std::ranges::copy(tail_table, pipe.tail_table);
}

void set_frame_pipe_axes(alg2_out_ltm_pipe& pipe, std::span<const int32_t> levels, bool linear_mode,
                         const words<17>& tail_table, const alg2_in_pipe& ae_curve) {
    // Declared outside the branch because `levels` may point into it until set_pipe_axes has
    // copied the values.
    words<pipe_points> stretched;
    // With a start of 0 the stretch would map each level to itself apart from rounding, so it is
    // skipped.
    if (ae_curve.curve_x_start != 0) {
        for (int i = 0; i < pipe_points; ++i)
            stretched[i] = stretch_level(levels[i], ae_curve.curve_x_start, ae_curve.curve_x_end);
        levels = stretched;
    }
    set_pipe_axes(pipe, levels, linear_mode, tail_table);
    pipe.bn = curve_nodes;
    std::ranges::copy(lc_axis_17, pipe.lc);
}

void rescale_lxa(alg2_out_ltm_pipe& pipe, int32_t stored_hdr_ratio, int32_t app_hdr_ratio, precision width) {
    if (stored_hdr_ratio == 0) return;
    const auto rescale = width == precision::float32 ? rescale_level<float> : rescale_level<double>;
    // The old levels are overwritten, so a second call with the same ratios would scale them
    // again.
    for (int32_t& level : pipe.lxa) level = rescale(level, stored_hdr_ratio, app_hdr_ratio);
}

void set_pipe_anchors(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, const anchor_domain& domain,
                      int32_t hdr_ratio, precision width) {
    pipe.mx = domain.mx;
    pipe.hdr_ra = hdr_ratio;
    // The ratio is left out of both level and white, since it would cancel in a tuned domain: 1000
    // / 4095 equals 2000 / 8190 at a ratio of 2000.
    for (size_t i = 0; i < anchors.tone.size(); ++i)
        pipe.at_tone[i] = pipe.ant_tone[i] = encode(anchors.tone[i], domain.divisor, precision::float32);
    set_thd_anchors(pipe, anchors, width);
    pipe.am = encode(anchors.am, domain.divisor, width);
}

void trace_pipe_record(const log_context& log, const char* name, const char* lead, const alg2_out_ltm_pipe& pipe) {
    const auto triple = [](std::span<const int32_t> values) { return joined(values, "%d", " "); };
    LOG_ALWAYS(log, name, "%sece %d lxab %d lxa%s\n", lead, pipe.ece, pipe.lxab, joined(pipe.lxa, " %d").c_str());
    LOG_ALWAYS(log, name, "ca %d mx %d at %s / %s ant %s / %s am %d lc%s\n", pipe.ca, pipe.mx,
               triple(pipe.at_tone).c_str(), triple(pipe.at_thd).c_str(), triple(pipe.ant_tone).c_str(),
               triple(pipe.ant_thd).c_str(), pipe.am, joined(pipe.lc, " %d").c_str());
}

}  // namespace quelmar
