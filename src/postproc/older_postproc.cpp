/*
 * Fills the four output records of the older interface from one alg1 result: the block curves, the
 * statistics settings, the pipe record and the exif record. Both entry points go through
 * run_items, and they differ only in what they log. Each item writes its own record and reads
 * nothing that another item wrote, so the items do not depend on their order. The ltms and exif
 * items replace their record whole, the pipe item carries two fields over, and the ltm item
 * assigns field by field, leaving the other fields as the caller had them.
 */
#include "postproc/older_postproc.h"

#include <algorithm>

#include "diagnostics/log.h"
#include "utility/axes.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

// ltm_x_axis_33 with one more node in the shadows.
constexpr auto ltm_x_axis_34 =
    make_axis<int32_t, curve_nodes + 1>([](int32_t i) { return i < 2 ? 64 * i : 128 * (i - 1); });

// Samples the tone curve once and repeats it for each block, so the blocks all start from the same
// curve. Copies are packed axis.size() apart: choosing the longer axis moves the start of every
// block but the first, and a reader has to know ltm_curve_cp_sel to find them.
void write_curves(const alg1_in_param& param, const alg1_tpf_result& tpf, quelmar_if2_out_ltm& out) {
    std::span<const int32_t> axis = ltm_x_axis_33;
    if (param.ltm_curve_cp_sel == 1) axis = ltm_x_axis_34;
    // Only the first point_num points of the curve are valid, hence the cut before the lookup.
    blk_curve nodes{};
    lookup_all(curve_view{tpf.x, tpf.y}.first(tpf.point_num), axis, nodes);

    int32_t* next = out.ltm_curve_grid_a;
    // `next` carries the end of one copy into the following one. The block count times axis.size()
    // has to fit in ltm_curve_grid_a.
    for (int i = 0; i < param.blk_x_num * param.blk_y_num; ++i) next = std::copy_n(nodes.begin(), axis.size(), next);
    // Copies the whole array, so entries past the last block are the same in both grids too.
    std::ranges::copy(out.ltm_curve_grid_a, out.ltm_curve_grid_b);
    out.ltm_curve_cp_sel = param.ltm_curve_cp_sel;
    out.ltm_blk_y_num = param.blk_y_num;
    out.ltm_blk_x_num = param.blk_x_num;
}

struct mode_settings {
    const char* line;
    words<2> map_type;
    int32_t weight;
};

// LINEAR and PROTECT give equal values and differ only in the logged line. An unknown mode is
// logged as an error but still gets a complete set, so the caller needs no failure path.
mode_settings settings_of(int32_t ltm_mode) {
    switch (ltm_mode) {
        case LTM_ALGO_MODE_LINEAR:
            return {"LTM_mode: LTM_ALGO_MODE_LINEAR\n", {5, 8}, 15};
        case LTM_ALGO_MODE_GLOBAL:
            return {"LTM_mode: LTM_ALGO_MODE_GLOBAL\n", {0, 0}, 14};
        case LTM_ALGO_MODE_LOCAL:
            return {"LTM_mode: LTM_ALGO_MODE_LOCAL\n", {8, 8}, 14};
        case LTM_ALGO_MODE_PROTECT:
            return {"LTM_mode: LTM_ALGO_MODE_PROTECT\n", {5, 8}, 15};
        default:
            return {"error: LTM_mode and use default setting\n", {1, 0}, 14};
    }
}

// These depend on neither the mode nor the result. They must be written before trace_ltm, which
// prints many of them.
void write_fixed_settings(quelmar_if2_out_ltm& out) {
    out.ltm_dir_mode = 0;
    out.ltm_w7350 = 0;
    out.ltm_w7351 = 0;
    out.ltm_w7354 = 2;
    out.ltm_w7356 = 32;
    out.ltm_gamma_en = 1;
    out.ltm_block_clip_en = 1;
    out.ltm_asymg_en = 1;
    out.ltm_asymg_int_th = 4;
    out.ltm_asymg_hor_th = 3;
    out.ltm_asymg_cg_diff_en = 1;
    out.ltm_asymg_cg_diff_th = 10;
    out.ltm_asymg_cl_diff_th = 4;
    out.ltm_asymg_cen_int_th = level_max;
}

