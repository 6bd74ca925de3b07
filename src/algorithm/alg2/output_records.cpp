/*
 * Fills the output records from the frame's inputs, the stage results and the kept stage data. The
 * defaults need only kept data and inputs, whereas the per-frame setters read results already
 * placed in the output set, so the stages must have run before them. The exif record takes mx from
 * the pipe record, which therefore has to be written first. The init-setting path writes the same
 * anchors as a full frame does, but works from kept data in place of this frame's curve result.
 */
#include "algorithm/alg2/output_records.h"

#include <algorithm>

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/common/ltm_record.h"
#include "algorithm/common/pipe_record.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

void set_out_glb_curve(const alg2_input_set& in, const alg2_glb_curve_result& glb, alg2_out_ltm& ltm) {
    // At least curve_nodes points are taken, even if the parameters ask for fewer. The x of the
    // last one is the curve's end, and the sampling below stops there.
    const int points = std::max(glb_curve_points(in.param), curve_nodes);
    const int32_t end = glb.glb_curve_x[points - 1];
    // The end is decoded to a linear share of full scale, then scaled by the threshold and by the
    // HDR ratio in thousandths. An end at level_max with a threshold of 4096 and a ratio of 2000
    // gives 8192.
    ltm.glb_gct_lnr = to_int(gamma_decode(static_cast<double>(end) / level_max) * in.ltms.glb_clipping_thd *
                             in.pipe.scene_hdr_ratio / 1000);

    ltm.glb_curve_33 = sample_evenly(curve_view{glb.glb_curve_x, glb.glb_curve_y}.first(points), end);
    ltm.gtm_table = glb.gtm_table_165;
}

}  // namespace

void set_default_outputs(const alg2_data& data, const alg2_input_set& in, alg2_output_set& out) {
    out.ltms = default_out_ltms;

    out.ltm.blk_y_num = default_grid.rows;
    out.ltm.blk_x_num = default_grid.cols;
    // The threshold and both grids come from the kept smoothing state. Straight after its init
    // they are level_max and identity curves; later they are those of the last smoothed frame.
    out.ltm.clip_th = data.tpf.tpf_clip_th;
    out.ltm.local_tone_mode = 0;
    out.ltm.ltms_grid = data.tpf.tpf_ltms_grid;
    out.ltm.blk_grid = data.tpf.tpf_blk_grid;
    out.ltm.lcl_top_gma = out.ltm.clip_th_copy = level_max;
    out.ltm.lcl_blk_vals = data.lcl_curve.blk_gma_bnd;

    // The names bind by position, so this depends on the order of the members in the anchors'
    // type.
    const auto& [tone, thd, nor_tone, nor_thd] = data.cae_curve.cae_default_anchors;
    set_default_pipe_record(out.ltm_pipe, {tone, thd, nor_tone, nor_thd, in.pipe.am}, in.ae.app_hdr_ratio,
                            precision::float64);
}

void set_out_ltms(const alg2_input_set& in, alg2_output_set& out) {
    const alg2_ltms_ct_result& result = out.ltms_ct;
    // The whole record is replaced, so a member not named here falls back to its initial value and
    // does not keep the one from set_default_outputs.
    out.ltms = {.hw_ct = result.hw_ct,
                .bin_interval = result.bin_interval,
                .win_x0 = result.win_x0,
                .win_y0 = result.win_y0,
                .win_x1 = result.win_x1,
                .win_y1 = result.win_y1,
                .ltms_blkhist_mb = result.ltms_blkhist_mb,
                .hdr_ratio = in.ae.app_hdr_ratio,
                .ltms_lcl = result.ltms_lcl,
                .ltms_param_127 = result.ltms_param_127,
                .ltms_blkhist_lb = result.ltms_blkhist_lb};
}

// Reads the smoothing, local curve and global curve results out of the output set, so it must
// follow those stages.
void set_out_ltm(const alg2_input_set& in, alg2_output_set& out) {
    alg2_out_ltm& ltm = out.ltm;
    ltm.blk_y_num = in.ltms.blk_y_num;
    ltm.blk_x_num = in.ltms.blk_x_num;
    ltm.local_tone_mode = in.param.local_tone_mode;
    ltm.ltms_grid = out.tpf.tpf_ltms_grid;
    ltm.blk_grid = out.tpf.tpf_blk_grid;
    ltm.lcl_top_gma = out.lcl_curve.se_max;
    ltm.lcl_blk_vals = out.lcl_curve.blk_gma_bnd;
    ltm.hdr_ratio = in.ae.app_hdr_ratio;
    ltm.curve_x_divisor = in.pipe.curve_x_divisor;
    set_out_clip_levels(out.tpf.tpf_clip_th, in.param.ct_by_curve_en != 0, in.pipe, in.ae.app_hdr_ratio, ltm);
    set_out_glb_curve(in, out.glb_curve, ltm);
}

