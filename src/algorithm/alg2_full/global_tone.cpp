/*
 * Derives a frame's LTM gain and its single global curve. If single-frame HDR is enabled, the
 * histogram is measured first, giving the scene level, g1 and the curves in data.gains. The global
 * curve is then moved to the axis of the statistics, blended with the histogram's own curve, and
 * checked at the mid anchor. The steps hand over through data.tone and data.global, so their order
 * matters: central_gct comes before g1, and g1 before the pivot of the central curve.
 */
#include "algorithm/alg2_full/global_tone.h"

#include "algorithm/alg2_full/single_hdr_plus.h"
#include "algorithm/alg2_full/state.h"
#include "algorithm/common/cae_anchors.h"
#include "algorithm/common/global_curve.h"
#include "algorithm/common/limit_curves.h"
#include "algorithm/common/tone_gain.h"
#include "utility/histogram.h"

namespace quelmar {
namespace {

constexpr const char* stage_name = "quelmar_alg2_get_vhdr_global_tone_info";
constexpr const char* remap_step = "remap_central_pipe_info";

void read_thresholds(alg2_full_data& data) {
    const alg2_in_param& param = data.in.param;
    const int32_t clipping_thd = data.in.ltms.glb_clipping_thd;
    // Reads data.ltms_info, so the LTMS stage has to run before this one.
    data.global.ltm_ct_gma =
        cal_limit_end_level(data.ltms_info.ltm_clipping_thd, clipping_thd, param.real_ct_dr_multiplier);
    data.global.gct_lut_gain = lookup({param.gct_gain_lut_x, param.gct_gain_lut_y}, clipping_thd);
}

// The linear mean levels of the darkest quarter, half and three quarters of the pixels, and of all.
struct dark_means {
    words<4> levels;

    // Valid for i from 1 to 3, since it reads the level before.
    int64_t rise(int i) const { return int64_t{levels[i]} - levels[i - 1]; }
    int64_t weighted(int i) const { return rise(i) * levels[i]; }