// ltm_asymg_en stands twice, in the format as well as in the arguments. Remove it from both or
// from neither, or the values after it print under the wrong names.
void trace_ltm(const older_log& log, const quelmar_if2_out_ltm& ltm) {
    OLDER_LOG(log,
              "ltm_gamma_en (%d) ltm_blk_y_num (%d) ltm_blk_x_num (%d) ltm_clipping_thd_sw (%d) "
              "ltm_clipping_thd_hw (%d) ltm_dir_mode (%d) ltm_curve_cp_sel (%d) ltm_hde_inverse_sp (%d) "
              "ltm_block_clip_en (%d) ltm_asymg_en(%d) ltm_asymg_cen_int_th (%d) ltm_asymg_cg_diff_en(%d) "
              "ltm_asymg_cg_diff_th(%d) ltm_asymg_cl_diff_th(%d) ltm_asymg_en(%d) ltm_asymg_hor_th(%d) "
              "ltm_asymg_int_th(%d)\n",
              ltm.ltm_gamma_en, ltm.ltm_blk_y_num, ltm.ltm_blk_x_num, ltm.ltm_clipping_thd_sw, ltm.ltm_clipping_thd_hw,
              ltm.ltm_dir_mode, ltm.ltm_curve_cp_sel, ltm.ltm_hde_inverse_sp, ltm.ltm_block_clip_en, ltm.ltm_asymg_en,
              ltm.ltm_asymg_cen_int_th, ltm.ltm_asymg_cg_diff_en, ltm.ltm_asymg_cg_diff_th, ltm.ltm_asymg_cl_diff_th,
              ltm.ltm_asymg_en, ltm.ltm_asymg_hor_th, ltm.ltm_asymg_int_th);
}

void trace_ltms(const older_log& log, const quelmar_if2_out_ltms& ltms) {
    OLDER_LOG(log,
              "ltms_ct(%d) ltms_glbhist_int(%d) ltms_blkhist_lb(%d) ltms_blkhist_mb(%d) ltms_blkhist_ub(%d) "
              "ltms_blkhist_int1(%d) ltms_blkhist_int2(%d) ltms_clp_hlthd(%d) ltms_clp_startbin(%d) ltms_clp_lb(%d) "
              "ltms_clp_hb(%d) glbhist_wind_rat_x_start(%d) glbhist_wind_rat_y_start(%d) glbhist_wind_rat_x_end(%d) "
              "glbhist_wind_rat_y_end(%d)\n",
              ltms.ltms_ct, ltms.ltms_glbhist_int, ltms.ltms_blkhist_lb, ltms.ltms_blkhist_mb, ltms.ltms_blkhist_ub,
              ltms.ltms_blkhist_int1, ltms.ltms_blkhist_int2, ltms.ltms_clp_hlthd, ltms.ltms_clp_startbin,
              ltms.ltms_clp_lb, ltms.ltms_clp_hb, ltms.glbhist_wind_rat_x_start, ltms.glbhist_wind_rat_y_start,
              ltms.glbhist_wind_rat_x_end, ltms.glbhist_wind_rat_y_end);
}

// The product is formed in 64 bits before the division, so large positions keep their precision:
// 480 of 1920 gives 250.
int32_t permille_of(int64_t position, int32_t extent) {
    return int32_t(div_or_zero(position * 1000, extent));
}

