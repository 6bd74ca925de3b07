/*
 * Works out the LTM gain of a frame, in the gamma and the linear domain. get_ltm_gain first finds
 * the reference point, then the least and the greatest gain allowed there, then a target level,
 * and finally the gain towards that target within those bounds. The steps hand their values on
 * through alg2_ltm_gain_state, so they must run in this order. Only at the end is the state copied
 * into the result, whose gamma factor is also returned.
 */
#include "algorithm/alg2/ltm_gain.h"

#include <algorithm>

#include "algorithm/alg2/dynamic_range.h"
#include "algorithm/alg2/lv_dr_table.h"
#include "algorithm/common/tone_gain.h"

namespace quelmar {
namespace {

// The rows and columns of target_ratio_tbl.
constexpr words<5> lv_knots = {40, 60, 80, 100, 120};
constexpr words<8> dr_knots = {2500, 3500, 4500, 5500, 6500, 7500, 8500, 9500};

void cal_ref_point(const log_context& log, alg2_ltm_gain_state& state, const cae_curves& curves,
                   const alg2_stage_in& in) {
    const reference_point ref = find_ref_point(log, __func__, curves, in.cae_curve.ref_anchor, in.param);
    state.gain_central_gct = curves.central_gct;
    state.ref_point = ref.x;
    // The state keeps the shifted linear level, whereas the log line prints the anchor as
    // ref_point_lnr and this value as ref_p_sft_lnr.
    state.ref_point_lnr = ref.shifted_lnr;
    LOG_WARNING(log, __func__,
                "ref_point_gma:%d, ref_point_lnr:%d, ref_p_sft_lnr:%d, ref_p_y_sft_gma:%d, sft_amoutn:%d\n", ref.x,
                in.cae_curve.ref_anchor, ref.shifted_lnr, ref.y_gma, in.param.r_sft_amount);
}

void cal_min_gain(const log_context& log, alg2_ltm_gain_state& state, int32_t min_ltm_gain) {
    // The minimum is converted at the reference point, because cal_ltm_gain compares it with gains
    // between gamma levels.
    const minimum_gain minimum = min_gain_at(state.ref_point, state.gain_central_gct, min_ltm_gain);
    state.min_gain_gma = minimum.gain;
    LOG_WARNING(log, __func__, "ref_point:%d, ref_point_lnr:%d, min_ltm_gain:%d, min_gain_gma:%d, gct:%d\n",
                state.ref_point, minimum.ref_point_lnr, min_ltm_gain, minimum.gain, state.gain_central_gct);
}

void cal_cae_total_gain(const log_context& log, alg2_ltm_gain_state& state, curve_view cae_curve) {
    const int32_t cae_thd = lookup(cae_curve, state.ref_point);
    // This is the whole lift that the curve gives the reference point, and the ceiling for the LTM
    // gain. A point at 200 that the curve takes to 500 has a gain of 2.5, or 2560 in Q10.
    state.cae_total_gain = gain_between_f(state.ref_point, cae_thd);
    LOG_WARNING(log, __func__, "cae_thd:%d, ref_point:%d, cae_total_gain:%d\n", cae_thd, state.ref_point,
                state.cae_total_gain);
}

void set_target_by_ratio(alg2_ltm_gain_state& state, int32_t ratio, const alg2_in_pipe& pipe) {
    state.target_ratio = ratio;
    // The ratio is applied as a Q10 gain: an anchor of 100 with a ratio of 1536 gives a target of
    // 150.
    state.target_y_lnr = apply_gain(pipe.anchor_thd_lnr[QUELMAR_MID], ratio);
}

void cal_target_ratio(const log_context& log, alg2_ltm_gain_state& state, const alg2_stage_in& in) {
    const auto [ratio, rows, columns] =
        read_lv_dr_table(in.param.target_ratio_tbl, lv_knots, dr_knots, in.ae.lv_x10, to_int(state.dr));
    set_target_by_ratio(state, ratio, in.pipe);
    LOG_WARNING(log, __func__, "lv:%d, dr:%.2f, lv_idx:%d/%d, dr_idx:%d/%d, target_y_lnr:%d, target_ratio:%d\n",
                in.ae.lv_x10, state.dr, rows.low, rows.high, columns.low, columns.high, state.target_y_lnr,
                state.target_ratio);
}

// target_y_default is a level, or with target_by_ratio a ratio.
void choose_target(const log_context& log, alg2_ltm_gain_state& state, const alg2_stage_in& in) {
    if (in.param.target_by_ratio != 1) {
        state.target_ratio = in.param.target_y_default;
        state.target_y_lnr = tuned_target_level(in.param, in.ae.lv_x10);
    } else if (in.param.lv_dr_en != 1) {
        set_target_by_ratio(state, in.param.target_y_default, in.pipe);
    } else {
        const dynamic_range range = measure_dynamic_range(log, in);
        state.hist_total = range.hist_total;
        // Must be set before cal_target_ratio, which picks the table columns by it. The other
        // branches leave it alone, so write_result then passes on the earlier value.
        state.dr = range.dr;
        cal_target_ratio(log, state, in);
    }
}

void cal_ltm_gain(const log_context& log, alg2_ltm_gain_state& state, curve_view cae_curve,
                  const alg2_in_param& param) {
    const int32_t target_gma = gamma_level(double(state.target_y_lnr) / level_max);
    // The gain starts either at the reference point or, through the inverse curve, at the input
    // level that the curve takes to dark_level_gma.
    const int32_t source_x = param.gain_ref_mt == 1 ? state.ref_point : lookup(cae_curve.inverse(), dark_level_gma);
    const int32_t target_gain = gain_between(source_x, target_gma);
    // This branch only logs; the clamp further down decides what happens to a low gain.
    if (target_gain < q10_one) {
        LOG_WARNING(log, __func__, "ltm_gain_gma:%d < 1024, set ltm_gain_gma = ltm_gain_base_gma\n", target_gain);
    }
    // std::clamp is undefined when its lower bound exceeds the upper one, so the minimum gives
    // way: with a minimum of 1500 and a total of 1200, both become 1200. The manual gain uses the
    // lowered minimum too.
    if (state.min_gain_gma > state.cae_total_gain) {
        LOG_WARNING(log, __func__, "min_ltm_gain:%d > cae_gain, set min_ltm_gain = cae_total_gain\n",
                    state.min_gain_gma);
        state.min_gain_gma = state.cae_total_gain;
    }

    const int32_t wanted = param.manual_gain_en > 0 ? state.min_gain_gma
                                                    : std::clamp(target_gain, state.min_gain_gma, state.cae_total_gain);
    // The split also takes max_tnc_gain into account, so the LTM gain may differ from the wanted
    // one. target_check is therefore computed from the split's gain.
    const gain_split split = split_gain(state.cae_total_gain, wanted, param.max_tnc_gain);
    state.ltm_gain_gma = split.ltm_gain;
    state.target_check = apply_gain(state.ref_point, split.ltm_gain);

    LOG_WARNING(log, __func__,
                "ltm_target_y:%d, ltm_target_gma:%d, ltm_gain_y_lnr:%d, ltm_gain_y_gma:%d, ltm_gain_x_gma:%d, "
                "target_check:%d\n",
                state.target_y_lnr, target_gma, dark_level_lnr, dark_level_gma, source_x, state.target_check);
    LOG_WARNING(log, __func__,
                "gain_ref_mt:%d, cae_gain_gma:%d, ltm_gain_gma:%d, tnc_gain:%d, max_tnc_gain:%d, min_gain_gma:%d, "
                "ref_point:%d\n",
                param.gain_ref_mt, state.cae_total_gain, split.ltm_gain, split.tnc_gain, param.max_tnc_gain,
                state.min_gain_gma, state.ref_point);
}

void cal_ltm_gain_ratio(const log_context& log, alg2_ltm_gain_state& state, int32_t hdr_ratio) {
    // A ratio of gamma levels is not the same ratio in linear light, so the linear gain is derived
    // from the two levels, not from ltm_gain_gma.
    const linear_gain linear = to_linear_gain(state.ref_point, state.target_check, state.gain_central_gct, hdr_ratio);
    state.ltm_gain_lnr = linear.gain;
    state.quelmar_gain_ra = linear.without_hdr;
    LOG_WARNING(log, __func__, "target_check_lnr:%d, ltm_gain_lnr:%d, quelmar_gain_ra:%d, hdr_ratio:%d\n",
                linear.target_lnr, linear.gain, linear.without_hdr, hdr_ratio);
}

void write_result(const alg2_ltm_gain_state& state, const alg2_stage_in& in, alg2_ltm_gain_result& result) {
    result.dr = state.dr;
    result.ltm_gain_gma = state.ltm_gain_gma;
    result.ltm_gain_lnr = state.ltm_gain_lnr;
    result.gain_gma = gamma_factor(state.ltm_gain_lnr);
    result.quelmar_gain_ra = state.quelmar_gain_ra;
    result.cae_total_gain = state.cae_total_gain;
    result.ref_point = result.compand_point = state.ref_point;
    if (in.param.compand_ratio_en != 0) {
        // With compand_ratio_en at 0 the ratio in the result is not written, and compand_point
        // stays equal to the reference point.
        result.compand_ratio =
            lookup({in.param.compand_ratio_knots, in.param.compand_ratio_values}, in.pipe.curve_x_end_permille);
        // The ratio is a percentage: a reference point of 300 with a ratio of 80 gives 240. The
        // product is 64 bits wide so that it cannot overflow before the division.
        result.compand_point = int32_t(uint64_t{uint32_t(state.ref_point)} * uint32_t(result.compand_ratio) / 100);
    }
}

}  // namespace

void quelmar_init_ltm_gain(alg2_ltm_gain_state& state) {
    state.gain_central_gct = level_max;
    // Both gains start at 1.0, so the state is neutral until the first calculation.
    state.ltm_gain_gma = q10_one;
    state.quelmar_gain_ra = q10_one;
}

float get_ltm_gain(const log_context& log, alg2_ltm_gain_state& state, const alg2_stage_in& in,
                   alg2_ltm_gain_result& result) {
    const alg2_cae_curve_result& cae = in.cae_curve;
    const cae_curves curves = {.normal = {cae.cae_curve0_x, cae.cae_curve0_y},
                               .central = {cae.cae_curve1_x, cae.cae_curve1_y},
                               .central_gct = cae.central_gct};
    cal_ref_point(log, state, curves, in);
    cal_min_gain(log, state, in.param.min_ltm_gain);
    cal_cae_total_gain(log, state, curves.normal);
    choose_target(log, state, in);
    cal_ltm_gain(log, state, curves.normal, in.param);
    cal_ltm_gain_ratio(log, state, in.ae.app_hdr_ratio);
    LOG_WARNING(log, __func__, "target_y_lnr:%d, target_ratio:%d\n", state.target_y_lnr, state.target_ratio);

    write_result(state, in, result);
    return result.gain_gma;
}

}  // namespace quelmar