void quelmar_alg2_set_out_ltm_pipe(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                                   alg2_output_set& out, const case_info& frame) {
    alg2_out_ltm_pipe& pipe = out.ltm_pipe;
    const int32_t hdr_ratio = in.ae.app_hdr_ratio;
    set_frame_pipe_axes(pipe, out.tpf.lxa, frame.ltm_linear_mode != 0, data.tail_table, in.pipe);

    pipe_anchors anchors = frame_anchors_of(in.pipe, in.pipe.cae_anchor_x);
    // In this mode both thresholds are the curve's y anchors, replacing the ones that
    // frame_anchors_of chose.
    if (in.pipe.ctrl_enable == QUELMAR_CAE_CURVE) anchors.thd = anchors.nor_thd = in.pipe.cae_anchor_y;
    const anchor_domain domain = frame_anchor_domain(in.param, in.ae, in.pipe, out.cae_curve.central_gct);
    trace_anchor_domain(log, __func__, domain, hdr_ratio);
    set_pipe_anchors(pipe, anchors, domain, hdr_ratio, precision::float64);
    // Needs the domain's mx, so the level is on the same scale as the anchors set just above.
    pipe.gct = hdr_gamma_level(in.ltms.glb_clipping_thd, hdr_ratio, domain.mx);

    pipe.gen_curve_mode = in.param.gen_curve_mode;
    // The six-point switch is passed on only in anchor mode; in other modes the record says 0,
    // whatever the parameter holds.
    pipe.cae_6p_en = in.pipe.ctrl_enable == QUELMAR_CAE_ANCHORS ? in.param.cae_curve_6p_en : 0;
    pipe.param_echo_296 = in.param.param_w296;

    LOG_ITEM(log, __func__, "after bn %d gct %d clipping_thd %d hdr_ra %d max_x %d\n", pipe.bn, pipe.gct,
             in.ltms.glb_clipping_thd, hdr_ratio, pipe.mx);
    if (log.debug.log_item != 0) trace_pipe_record(log, __func__, "after ", pipe);
}

void set_out_init_setting_anchors(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                                  alg2_output_set& out) {
    // Uses the central_gct kept in the data, where the full frame takes it from this frame's
    // result. The thresholds also stay as frame_anchors_of gives them, in every control mode.
    const anchor_domain domain = frame_anchor_domain(in.param, in.ae, in.pipe, data.cae_curve.central_gct);
    trace_anchor_domain(log, "quelmar_alg2_data_calc_init_setting", domain, in.ae.app_hdr_ratio);
    set_pipe_anchors(out.ltm_pipe, frame_anchors_of(in.pipe, in.pipe.cae_anchor_x), domain, in.ae.app_hdr_ratio,
                     precision::float64);
    out.ltm.hdr_ratio = in.ae.app_hdr_ratio;
}

void set_out_exif(const alg2_data& data, const alg2_input_set& in, alg2_output_set& out) {
    alg2_out_exif& exif = out.exif;
    exif.exif_ver = exif.exif_ver2 = alg2_revision;
    exif.exif_six = alg2_ltm_so;
    exif.param_version = in.param.param_version_copy;
    exif.param_id = in.param.param_id;

    exif.lv_x10 = in.ae.lv_x10;
    exif.anchor_tone_lnr = in.pipe.anchor_tone_lnr;
    exif.anchor_thd_lnr = in.pipe.anchor_thd_lnr;
    exif.mt_gain = in.pipe.mt_gain;
    exif.ltmso_ct = in.ltms.ltmso_ct;

    // These figures are read from the stage states, which hold the intermediate values behind the
    // gain.
    exif.ltm_gain_lnr = data.ltm_gain.ltm_gain_lnr;
    exif.quelmar_gain_ra = data.ltm_gain.quelmar_gain_ra;
    exif.target_y_lnr = data.ltm_gain.target_y_lnr;
    exif.ref_point_lnr = data.ltm_gain.ref_point_lnr;
    exif.dr = to_int(data.ltm_gain.dr);
    exif.gct = data.tpf.tpf_gct;
    exif.pipe_level = data.tpf.tpf_pipe_level;
    exif.mx = out.ltm_pipe.mx;
}

}  // namespace quelmar