    // Each mean counts as much as it lies above the one before.
    int32_t average() const {
        // Levels 100, 200, 400 and 1000 rise by 100, 200 and 600, so the average is 700000 / 900 =
        // 777. The weights add up to the last level minus the first. If those are equal the sum is
        // zero, and the last level is returned instead of dividing.
        const uint64_t weights = rise(1) + rise(2) + rise(3);
        return weights != 0 ? int32_t(uint64_t(weighted(1) + weighted(2) + weighted(3)) / weights) : levels.back();
    }
};

dark_means measure_dark_means(const alg2_full_inputs& in) {
    dark_means means;
    for (int i = 0; i < 4; ++i) {
        // The share is in thousandths of the pixels, counted from the dark end: 250, 500, 750 and
        // 1000. The shares are nested, so each mean includes the pixels of the one before.
        means.levels[i] = in.level_of_bin(get_hist_tail_mean_bin(in.ltms.glb_hist, 250 * (i + 1), tail_side::dark));
    }
    return means;
}

void trace_average(const log_context& log, const alg2_full_data& data, const dark_means& means) {
    LOG_WARNING(log, stage_name, "nle %d %d %d\n", data.global.nle, data.global.shp_avg, data.in.ae.stat_apply_ev_gain);
    LOG_WARNING(log, stage_name, "single_hdr_plus avg%s g1 %d final_gain %d \n", joined(means.levels, " %d").c_str(),
                data.tone.g1, data.in.ltms.glb_ct_ratio_q10);
    LOG_WARNING(log, stage_name, "single_hdr_plus sub_diff %d %d %d \n", int32_t(means.rise(1)), int32_t(means.rise(2)),
                int32_t(means.rise(3)));
    LOG_WARNING(log, stage_name, "single_hdr_plus sub_sum %d %d %d \n", int32_t(means.weighted(1)),
                int32_t(means.weighted(2)), int32_t(means.weighted(3)));
}

void measure_scene(const log_context& log, alg2_full_data& data) {
    const alg2_full_inputs& in = data.in;
    const dark_means means = measure_dark_means(in);
    const int64_t average = means.average();
    data.global.shp_avg = int32_t(average);
    // The minimum lets the gain only lower the level: an average of 800 with a Q10 gain of 512
    // gives 400, while a gain of 2048 leaves 800.
    data.global.nle =
        saturate_cast<int32_t>(std::min(average, (average * in.ae.stat_apply_ev_gain + q10_one / 2) >> 10));
    // Replaces the g1 from the input record. The scaled average is taken relative to central_gct,
    // which must be chosen by then.
    data.tone.g1 =
        gamma_level(ratio_f(apply_gain(data.global.shp_avg, in.ltms.glb_ct_ratio_q10), data.tone.central_gct));
    trace_average(log, data, means);
}

void encode_anchors(const log_context& log, alg2_full_data& data) {
    const alg2_in_pipe& pipe = data.in.pipe;
    const tone_anchors gamma = to_gamma_anchors({pipe.anchor_tone_lnr, pipe.anchor_thd_lnr}, data.tone.central_gct);
    data.global.anchor_x_gma = gamma.x;
    data.global.anchor_y_gma = gamma.y;
    LOG_WARNING(log, stage_name, "gamma X:%s, lnr X:%s\n", joined(gamma.x, "%d", "/").c_str(),
                joined(pipe.anchor_tone_lnr, "%d", "/").c_str());
    LOG_WARNING(log, stage_name, "gamma Y:%s, lnr Y:%s\n", joined(gamma.y, "%d", "/").c_str(),
                joined(pipe.anchor_thd_lnr, "%d", "/").c_str());
}

void run_single_frame_hdr(const log_context& log, alg2_full_data& data) {
    const alg2_full_inputs& in = data.in;
    data.global.free_run_mode = 1;
    // Set before anything else is measured, because both g1 and the gamma anchors are relative to
    // it. With the CAE curve it spans the full range; otherwise it depends on the sensor gain and
    // the clipping threshold.
    data.tone.central_gct = in.pipe.ctrl_enable == QUELMAR_CAE_CURVE
                                ? level_max
                                : anchor_mode_central_gct(in.param, in.ae.isp_gain, in.ltms.glb_clipping_thd);
    measure_scene(log, data);
    encode_anchors(log, data);
    // Last, because it builds its curves from the g1 and central_gct settled above.
    single_hdr_plus(log, data);
}

// The global curve in as many points as the blocks have, with its x scaled by `factor`.
void start_central_curve(alg2_full_data& data, curve_span curve, float factor) {
    const int points = int(curve.x.size());
    // Only one of the two source curves is made for a frame, chosen by this same flag, so the test
    // has to agree with the one that draws them.
    if (data.in.param.glb_curve_33bin_en != 0) {
        per_bin unscaled_x;
        fit_to_points(data.gains.glb_curve_33_x, points, unscaled_x);
        fit_to_points(data.gains.glb_curve_33_y, points, data.global.central_curve_y);
        scale_axis(unscaled_x, factor, curve.x);
    } else {
        // This branch fills curve_bin_num points by subdividing the 17 evenly spaced ones, and
        // scales the matching axis of the statistics.
        subdivide(data.gains.glb_curve_17, std::span(data.global.central_curve_y).first(data.in.ltms.curve_bin_num));
        scale_axis(data.in.ltms.bin_axis, factor, curve.x);
    }
}

// Carries the global curve over to the axis of the statistics, and blends it with the histogram's own curve.
void remap_central_pipe_info(const log_context& log, alg2_full_data& data) {
    const alg2_in_param& param = data.in.param;
    const alg2_in_ltms& ltms = data.in.ltms;
    full_global_tone& global = data.global;
    const int points = glb_curve_points(param);
    const curve_span curve = {std::span(global.central_curve_x).first(points),
                              std::span(global.central_curve_y).first(points)};
    // The source curve has central_gct at x = 4095, while the statistics have glb_clipping_thd
    // there. The factor converts x between the two.
    const float factor = axis_factor(data.tone.central_gct, ltms.glb_clipping_thd);
    start_central_curve(data, curve, factor);

    // g1 is moved to the new axis as well, and held at or below the white level.
    global.central_ref_x = std::min(data.tone.lct_top_gma, to_int(factor * float(data.tone.g1)));
    // The lookup needs the scaled x values, so it can't come before start_central_curve.
    point pivot = {global.central_ref_x, lookup(curve.view(), global.central_ref_x)};
    if (global.gy_en != 0) pivot.y = global.gy_last = global.gy;

    const auto axis = std::span(ltms.bin_axis_copy).first(points);
    const auto cdf = std::span(data.tone.ltms_cdf).first(points);
    // Overwrites the cumulative counts with a curve, so it may run only once for each fresh copy
    // of the inputs.
    cdf_to_curve(cdf, ltms.lct_glb_total, param.gcs, ltms.bin_axis);
    bend_through(pivot, axis, cdf);
    // Needed only when the global curve's end lies below that of the statistics. The comparison is
    // unsigned, so a negative value counts as very large.
    if (uint32_t(data.tone.central_gct) < uint32_t(ltms.glb_clipping_thd)) move_onto_axis(curve, axis);

    const contrast_weights tuned = {param.glb_contrast_rat, param.glb_dark_rat};
    // With contrast switched off the blend still runs, but with these fixed weights in place of
    // the tuned ones.
    const contrast_weights none = {0, q10_one};
    blend_contrast(log, remap_step, curve, {axis, cdf}, pivot, param.glb_contrast_en != 0 ? tuned : none);
    LOG_WARNING(log, remap_step, "gain_gma %f, gain_lnr %d\n", data.tone.gain_gma, data.tone.gain_lnr);
}

int32_t cal_cae_tnc_midtone_gain(const log_context& log, const alg2_full_data& data) {
    const int32_t tone = data.in.pipe.anchor_tone_lnr[QUELMAR_MID];
    const int32_t wanted = data.in.pipe.anchor_thd_lnr[QUELMAR_MID];
    // A mid anchor at zero gives no point to compare, so the gain is 1.0 in Q10.
    if (tone == 0) return q10_one;

    const curve_view curve = {std::span(data.in.ltms.bin_axis).first(data.in.ltms.curve_bin_num),
                              data.global.central_curve_y};
    // The anchor is encoded to gamma, looked up on the finished curve and decoded again, so that
    // both levels are linear. If the curve reaches 500 where 1000 is wanted, a doubling is left,
    // 2048 in Q10. A reached level of zero gives 1024 and avoids a division.
    const int32_t reached =
        gamma_decode_by_lut(lookup(curve, gamma_encode_by_lut(tone, data.tone.central_gct)), level_max);
    const int32_t gain = reached != 0 ? gain_between(reached, wanted) : q10_one;
    LOG_WARNING(log, __func__, "midtone_x_lnr %d midtone_th_lnr %d midtone_ltm_y_lnr %d tnc_midtone_gain %d\n", tone,
                wanted, reached, gain);
    return gain;
}

}  // namespace

void quelmar_alg2_get_vhdr_global_tone_info(const log_context& log, alg2_full_data& data, const case_info& frame) {
    // Leaves the results in data.global as the previous frame had them.
    if (is_custom_curve_only(frame)) return;

    read_thresholds(data);
    if (data.in.param.single_hdr_plus_en != 0) run_single_frame_hdr(log, data);
    // The local stage scales by this gain, with or without a central curve.
    data.tone.gain_lnr = std::max(data.tone.gain_lnr, q10_one);
    // Taken after the lower bound is applied, so the gamma and linear gains agree. It replaces the
    // value seeded from the input record.
    data.tone.gain_gma = gamma_factor(data.tone.gain_lnr);

    // The gains above are already valid for the local stage. The central curve and the midtone
    // gain keep their earlier values.
    if (data.in.pipe.ctrl_enable == QUELMAR_CAE_OFF) {
        LOG_WARNING(log, remap_step, "CAE is off: ctrl_enable = 0. \n");
        return;
    }
    remap_central_pipe_info(log, data);
    data.global.tnc_midtone_gain = cal_cae_tnc_midtone_gain(log, data);
    LOG_WARNING(log, remap_step, "cae_tnc_fd_gain %d", data.global.tnc_midtone_gain);
}

}  // namespace quelmar
