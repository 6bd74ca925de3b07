/*
 * Draws a block's upper and lower limit as Bezier curves over its curve bins. Such a curve is
 * linear in its control points, so the unrefined modes split it: a base function draws what the
 * frame's blocks share into block 0's place, and draw_block_limits adds what depends on the block.
 * The matching base must therefore be drawn before the first block. The refined modes draw each
 * curve whole and need no base.
 */
#include "algorithm/alg2_full/local_limits.h"

#include <algorithm>

#include "algorithm/common/block_remap.h"

namespace quelmar {
namespace {

limit_curve upper_limit(alg2_full_data& data, int index) {
    return data.local.rp_h.block(index, data.in.ltms.curve_bin_num);
}

limit_curve lower_limit(alg2_full_data& data, int index) {
    return data.local.rp_l.block(index, data.in.ltms.curve_bin_num);
}

point end_at(const alg2_full_data& data, int32_t x) {
    return {x, std::min(data.global.ltm_ct_gma, level_max)};
}

// On the line of the LTM gain, but no higher than the limit curves end, and then `drop` lower.
point gained_point(const alg2_full_data& data, int32_t x, int32_t drop = 0) {
    return {x, std::min(gained_level(data.tone, x), data.global.ltm_ct_gma) - drop};
}

// How far the reference lies below that line.
int32_t reference_drop(const log_context& log, const char* name, const alg2_full_data& data, point ref) {
    // A reference above the line makes the drop negative. The value is still used, so the control
    // points then move up instead of down.
    const int32_t drop = gained_point(data, ref.x).y - ref.y;
    LOG_IF(drop < 0 && log.debug.log_item != 0, log, name, "ref_pt_le_y_diff: %d, must >= 0. \n", drop);
    return drop;
}

// `start` and the drops are 0 where the shared part already holds them.
void add_block_terms(alg2_full_data& data, int index, const block_bounds& bounds, point ref, point start,
                     int32_t upper_drop, int32_t lower_drop) {
    const point top = gained_point(data, bounds.top, upper_drop);
    const point tail = lifted_tail(ref, bounds.tail_3x3, data.global.ltm_ct_gma);
    const point gma = gained_point(data, bounds.gma, lower_drop);
    add_bezier(data.local.bern, upper_limit(data, 0).view(), {start, {}, top, {}}, upper_limit(data, index));
    add_bezier(data.local.bern, lower_limit(data, 0).view(), {start, tail, gma, {}}, lower_limit(data, index));
}

}  // namespace

bezier_mode bezier_mode_of(const alg2_full_inputs& in) {
    // Refinement wins over the pipeline state: 2 gives the Bezier lower limit, other nonzero
    // values the ramp. Only at 0 do ctrl_enable and ae.fc choose between the reference modes.
    if (in.param.lcl_bezier_refine == 2) return bezier_mode::lower_bezier;
    if (in.param.lcl_bezier_refine != 0) return bezier_mode::lower_ramp;
    return in.pipe.ctrl_enable < 1 && in.ae.fc != 0 ? bezier_mode::free_reference : bezier_mode::fixed_reference;
}

int32_t gained_level(const alg2_full_tone& tone, int32_t level) {
    // With a gain of 1 and a top of 2730, level 1000 gives 1000 * 4095 / 2730 = 1500, while level
    // 3000 would give 4500 and is cut to 4095.
    return std::min(div_or_zero(to_int(tone.gain_gma * float(level * level_max)), tone.lct_top_gma), level_max);
}

void draw_fixed_reference_base(const log_context& log, alg2_full_data& data, point ref, int32_t top) {
    const point end = end_at(data, level_max);
    const int32_t upper_drop = reference_drop(log, "gen_fix_rp_bezier_H_and_blend", data, ref);
    // The third control point holds only the shared drop. With a drop of 200 and a block top
    // gained to 3000, the base supplies -200 and add_block_terms 3000, which sum to 2800.
    draw_bezier(data.local.bern, {ref, gained_point(data, top, upper_drop), {0, -upper_drop}, end},
                upper_limit(data, 0));
    const int32_t lower_drop = reference_drop(log, "gen_fix_rp_bezier_L_and_blend", data, ref);
    draw_bezier(data.local.bern, {ref, {}, {0, -lower_drop}, end}, lower_limit(data, 0));
}

// Start point and drops follow each block's own reference here, so they stay out of the base and
// come with the block's terms.
void draw_free_reference_base(alg2_full_data& data, int32_t top) {
    const point end = end_at(data, level_max);
    draw_bezier(data.local.bern, {{}, gained_point(data, top), {}, end}, upper_limit(data, 0));
    draw_bezier(data.local.bern, {{}, {}, {}, end}, lower_limit(data, 0));
}

void draw_block_limits(const log_context& log, alg2_full_data& data, int index, const block_bounds& bounds, point ref) {
    const bezier_mode mode = bezier_mode_of(data.in);
    if (mode == bezier_mode::fixed_reference) {
        add_block_terms(data, index, bounds, ref, {}, 0, 0);
    } else if (mode == bezier_mode::free_reference) {
        const int32_t upper_drop = reference_drop(log, "gen_free_rp_bezier_H_and_blend2", data, ref);
        const int32_t lower_drop = reference_drop(log, "gen_free_rp_bezier_L_and_blend2", data, ref);
        add_block_terms(data, index, bounds, ref, ref, upper_drop, lower_drop);
    } else {
        const point end = end_at(data, limit_end_x(data.in.param, bounds));
        draw_bezier(data.local.bern, upper_limit_control(ref, bounds.top, end), upper_limit(data, index));
        if (mode == bezier_mode::lower_ramp) {
            draw_ramp(ref, end, lower_limit(data, index));
        } else {
            // The cap keeps this control point from lying to the right of the curve's end.
            const bezier_control control = lower_limit_control(ref, bounds.tail_3x3, std::min(bounds.gma, end.x), end);
            draw_bezier(data.local.bern, control, lower_limit(data, index));
        }
    }
}

}  // namespace quelmar
