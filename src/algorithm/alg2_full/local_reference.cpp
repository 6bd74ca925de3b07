/*
 * Finds the point that pins a block's curve. Its position is chosen first, smoothed against the
 * value held in blk_ref_pt_lnr and encoded to gamma; the central curve's bin is then looked up for
 * it, and the output level follows from both. While ctrl_enable is below 1, that level is smoothed
 * too, in blk_ref_target. Both smoothing steps overwrite what they read, so a second call for the
 * same block in one frame would move it twice.
 */
#include "algorithm/alg2_full/local_reference.h"

#include <algorithm>

namespace quelmar {
namespace {

constexpr int32_t full_speed = 100;  // percent

constexpr int32_t move_towards(int32_t held, int32_t target, int32_t speed) {
    // Speed 100 lands on the target at once; speed 25 takes a held 1000 a quarter of the way to
    // 2000, to 1250.
    return (speed * target + held * (full_speed - speed)) / full_speed;
}

int32_t new_ref_pt(const alg2_full_data& data, int index) {
    const full_reference_hints& hints = data.local.hints;
    if (data.in.pipe.ctrl_enable > 0) return data.global.central_ref_x;
    if (data.in.ae.fc == 0) return mix_q10(hints.ref_pt_alt, data.global.central_ref_x, data.in.param.ref_pt_alt_ratio);
    return std::min(mix_q10(hints.face_ref_a, hints.face_ref_b, hints.face_wt_map[index]), data.tone.lct_top_gma);
}

int32_t ref_pt_speed(const alg2_full_data& data) {
    const alg2_in_param& param = data.in.param;
    const int32_t ev_change = data.local.hints.ref_speed_ev;
    // The fixed speed is tested first, so it holds even when ref_tpf_bypass is set.
    if (param.face_tpf_dis == 1) return param.face_tpf_s;
    if (ev_change <= 0 || data.spatial.ref_tpf_bypass != 0) return full_speed;
    const int32_t factor = lookup({param.ref_speed_lut_x, param.ref_speed_lut_y}, ev_change);
    // Half the divisor is added to round: 50 percent of a base speed of 25 is 12.5 and becomes 13.
    return (factor * param.tpf_base_speed + full_speed / 2) / full_speed;
}

// Q10: the weight of the straight line against the central curve.
int32_t line_weight(const alg2_full_data& data, int index) {
    const full_reference_hints& hints = data.local.hints;
    if (data.in.ae.fc == 0) return q10_one - data.in.param.ref_target_ratio;
    return hints.ref_target_face_map_en == 1 ? hints.face_wt_map[index] : q10_one;
}

}  // namespace

int32_t cal_ref_pt(const log_context& log, alg2_full_data& data, int index) {
    const int32_t threshold = data.in.ltms.glb_clipping_thd;
    const int32_t speed = ref_pt_speed(data);
    int32_t& linear = data.local.blk_ref_pt_lnr[index];
    // The held value is a linear level, so the new gamma point is decoded before the two are
    // mixed. The result is encoded against this frame's threshold, and a change of threshold does
    // not alter what is held.
    linear = move_towards(linear, linear_level(data, new_ref_pt(data, index)), speed);
    LOG_ITEM(log, __func__, "ref_pt_tpf: ltm_speed %d, ref_pt_lnr: %d\n", speed, linear);
    return data.local.blk_ref_pt_gma[index] = gamma_level(ratio_f(linear, threshold));
}

size_t find_central_bin(const log_context& log, const char* name, const alg2_full_data& data, int32_t ref_pt) {
    const size_t bin = first_bin_reaching(central_curve_of(data).x, ref_pt);
    if (bin > 0) return bin;
    LOG_WARNING(log, name, "warning glb_ref_pt_next_bin_idx is 0, remapped to 1 for stability reason\n");
    return 1;
}

int32_t cal_ref_target(const log_context& log, alg2_full_data& data, int index, int32_t ref_pt, size_t central_bin,
                       int32_t top) {
    const curve_view central = {data.global.central_curve_x, data.global.central_curve_y};
    const int32_t on_central = read_segment(central[central_bin - 1], central[central_bin], ref_pt);
    const int32_t on_line = std::min(div_or_zero(ref_pt * level_max, top), level_max);
    const int32_t weight = line_weight(data, index);
    const int32_t wanted = std::max(((q10_one - weight) * on_central + on_line * weight) >> 10, data.global.ltm_ct_gma);

    const int32_t speed = data.spatial.ref_tpf_bypass == 0 ? data.in.param.tpf_base_speed : full_speed;
    int32_t& target = data.local.blk_ref_target[index];
    // The central curve is applied last and wins if it lies above the line: with the line at 1500
    // and the curve at 1600, the target is 1600.
    target = std::max(std::min(move_towards(target, wanted, speed), on_line), on_central);
    LOG_ITEM(log, __func__, "ref_pt_target_y_tpf: ltm_speed %d, ref_pt_target_y: %d\n", speed, target);
    return target;
}

int32_t get_ref_level(const log_context& log, alg2_full_data& data, int index, int32_t ref_pt, size_t central_bin,
                      int32_t top) {
    if (data.in.pipe.ctrl_enable < 1) return cal_ref_target(log, data, index, ref_pt, central_bin, top);
    return data.global.gy_en != 0 ? data.global.gy_last : lookup(central_curve_of(data), ref_pt);
}

}  // namespace quelmar
