// The parts of the LTM pipe record.
#pragma once

#include <span>

#include "algorithm/common/precision.h"
#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"

namespace quelmar {

// In linear levels, for normal mode too.
struct pipe_anchors {
    anchor_triple tone, thd;
    anchor_triple nor_tone, nor_thd;
    int32_t am;
};

inline pipe_anchors anchors_of(const alg2_in_pipe& pipe) {
    return {pipe.anchor_tone_lnr, pipe.anchor_thd_lnr, pipe.nor_anchor_tone_lnr, pipe.nor_anchor_thd_lnr, pipe.am};
}

// In curve mode the tones are `curve_tones`, which lie on the AE curve.
inline pipe_anchors frame_anchors_of(const alg2_in_pipe& pipe, const anchor_triple& curve_tones) {
    pipe_anchors anchors = anchors_of(pipe);
    if (pipe.ctrl_enable == QUELMAR_CAE_CURVE) anchors.tone = curve_tones;
    return anchors;
}

// The linear level that the tone anchors count as white.
struct anchor_domain {
    int32_t divisor;
    int32_t mx;  // the same with the HDR ratio
    bool is_central_gct;
};

// The domain that the tuning chooses.
anchor_domain tuned_anchor_domain(const alg2_in_param& param, const alg2_in_ae& ae, int32_t central_gct);

// In curve mode the AE curve sets the domain instead.
anchor_domain frame_anchor_domain(const alg2_in_param& param, const alg2_in_ae& ae, const alg2_in_pipe& pipe,
                                  int32_t central_gct);

// Writes a line, whatever the log switches, if the domain is central_gct's.
void trace_anchor_domain(const log_context& log, const char* name, const anchor_domain& domain, int32_t hdr_ratio);

// The gamma level of `level` x hdr_ratio / 1000, where `white` is 4095.
int32_t hdr_gamma_level(int32_t level, int32_t hdr_ratio, int32_t white);

// Both tone triples by that rule, with the record's `mx` as white. `width` is that of the division by white.
void set_hdr_tone_anchors(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, int32_t hdr_ratio, precision width);

// The record before the first frame.
void set_default_pipe_record(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, int32_t hdr_ratio, precision width);

// The two curve axes, `ece`, `lxab`, the tail table, and `lxa`: `levels`, or the fixed axis in linear mode.
void set_pipe_axes(alg2_out_ltm_pipe& pipe, std::span<const int32_t> levels, bool linear_mode,
                   const words<17>& tail_table);

// The same for a frame, with `bn` and `lc`. Where the AE curve starts above 0, `lxa` is moved into its range.
void set_frame_pipe_axes(alg2_out_ltm_pipe& pipe, std::span<const int32_t> levels, bool linear_mode,
                         const words<17>& tail_table, const alg2_in_pipe& ae_curve);

// Moves `lxa` from the HDR ratio that it was built for to another. Nothing happens while the first is 0.
void rescale_lxa(alg2_out_ltm_pipe& pipe, int32_t stored_hdr_ratio, int32_t app_hdr_ratio, precision width);

// `mx`, `hdr_ra` and the anchors. Both tone triples of the record come from `anchors.tone`, always in single precision;
// `width` is for the thresholds and `am`.
void set_pipe_anchors(alg2_out_ltm_pipe& pipe, const pipe_anchors& anchors, const anchor_domain& domain,
                      int32_t hdr_ratio, precision width);

// The line of `ece`, `lxab` and `lxa`, whose text begins with `lead`, and the line of the anchors.
void trace_pipe_record(const log_context& log, const char* name, const char* lead, const alg2_out_ltm_pipe& pipe);

}  // namespace quelmar
