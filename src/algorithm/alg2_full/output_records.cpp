/*
 * Copies the algorithm's state, which it only reads, into the output records. Plain values go
 * across as they are, while the pipeline record gets its thresholds and anchors encoded for the
 * HDR ratio within an anchor domain. That domain must be known before anything is encoded, which
 * fixes the order of steps in both functions that write the pipeline record. The grid words have a
 * function of their own, which the default outputs use as well.
 */
#include "algorithm/alg2_full/output_records.h"

#include <algorithm>

#include "algorithm/common/pipe_record.h"

namespace quelmar {

void set_default_outputs(const alg2_full_data& data, alg2_output_set& out) {
    out.ltms = default_out_ltms;
    // The defaults are assigned as a whole first, since they would otherwise overwrite this tuned
    // value.
    out.ltms.ltms_blkhist_mb = data.in.param.ltms_blkhist_mb;

    set_out_grid_info(data, out.ltm);
    out.ltm.ltms_grid = data.curves.tpf_ltms_grid;
    out.ltm.blk_grid = data.curves.tpf_cur_curves;
    out.ltm.clip_th = data.curves.tpf_clip_th;
    // Despite its name, clip_th_copy does not repeat clip_th: it takes the input's threshold, and
    // clip_th the one kept with the curves.
    out.ltm.clip_th_copy = out.ltm.clip_hb = data.in.ltms.glb_clipping_thd;

    set_default_pipe_record(out.ltm_pipe, anchors_of(data.in.pipe), data.in.ae.app_hdr_ratio, precision::float32);
}

void set_out_grid_info(const alg2_full_data& data, alg2_out_ltm& ltm) {
    ltm.blk_y_num = data.in.ltms.blk_y_num;
    ltm.blk_x_num = data.in.ltms.blk_x_num;
    ltm.local_tone_mode = data.in.param.local_tone_mode;
    ltm.lcl_top_gma = data.tone.lct_top_gma;
    // Cleared first, so that entries beyond the copied ones read 0.
    ltm.lcl_blk_vals = {};
    std::ranges::copy(data.in.ltms.lct_gma, ltm.lcl_blk_vals.begin());
}

void set_out_ltm_pipe(const log_context& log, const alg2_full_data& data, const alg2_input_set& in,
                      const case_info& frame, alg2_out_ltm_pipe& pipe) {
    const char* const name = "quelmar_alg2_full_set_out_ltm_pipe";
    const alg2_full_inputs& copy = data.in;
    const int32_t hdr_ratio = copy.ae.app_hdr_ratio;
    set_frame_pipe_axes(pipe, data.pipe_table.tpf_pipe_level, frame.ltm_linear_mode != 0, data.pipe_table.tail_table,
                        copy.pipe);

    const anchor_domain domain = frame_anchor_domain(copy.param, copy.ae, copy.pipe, data.tone.central_gct);
    trace_anchor_domain(log, name, domain, hdr_ratio);
    // The CAE anchors come from the caller's input set, and the other pipeline values from the
    // copy in the state.
    set_pipe_anchors(pipe, frame_anchors_of(copy.pipe, in.pipe.cae_anchor_x), domain, hdr_ratio, precision::float32);
    // Uses the same ratio and mx as the anchors, which keeps the threshold on their scale.
    pipe.gct = hdr_gamma_level(copy.ltms.glb_clipping_thd, hdr_ratio, domain.mx);
    pipe.gen_curve_mode = copy.param.gen_curve_mode;
    pipe.cae_6p_en = copy.param.cae_curve_6p_en;

    LOG_INPUT(log, name, "bn %d gct %d\n", pipe.bn, pipe.gct);
    // Stays at the end so that the trace shows the finished record.
    if (log.debug.log_input != 0) trace_pipe_record(log, name, "", pipe);
}

void set_out_init_setting_anchors(const log_context& log, const alg2_full_data& data, alg2_out_ltm_pipe& pipe) {
    const int32_t hdr_ratio = data.in.ae.app_hdr_ratio;
    const anchor_domain domain = tuned_anchor_domain(data.in.param, data.in.ae, data.tone.central_gct);
    if (log.debug.log_general != 0) trace_anchor_domain(log, "quelmar_alg2_full_calc_init_setting", domain, hdr_ratio);
    // Must be set before `am` is encoded below, because that step reads mx back from the record.
    pipe.mx = domain.mx;
    pipe.hdr_ra = hdr_ratio;
    set_hdr_tone_anchors(pipe, anchors_of(data.in.pipe), hdr_ratio, precision::float32);
    pipe.am = hdr_gamma_level(data.in.pipe.am, hdr_ratio, pipe.mx);
}

// Assigns field by field, so a field not named here keeps what the caller had in it.
void set_out_exif(const alg2_full_data& data, alg2_out_exif& exif) {
    exif.exif_ver = exif.exif_ver2 = data.version.alg_revision;
    exif.exif_six = data.version.ltm_so;
    exif.para_0 = data.version.para_0;
    exif.para_1 = data.version.para_1;
    exif.param_version = data.in.param.param_version_copy;
    exif.param_id = data.in.param.param_id;

    exif.lv_x10 = data.in.ae.lv_x10;
    exif.target_y_lnr = data.in.param.target_y_default;
    exif.anchor_tone_lnr = data.in.pipe.anchor_tone_lnr;
    exif.anchor_thd_lnr = data.in.pipe.anchor_thd_lnr;

    exif.ltm_gain_lnr = data.tone.gain_lnr;
    exif.quelmar_gain_ra = data.tone.quelmar_gain_ra;
    // Taken from the curves' state; central_gct goes to exif_w20 below.
    exif.gct = data.curves.tpf_gct;

    // These hold something else here than in alg2's record.
    exif.ref_point_lnr = data.tone.g1;
    exif.exif_w20 = data.tone.central_gct;
    exif.pipe_level = data.pipe_table.tpf_pipe_gain;
}

}  // namespace quelmar
