/*
 * Ties the curve of a block to the global curve at a shared reference point. plan_remap prepares,
 * once per frame, the reference output, the dark part and the curve for the halo blend, while
 * get_wt_y_hb sets the strength of that blend. For each block, lcl_glb_ref then draws an upper and
 * a lower limit curve, remaps the bins from the reference up, and fills or scales those below. It
 * relies on se_max, real_gct_target, the Bernstein tables and the block's top level already being
 * in the state.
 */
#include "algorithm/alg2/lcl_remap.h"

#include "algorithm/alg2/lv_dr_table.h"

namespace quelmar {
namespace {

// The Q10 gain is not divided out, so all but the darkest levels give white.
int32_t gained_level(const alg2_lcl_curve_state& state, const alg2_stage_in& in, int32_t level) {
    // The product is formed in 64 bits because it can pass the 32-bit range, and it is saturated
    // before the cut to white. With a gain of 1024 and se_max equal to level_max, level 1 already
    // gives 1024.
    const int64_t gained = div_or_zero(int64_t{level} * in.ltm_gain.ltm_gain_gma * level_max, state.se_max);
    return std::min(saturate_cast<int32_t>(gained), level_max);
}

void trace_control(const log_context& log, const char* name, const bezier_control& c) {
    LOG_WARNING(log, name, "after X p0/p1/p2/p3:%d/%d/%d/%d\n", c.p0.x, c.p1.x, c.p2.x, c.p3.x);
    LOG_WARNING(log, name, "after Y p0/p1/p2/p3:%d/%d/%d/%d\n", c.p0.y, c.p1.y, c.p2.y, c.p3.y);
}

void gen_local_pac_curve(const log_context& log, const alg2_lcl_curve_state& state, const alg2_stage_in& in,
                         point start, int32_t top, point end, limit_curve curve) {
    const int32_t refine = in.param.lcl_bezier_refine;
    bezier_control control = upper_limit_control(start, top, end);
    if (refine == 0) control.p2.y = std::min(gained_level(state, in, top), state.real_gct_target);
    LOG_WARNING(log, __func__, "after lcl_bezier_refine:%d, se_max:%d\n", refine, state.se_max);
    trace_control(log, __func__, control);

    if (refine != 0) {
        draw_bezier(state.bern, control, curve);
    } else {
        // A Bézier curve is the sum of its weighted control points, so p2 can be added in a second
        // pass; only the rounding may differ from drawing all four at once.
        draw_bezier(state.bern, {control.p0, control.p1, {}, control.p3}, curve);
        add_bezier(state.bern, curve.view(), {{}, {}, control.p2, {}}, curve);
    }
}

void gen_local_nac_curve(const log_context& log, const alg2_lcl_curve_state& state, const alg2_stage_in& in,
                         point start, int32_t tail, int32_t gma, point end, limit_curve curve) {
    const int32_t refine = in.param.lcl_bezier_refine;
    bezier_control control = lower_limit_control(start, tail, gma, end);
    if (refine == 0) {
        control.p1 = lifted_tail(start, tail, state.real_gct_target);
        control.p2.y = std::min(gained_level(state, in, gma), state.real_gct_target);
    }
    trace_control(log, __func__, control);

    if (refine == 2) {
        draw_bezier(state.bern, control, curve);
    } else if (refine == 1) {
        // In this mode the limit is a straight ramp, and the inner control points reach nothing
        // but the log.
        draw_ramp(start, end, curve);
    } else {
        draw_bezier(state.bern, {control.p0, {}, {}, control.p3}, curve);
        add_bezier(state.bern, curve.view(), {{}, control.p1, control.p2, {}}, curve);
    }
}

// Scales the bins below the reference point, where the curve had `own_level`, but not to below the straight line.
void keep_dark_contrast(const remap_plan& plan, int32_t own_level, std::span<int32_t> dark) {
    // The gain takes own_level to the reference output: 200 to 300 is 1536, which lifts a bin of
    // 100 to 150. The lower bound of 1 keeps the division valid for a black level.
    const int32_t gain = plan.ref.y * q10_one / std::max(own_level, 1);
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = std::max(dark[i] * gain / q10_one, plan.ref_line[i]);
}

// A block with much range above its mean is the likeliest to show a halo: it is drawn towards the global curve.
void halo_contrast_balance(const log_context& log, const alg2_lcl_curve_state& state, const alg2_stage_in& in,
                           const remap_plan& plan, int block_index, size_t ref_bin, std::span<int32_t> curve) {
    const int32_t top = state.blk_top_lvl[block_index];
    const int32_t mean = in.ltms.lct_3x3_mean[block_index];
    const int32_t lcl_dr = std::max(top, mean) - mean;
    // The range is 0 when the top lies below the mean. Between the two knots the weight rises
    // evenly: with knots at 200 and 600 and wt_y_hb 512, a range of 400 gives 256, a quarter of
    // the global curve.
    const int32_t weight = read_segment({in.param.wt_x_lb, 0}, {in.param.wt_x_hb, state.wt_y_hb}, lcl_dr);
    for (size_t i = ref_bin; i < curve.size(); ++i) curve[i] = mix_q10(plan.halo_curve[i], curve[i], weight);
    LOG_WARNING(log, __func__, "wt_y_hd:%d wt_y_ld:%d wt_x_hb:%d wt_x_lb:%d lcl_dr:%d %d %d %d wt:%d\n", state.wt_y_hb,
                0, in.param.wt_x_hb, in.param.wt_x_lb, lcl_dr, top, mean, block_index, weight);
}

}  // namespace

void get_wt_y_hb(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in) {
    const alg2_in_param& param = in.param;
    const int32_t lv = in.ae.lv_x10;
    // Thousandths are rounded to a whole ratio, so 2400 gives 2 and 2600 gives 3.
    const auto dr = int32_t((uint32_t(in.pipe.curve_x_end_permille) + 500) / 1000);
    const auto [weight, rows, cols] = read_lv_dr_table(param.wt_y, param.wt_y_lv_th, param.wt_y_dr_th, lv, dr);
    state.wt_y_hb = weight;

    LOG_WARNING(log, __func__, "lv:%d, dr:%d, lv_idx:%d/%d, dr_idx:%d/%d\n", lv, dr, rows.low, rows.high, cols.low,
                cols.high);
    LOG_WARNING(log, __func__, "in->in_param->wt_y%s /%s /%s\n", joined(param.wt_y[0], " %d").c_str(),
                joined(param.wt_y[1], " %d").c_str(), joined(param.wt_y[2], " %d").c_str());
}

remap_plan plan_remap(const alg2_lcl_curve_state& state, const alg2_stage_in& in, int32_t ref_pt) {
    const axis_view axis = bin_axis_of(in.ltms);
    const curve_view tuned = tuned_global_curve(in.glb_curve.glb_curve_x, in.glb_curve.glb_curve_y, in.param);

    remap_plan plan{};
    plan.ref = {ref_pt, in.param.lcl_bezier_refine == 0 ? state.ref_pt_target[0] : lookup(tuned, ref_pt)};
    draw_origin_line(plan.ref, axis, std::span(plan.ref_line).first(axis.size()));
    plan.dark_part = plan.ref_line;
    // Where the global curve runs above the straight line, the dark part follows it; elsewhere the
    // line remains as the floor.
    if (in.param.below_ref_glb_en != 0) {
        curve_reader global(global_curve_of(in));
        for (size_t i = 0; i < axis.size(); ++i) plan.dark_part[i] = std::max(global.at(axis[i]), plan.ref_line[i]);
    }
    // Filled under the same condition that lcl_glb_ref tests before it reads the curve; the two
    // must stay alike.
    if (halo_balance_on(in.param)) lookup_all(tuned, axis, plan.halo_curve);
    return plan;
}

void lcl_glb_ref(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in, const remap_plan& plan,
                 int block_index, const block_bounds& bounds) {
    const axis_view axis = bin_axis_of(in.ltms);
    const std::span<int32_t> curve = state.lcl_mtr_cdf.block(block_index, in.ltms.curve_bin_num);
    const limit_curve upper = state.pac.block(block_index, in.ltms.curve_bin_num);
    const limit_curve lower = state.nac.block(block_index, in.ltms.curve_bin_num);
    const size_t ref_bin = find_ref_bin(log, axis, plan.ref.x);

    const point end = {limit_end_x(in.param, bounds), std::min(state.real_gct_target, level_max)};
    // With a refine value of 2, the gamma bound may not pass the x at which the limit curves end.
    // Other values set no cap.
    const int32_t last_bound = in.param.lcl_bezier_refine == 2 ? end.x : INT32_MAX;
    gen_local_pac_curve(log, state, in, plan.ref, bounds.top, end, upper);
    gen_local_nac_curve(log, state, in, plan.ref, bounds.tail_3x3, std::min(bounds.gma, last_bound), end, lower);

    const remap_guides guides = {.ref_bin = ref_bin,
                                 .ref_level = plan.ref.y,
                                 .gained_top = gained_level(state, in, bounds.top),
                                 .global = global_curve_of(in),
                                 .upper_limit = upper.view(),
                                 .lower_limit = lower.view()};
    // Has to run before the dark bins are scaled: it returns the level that the block's own curve
    // had at the reference, which is the base of their gain.
    const int32_t own_ref_level = remap_above_reference(in.param, bounds, guides, axis, curve);
    if (in.param.local_dark_contrast != 0) {
        keep_dark_contrast(plan, own_ref_level, curve.first(ref_bin));
    } else {
        std::copy_n(plan.dark_part.begin(), ref_bin, curve.begin());
    }
    if (halo_balance_on(in.param)) halo_contrast_balance(log, state, in, plan, block_index, ref_bin, curve);
}

}  // namespace quelmar