// The input levels at which the curve reaches the fixed output levels. They are gamma levels of 4095, not of the
// threshold, so they exceed the base wherever the curve compresses.
words<pipe_points> cal_ltm_crv_x_axis(const alg1_in_param& param, const alg1_tpf_result& tpf) {
    // Pairing the curve's outputs, as positions, with these input levels, as values, turns the
    // curve round: looking up an output level yields the input that produces it. That has a clear
    // meaning only where tpf.y does not fall.
    per_bin input_levels{};
    for (int i = 0; i < tpf.point_num; ++i) input_levels[i] = gamma_level_f(ratio_f(tpf.x_lnr[i], level_max));

    curve_reader inverse(curve_view{tpf.y, input_levels}.first(tpf.point_num));
    words<pipe_points> axis{};
    // Entries from ltm_crv_x_axis_binnum on stay 0. The count must not exceed pipe_points.
    for (int i = 0; i < param.ltm_crv_x_axis_binnum; ++i) {
        // Rescales from level_max to the caller's base. With level_max 4095 and a base of 8190, an
        // inverse of 2000 becomes 4000.
        axis[i] = int32_t(int64_t{inverse.at(ltm_pipe_x_axis_24[i])} * param.ltm_crv_x_axis_base / level_max);
    }
    return axis;
}

// The tone anchors and `am` are relative to the peak `mx`, while the thresholds are relative to
// level_max, so `mx` has to be set first.
void write_anchors(const alg1_in_ae& ae, const alg1_in_pipe& anchors, quelmar_ltm_pipe& out) {
    // The ratio is in thousandths and the gain has 10 fraction bits: ratio 2000 and gain 2048 give
    // 2000 * 4095 / 1000 = 8190, then 8190 * 2048 >> 10 = 16380.
    out.mx = int32_t((int64_t{ae.app_hdr_ratio} * level_max / 1000 * ae.isp_gain) >> 10);
    for (size_t k = 0; k < anchors.tone.size(); ++k) {
        out.at_tone[k] = out.ant_tone[k] = gamma_level(double(anchors.tone[k]) / out.mx);
        out.at_thd[k] = out.ant_thd[k] = gamma_level(double(anchors.thd[k]) / level_max);
    }
    out.am = gamma_level(double(anchors.am) / out.mx);
}

void run_items(const older_log& log, const alg1_input_set& in, const alg1_output& result, quelmar_if2_out& out) {
    log_succeeded(log, "link_module_postproc_if2_alg1");
    postproc_ltm(log, in.param, result, out.ltm);
    postproc_ltms(log, in.param, in.isp, result.ltms, out.ltms);
    postproc_ltmpipe(log, in, result.tpf, out.pipe);
    postproc_exif(log, result, out.exif);
}

}  // namespace

void postproc_ltm(const older_log& log, const alg1_in_param& param, const alg1_output& result,
                  quelmar_if2_out_ltm& out) {
    write_curves(param, result.tpf, out);
    // The one threshold goes to the software field, the hardware field and each block's entry, so
    // block clipping, which write_fixed_settings turns on, is uniform over the picture.
    out.ltm_clipping_thd_sw = result.tpf.clip_th;
    out.ltm_clipping_thd_hw = result.tpf.clip_th;
    std::ranges::fill(out.ltm_block_clip, result.tpf.clip_th);
    // Drops four bits and caps the result: 2048 gives 128, and anything from 4096 up is held at
    // 255.
    out.ltm_hde_inverse_sp = std::min(result.global.white_gma >> 4, 255);

    const mode_settings mode = settings_of(param.ltm_mode);
    OLDER_LOG(log, "%s", mode.line);
    std::ranges::copy(mode.map_type, out.ltm_map_type);
    out.ltm_weight = mode.weight;

    write_fixed_settings(out);
    trace_ltm(log, out);
    log_succeeded(log, __func__);
}

