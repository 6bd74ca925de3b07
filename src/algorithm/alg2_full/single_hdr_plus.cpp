/*
 * Turns the two CAE tone curves into one LTM gain and a global curve that applies it. The steps
 * pass their results through `data.gains` and `data.tone`, so their order is fixed: g1 is read off
 * the curves first, the gain is chosen at g1 in the gamma domain, and the stored gain then gives
 * the knee of the global curve. `data.tone.central_gct` has to be set before the call, because the
 * reference point, the minimum gain and the linear gain depend on it.
 */
#include "algorithm/alg2_full/single_hdr_plus.h"

#include "algorithm/alg2_full/cae_tone_curve.h"
#include "algorithm/common/cae_anchors.h"
#include "algorithm/common/global_curve.h"
#include "algorithm/common/tone_gain.h"

namespace quelmar {
namespace {

constexpr const char* step_name = "single_hdr_plus";

// Gamma domain, Q10.
struct gain_choice {
    int32_t cae_gain;
    // A linear level, unlike the gains around it. `target_gma` is the same level after gamma
    // encoding, and that one enters the gain.
    int32_t target_lnr;
    int32_t target_gma;
    int32_t dark_x;  // where the CAE curve puts out the dark level
    // Its gain may be lowered to `cae_gain` in `choose_gain`. `target_gma` inside it is not
    // recomputed then and still belongs to the gain before that cap.
    minimum_gain minimum;
    gain_split split;
    int32_t target_check;  // where the LTM gain takes g1
};

void find_dark_reference(const log_context& log, alg2_full_data& data, const cae_curves& curves) {
    const int32_t g1 = find_ref_point(log, step_name, curves, data.gains.ref_point_lnr, data.in.param).x;
    if (data.in.param.ref_point_mode == ref_by_mid_y) LOG_WARNING(log, step_name, "mid_x_sft:%d\n", g1);
    data.tone.g1 = g1;
    // Stands in for g1 wherever a gain is taken or applied, so that a g1 of 0 becomes 1 and cannot
    // end up as a divisor. `data.tone.g1` keeps the 0, which tells later steps that the reference
    // was black.
    data.gains.g1_div = g1 != 0 ? g1 : 1;
    data.gains.cae_dark_thd = lookup(curves.normal, g1);
}

// The gain of the normal curve at g1. At black it has none, and the first level above counts.
int32_t measure_cae_gain(const log_context& log, const alg2_full_data& data, curve_view normal) {
    const int32_t x = data.gains.g1_div;
    const int32_t y = lookup(normal, x);
    // Where the curve lies below its input the quotient would be under 1024, a gain of one in Q10.
    // The floor keeps the upper bound of the later clamp from asking for a darker picture.
    const int32_t gain = std::max(gain_between_f(x, y), q10_one);
    if (data.tone.g1 == 0) {
        LOG_WARNING(log, step_name, "[single_hdr_plus] dark_gain > g1_gain, cae_total_gain = %d\n", gain);
    }
    // Two labels differ from the names in the code: dark_x prints `data.tone.g1`, which may be 0,
    // and g1 prints `g1_div`, which may not. The `dark_x` of `gain_choice` is another value and is
    // not known yet.
    LOG_WARNING(log, step_name,
                "[single_hdr_plus] cae_total_gain:%d, cae_gain_g1:%d, cae_thd:%d, dark_x:%d, r_sft_amount:%d, "
                "cae_g1_thd:%d, g1:%d, cntrl_gct:%d\n",
                gain, gain, data.gains.cae_dark_thd, data.tone.g1, data.in.param.r_sft_amount, y, x,
                data.tone.central_gct);
    return gain;
}

gain_choice choose_gain(const log_context& log, const alg2_full_data& data, const cae_curves& curves) {
    const alg2_in_param& param = data.in.param;
    gain_choice choice{};
    choice.cae_gain = measure_cae_gain(log, data, curves.normal);
    choice.target_lnr = tuned_target_level(param, data.in.ae.lv_x10);
    choice.target_gma = gamma_level(double(choice.target_lnr) / level_max);
    // Read backwards, the curve tells which input it maps to the dark level. The gain wanted from
    // LTM is the one that takes this input to the target, so the lookup goes through the inverse
    // and not the curve itself.
    choice.dark_x =
        lookup((param.gain_anchor_process_en == 1 ? curves.central : curves.normal).inverse(), dark_level_gma);
    choice.minimum = min_gain_at(data.tone.g1, curves.central_gct, param.min_ltm_gain);

    const int32_t target_gain = gain_between(choice.dark_x, choice.target_gma);
    // Reports only. The clamp further down lifts a target gain that is too small to
    // `minimum.gain`.
    if (target_gain < q10_one) {
        LOG_WARNING(log, step_name, "[single_hdr_plus] ltm_gain_gma:%d < 1024, set ltm_gain_gma = ltm_gain_base_gma\n",
                    target_gain);
    }
    // `std::clamp` is undefined when its lower bound exceeds the upper one, so the minimum gives
    // way to the CAE gain. With a minimum of 1800 and a CAE gain of 1500 both bounds become 1500,
    // and so does the wanted gain.
    if (choice.minimum.gain > choice.cae_gain) {
        LOG_WARNING(log, step_name,
                    "[single_hdr_plus] ltm_gain_base:%d > cae_gain, set ltm_gain_base = cae_total_gain\n",
                    choice.minimum.gain);
        choice.minimum.gain = choice.cae_gain;
    }

    // With bounds of 1100 and 3000, a target gain of 900 becomes 1100 and one of 4000 becomes
    // 3000.
    const int32_t wanted = std::clamp(target_gain, choice.minimum.gain, choice.cae_gain);
    // From here on the LTM gain is the one in `split`, not `wanted`: the split also has to respect
    // `max_tnc_gain`.
    choice.split = split_gain(choice.cae_gain, wanted, param.max_tnc_gain);
    choice.target_check = apply_gain(data.gains.g1_div, choice.split.ltm_gain);
    return choice;
}

// In these lines ltm_gain_x_gma carries `choice.dark_x`, while dark_x carries `data.tone.g1`. The
// ratio printed is that of the scene, whereas `store_gains` computes with `app_hdr_ratio`. The two
// zeros after dark_avg_y are fixed text.
void trace_choice(const log_context& log, const alg2_full_data& data, const gain_choice& choice) {
    const int32_t hdr_ratio = data.in.pipe.scene_hdr_ratio;
    LOG_WARNING(log, step_name,
                "[single_hdr_plus] ltm_target_y:%d, ltm_target_gma:%d, ltm_target_base_gma:%d, ltm_gain_y_lnr:%d, "
                "ltm_gain_y_gma:%d, ltm_gain_x_gma:%d, target_check:%d\n",
                choice.target_lnr, choice.target_gma, choice.minimum.target_gma, dark_level_lnr, dark_level_gma,
                choice.dark_x, choice.target_check);
    LOG_WARNING(log, step_name,
                "[single_hdr_plus] cae_dark_thd:%d, cae_gain_gma:%d, ltm_gain_gma:%d, ltm_gain_base_gma:%d, "
                "tnc_gain:%d, min_ltm_gain:%d, hdr_ratio :%d, dark_x:%d\n",
                data.gains.cae_dark_thd, choice.cae_gain, choice.split.ltm_gain, choice.minimum.gain,
                choice.split.tnc_gain, data.in.param.min_ltm_gain, hdr_ratio, data.tone.g1);
    LOG_WARNING(log, step_name,
                "[single_hdr_plus] dark_avg_y:0 0, cae_dark_thd:%d, ltm_target_y:%d, cae_gain:%d, ltm_gain:%d, "
                ",tnc_gain:%d, hdr_ratio:%d, free_run_mode:%d\n",
                data.gains.cae_dark_thd, choice.target_lnr, choice.cae_gain, choice.split.ltm_gain,
                choice.split.tnc_gain, hdr_ratio, data.global.free_run_mode);
}

void store_gains(const log_context& log, alg2_full_data& data, const gain_choice& choice) {
    // A ratio of gamma levels is not a ratio of light, so both ends are converted first. On a 2.2
    // power curve, going from a quarter to half of the gamma range is a gain of 2, but in linear
    // levels it is about 194 to 891, or 4.6.
    const linear_gain linear =
        to_linear_gain(data.gains.g1_div, choice.target_check, data.tone.central_gct, data.in.ae.app_hdr_ratio);
    data.tone.gain_lnr = linear.gain;
    data.tone.quelmar_gain_ra = linear.without_hdr;
    // Stays in the gamma domain, next to the linear `gain_lnr`. The knee of the global curve is
    // built from this field, so it must be stored before either curve function runs.
    data.gains.ltm_gain = choice.split.ltm_gain;
    data.gains.gain_ra_unit = q10_one;
    data.gains.new_lct_low_bnd = white_point_of_gain(linear.gain, data.in.ltms.glb_clipping_thd);
    LOG_WARNING(log, step_name,
                "[single_hdr_plus] target_check_lnr:%d ref_g1_lnr:%d, ltm_gain_lnr:%d, new_lct_low_bnd:%d\n",
                linear.target_lnr, linear.ref_point_lnr, linear.gain, data.gains.new_lct_low_bnd);
    LOG_WARNING(log, step_name, "[single_hdr_plus] ltm_gain_lnr:%d, quelmar_gain_ra:%d\n", linear.gain,
                linear.without_hdr);
}

// Start and corner lie on one gain line, at g1 and at the line's `white_x`, so the same gain holds
// between them. The clip position is left empty for the caller to fill.
knee_anchors knee_from_g1(const log_context& log, const char* name, const full_hdr_gains& gains) {
    const gain_line line = line_of_gain(gains.ltm_gain);
    LOG_ITEM(log, name, "le_max:%d, lnr_slope:%d\n", line.white_x, line.slope);
    return {line.at(gains.g1_div), line.at(line.white_x), {}};
}

void check_knee(const log_context& log, const char* name, const knee_anchors& knee, full_hdr_gains& gains) {
    gains.apply_gain_x = knee.start.x;
    gains.ltm_gain_precheck_pass = ltm_gain_precheck(log, name, knee.start, gains.ltm_gain);
}

void trace_curve(const log_context& log, const char* name, curve_view drawn, std::span<const int32_t> result) {
    LOG_WARNING(log, name, "[gen_ltm_glb_curve]out_curve_x:%s\n", joined(drawn.x, " %d").c_str());
    LOG_WARNING(log, name, "[gen_ltm_glb_curve]out_curve_y:%s\n", joined(drawn.y, " %d").c_str());
    LOG_WARNING(log, name, "[gen_ltm_glb_curve]glb_ltm_curve:%s\n", joined(result, " %d").c_str());
}

void gen_ltm_glb_curve(const log_context& log, full_hdr_gains& gains) {
    // Multiplying before dividing keeps the end exact: with a top level of 4095, 16 * 4095 / 16 is
    // 4095, while 16 * (4095 / 16) would stop at 4080.
    constexpr auto even_axis = make_axis<int32_t, 17>([](int32_t i) { return i * level_max / 16; });
    const knee_anchors knee = knee_from_g1(log, __func__, gains);
    LOG_ITEM(log, __func__, "anchor_x:0/%d/%d/4095\n", knee.start.x, knee.corner.x);
    LOG_ITEM(log, __func__, "anchor_y:0/%d/%d/4095\n", knee.start.y, knee.corner.y);
    check_knee(log, __func__, knee, gains);

    words<32> x;
    words<32> y;
    // The knee is drawn into scratch arrays with an x axis of their own, then read at the 17 even
    // positions. The stored curve therefore needs no x values.
    draw_knee(knee, {x, y});
    lookup_all({x, y}, even_axis, gains.glb_curve_17);
    // Leaves out the first point and ends with a literal 0, so the line still shows 32 values.
    LOG_WARNING(log, __func__, "[gen_ltm_glb_curve]temp_curve_x:%s 0\n",
                joined(std::span(x).subspan(1), " %d").c_str());
    LOG_WARNING(log, __func__, "[gen_ltm_glb_curve]temp_curve_y:%s 0\n",
                joined(std::span(y).subspan(1), " %d").c_str());
    trace_curve(log, __func__, {x, y}, gains.glb_curve_17);
}

void gen_ltm_glb_curve_33bin(const log_context& log, alg2_full_data& data) {
    const int32_t clipping_thd = data.in.ltms.glb_clipping_thd;
    knee_anchors knee = knee_from_g1(log, __func__, data.gains);
    // Has to be set before the anchors are traced and the knee is drawn. Without it the curve has
    // three points instead of four, as the log line below reports.
    if (data.in.param.glb_curve_4p_en == 1) knee.clip_x = clip_position(clipping_thd, data.tone.central_gct);
    LOG_ITEM(log, __func__, "ltm_global_clipping_thd:%d, central_gct:%d\n", clipping_thd, data.tone.central_gct);
    trace_knee_anchors(log, __func__, knee);
    check_knee(log, __func__, knee, data.gains);

    // Drawn straight into the state, x values included, because this form is not resampled to an
    // even axis.
    const curve_span curve = {data.gains.glb_curve_33_x, data.gains.glb_curve_33_y};
    draw_knee(knee, curve);
    LOG_WARNING(log, __func__, "%dp!!!!\n", knee.clip_x ? 4 : 3);
    trace_curve(log, __func__, curve.view(), curve.y);
}

}  // namespace

void single_hdr_plus(const log_context& log, alg2_full_data& data) {
    // Both curves must be drawn before `curves` is put together, since g1 and the gain are looked
    // up in them.
    gen_cae_tone_curve_normal(log, data, cae_normal_curve);
    gen_cae_tone_curve_normal(log, data, cae_central_curve);
    const cae_curves curves = {.normal = {data.gains.cae_normal_x, data.gains.cae_normal_y},
                               .central = {data.gains.cae_central_x, data.gains.cae_central_y},
                               .central_gct = data.tone.central_gct};
    find_dark_reference(log, data, curves);

    const gain_choice choice = choose_gain(log, data, curves);
    trace_choice(log, data, choice);
    store_gains(log, data, choice);

    // One form is written per call; the arrays of the other are not touched here.
    if (data.in.param.glb_curve_33bin_en != 0) {
        gen_ltm_glb_curve_33bin(log, data);
    } else {
        gen_ltm_glb_curve(log, data.gains);
    }
}

}  // namespace quelmar