void postproc_ltms(const older_log& log, const alg1_in_param& param, const alg1_in_isp& isp,
                   const alg1_ltms_result& result, quelmar_if2_out_ltms& out) {
    // Assigning a whole new record zeroes any field not named here. The window ends are start plus
    // size, added in 64 bits: roi_x 480 and roi_width 960 in a width of 1920 give 250 and 750.
    // ct_perc goes from thousandths to 10 fraction bits, so 500 becomes 512.
    out = {.ltms_glbhist_int = result.bin_interval,
           .glbhist_wind_rat_x_start = permille_of(isp.roi_x, isp.width),
           .glbhist_wind_rat_y_start = permille_of(isp.roi_y, isp.height),
           .glbhist_wind_rat_x_end = permille_of(int64_t{isp.roi_x} + isp.roi_width, isp.width),
           .glbhist_wind_rat_y_end = permille_of(int64_t{isp.roi_y} + isp.roi_height, isp.height),
           .ltms_ct = result.hw_ct,
           .ltms_w6 = 5,
           .gct_from_dma = param.gct_from_dma,
           .ltms_w8 = 1,
           .ltms_blkhist_lb = 0,
           .ltms_blkhist_mb = 131071,
           .ltms_blkhist_ub = 262143,
           .ltms_blkhist_int1 = 4095,
           .ltms_blkhist_int2 = 4096,
           .ltms_clp_hlthd = int32_t(int64_t{param.ct_perc} * q10_one / 1000),
           .ltms_clp_startbin = 255,
           .ltms_clp_lb = result.ct_low_bound,
           .ltms_clp_hb = result.ct_high_bound,
           .pred_gct_gain = param.pred_gct_gain};
    trace_ltms(log, out);
    log_succeeded(log, __func__);
}

void postproc_ltmpipe(const older_log& log, const alg1_input_set& in, const alg1_tpf_result& result,
                      quelmar_ltm_pipe& out) {
    const words<pipe_points> axis = cal_ltm_crv_x_axis(in.param, result);

    // Built aside because `out` is still needed for the two fields carried over. Other fields that
    // are not set below reach the caller as 0, not with their former values.
    quelmar_ltm_pipe pipe{};
    pipe.bn = curve_nodes;
    pipe.gct = level_max;
    pipe.ece = out.ece;  // these two are the caller's
    pipe.lxab = out.lxab;
    std::ranges::copy(axis, pipe.lxa);
    write_anchors(in.ae, in.pipe, pipe);
    out = pipe;

    OLDER_LOG(log, "tnc_env_en (%d) ltm_crv_x_axis_base (%d) ltm_crv_x_axis_binnum (%d)\n", in.param.tnc_env_en,
              in.param.ltm_crv_x_axis_base, in.param.ltm_crv_x_axis_binnum);
    // Prints the entire axis, including the zeros after the last used entry.
    OLDER_LOG(log, "ltm_crv_x_axis: %s\n", joined(axis, "%d", "/").c_str());
    log_succeeded(log, __func__);
}

// The threshold, hw_ct and bin interval come from the same result fields as in the ltm and ltms
// records, so the exif data agrees with the settings sent out. If one source changes, change the
// other with it.
void postproc_exif(const older_log& log, const alg1_output& result, quelmar_if2_out_exif& out) {
    out = {.platform = older_platform,
           .revision = QUELMAR_REVISION,
           .exif_w2 = 1,
           .req_num = log.req_num,
           .reserved = {},
           .ltm_clipping_thd = result.tpf.clip_th,
           .ltms_ct = result.ltms.hw_ct,
           .bin_interval = result.ltms.bin_interval};
    log_succeeded(log, __func__);
}

int32_t init_postproc_if2_alg1(const older_log& log, const alg1_input_set& in, const alg1_output& result,
                               quelmar_if2_out& out) {
    // The items return nothing, so the code returned below does not depend on what they did.
    run_items(log, in, result, out);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

// `flow` is only logged; it does not alter what the items compute.
int32_t calc_postproc_if2_alg1(const older_log& log, const alg1_input_set& in, const alg1_output& result,
                               quelmar_if2_out& out, int32_t flow) {
    log_flow(log, flow);
    run_items(log, in, result, out);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

}  // namespace quelmar
