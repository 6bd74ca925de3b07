/*
 * Turns each block's cumulative curve into its tone curve, in place. prepare_frame first settles
 * what the blocks share: the mode, the bounds' limits, the Bernstein tables and the base of the
 * limit curves. build_block_curve then finds the block's reference point and bounds, blends the
 * curve with the identity, remaps it between the limit curves, may stretch its high part, and
 * finally mixes in or substitutes a frame-wide curve. Blocks run from last to first because block
 * 0's limits take the place of the base that the others still need.
 */
#include "algorithm/alg2_full/local_tone.h"

#include <algorithm>
#include <optional>

#include "algorithm/alg2_full/local_limits.h"
#include "algorithm/alg2_full/local_reference.h"
#include "utility/arrays.h"

namespace quelmar {
namespace {

constexpr const char* stage_name = "quelmar_alg2_get_vhdr_local_tone_info";

// What is the same for every block of a frame.
struct frame_plan {
    bezier_mode mode;
    bound_limits limits;
    // Sampled at the blocks' bins, so that it can be blended with a block's curve entry by entry.
    per_bin central_on_axis;
    std::optional<per_bin> forced_curve;  // replaces every block's
};

bool global_only_debug(const log_context& log) {
    return log.debug.glb_enable == 1;
}

// Mode 1 is a line that reaches white at linear 4095; mode 2 is the identity.
per_bin manual_curve(const alg2_full_inputs& in) {
    const int32_t threshold = in.ltms.glb_clipping_thd;
    // Mode 1 gives the outputs 0, 4095, 4095, so the curve stays flat from the knee to the
    // threshold. Mode 2 gives 0, 0, 4095 and leaves a single rising segment.
    const int32_t knee = in.param.manual_curve_mode == 1 ? level_max : 0;
    const words<3> x = {0, gamma_encode_by_lut(knee, threshold), gamma_encode_by_lut(threshold, threshold)};
    const words<3> y = {0, knee, level_max};
    per_bin curve{};
    lookup_all({x, y}, bin_axis_of(in.ltms), curve);
    return curve;
}

void prepare_fixed_reference(const log_context& log, alg2_full_data& data, int32_t top) {
    full_local_tone& local = data.local;
    // Block 0's held values stand for the whole frame, so the smoothing runs once and not per
    // block.
    const int32_t ref_pt = cal_ref_pt(log, data, 0);
    const size_t central_bin = find_central_bin(log, stage_name, data, ref_pt);
    const int32_t ref_level = get_ref_level(log, data, 0, ref_pt, central_bin, top);
    draw_fixed_reference_base(log, data, {ref_pt, ref_level}, top);

    const int32_t ref_pt_lnr = local.blk_ref_pt_lnr[0];
    // lcl_glb_ref reads each block's target in this mode. The copies also give every block the
    // shared values to start its smoothing from, should a later frame use a mode with separate
    // references.
    for (const block b : blocks_of(data.in.ltms.grid())) {
        local.blk_ref_pt_lnr[b.index] = ref_pt_lnr;
        local.blk_ref_pt_gma[b.index] = ref_pt;
        local.blk_ref_target[b.index] = ref_level;
    }
}

frame_plan prepare_frame(const log_context& log, alg2_full_data& data) {
    const alg2_in_param& param = data.in.param;
    if (data.tone.gain_gma > 1 && param.lcl_bezier_refine == 0) {
        LOG_WARNING(log, stage_name, " Param lcl_bezier_refine = 0, cae_gain_lnr = %d \n", data.tone.gain_lnr);
    }
    data.local.lct_pct_marks = {250, 500, 750, 1000};
    // This replaces the top in the state, where gained_level and later steps read it, so it has to
    // precede the drawing below. new_lct_clip_en changes only the local `top`.
    if (param.lct_low_bnd_en != 0) data.tone.lct_top_gma = data.gains.new_lct_low_bnd;
    const int32_t top = param.new_lct_clip_en != 0 ? data.gains.new_lct_low_bnd : data.tone.lct_top_gma;
    // The base curves below are drawn with these tables, so they must be filled first.
    fill_bernstein_tables(data.local.bern, data.in.ltms.curve_bin_num);

    frame_plan plan{};
    plan.mode = bezier_mode_of(data.in);
    if (plan.mode == bezier_mode::fixed_reference) prepare_fixed_reference(log, data, top);
    if (plan.mode == bezier_mode::free_reference) draw_free_reference_base(data, top);

    plan.limits = get_bound_limits(param, top, data.ltms_info.hlc_gma, data.ltms_info.ltm_clipping_thd);
    lookup_all(central_curve_of(data), bin_axis_of(data.in.ltms), plan.central_on_axis);
    if (global_only_debug(log)) plan.forced_curve = data.global.central_curve_y;
    // Assigned after the debug curve, so a manual curve wins when both are asked for.
    if (param.manual_curve_mode == 1 || param.manual_curve_mode == 2) plan.forced_curve = manual_curve(data.in);
    return plan;
}

top_candidates get_top_candidates(const alg2_in_param& param, int32_t clip_3x3) {
    // The fixed settings ignore the measured clip and give 0 or 4095 for both candidates.
    // Otherwise the second is a Q10 share of the first: a clip of 3000 with a ratio of 512 gives
    // 3000 and 1500.
    if (param.blk_top_fix_en != 0 && param.blk_top_zero != 0) return {0, 0};
    if (param.blk_top_fix_en != 0 || param.blk_top_ratio == 0) return {level_max, level_max};
    return {clip_3x3, (clip_3x3 * param.blk_top_ratio) >> 10};
}

block_bounds update_bounds(alg2_full_inputs& in, const frame_plan& plan, int index, int32_t ref_pt) {
    alg2_in_ltms& ltms = in.ltms;
    const top_candidates candidates = get_top_candidates(in.param, ltms.lct_3x3_gma[index]);
    // Takes the measured levels before the lines below overwrite them. A second call for the same
    // block would start from levels that are already bounded.
    const block_bounds bounds = cal_block_bounds(levels_of(ltms, index), candidates, ref_pt, plan.limits);
    ltms.lct_tail_mean[index] = bounds.tail;
    ltms.lct_3x3_tail_mean[index] = bounds.tail_3x3;
    ltms.lct_gma[index] = bounds.gma;
    ltms.lct_3x3_gma[index] = bounds.top;
    ltms.lct_3x3_mean[index] = bounds.mean_3x3;
    return bounds;
}

// Q10: how much of its own cumulative curve a block keeps; the rest is the identity.
int32_t cal_block_weight(const alg2_full_data& data, int index, int32_t local_clip, int32_t clip_share) {
    const alg2_in_param& param = data.in.param;
    // The floor means that the gain table is never read below a linear level of 4095.
    const int32_t level = std::max(linear_level(data, local_clip), level_max);
    const int32_t level_gain = lookup({param.blk_gain_lut_x, param.blk_gain_lut_y}, level);
    const int32_t face_gain = lookup_two_knots(param.face_gain_lut, data.local.hints.face_wt_map[index]);
    const int32_t share_gain = lookup_two_knots(param.clip_share_lut, clip_share);
    // Each factor has 1024 as one, and dividing after each product keeps the result in Q10. Gains
    // of 1024, 512, 1024 and 768 give 512, 512 and then 384, so the block keeps 37.5 percent of
    // its curve.
    return ((level_gain * face_gain) >> 10) * data.global.gct_lut_gain / q10_one * share_gain / q10_one;
}

// Returns the output at the reference point.
int32_t lcl_glb_ref(const log_context& log, alg2_full_data& data, const frame_plan& plan, int index,
                    const block_bounds& bounds) {
    const int bins = data.in.ltms.curve_bin_num;
    const axis_view axis = bin_axis_of(data.in.ltms);
    const std::span<int32_t> curve = data.tone.lcl_blk_curves.block(index, bins);
    const size_t ref_bin = find_ref_bin(log, axis, bounds.ref_pt);
    const size_t central_bin = find_central_bin(log, __func__, data, bounds.ref_pt);

    // With a fixed reference the level was worked out in prepare_fixed_reference. Calling
    // get_ref_level again could smooth the held target a second time.
    const int32_t ref_level = plan.mode == bezier_mode::fixed_reference
                                  ? data.local.blk_ref_target[index]
                                  : get_ref_level(log, data, index, bounds.ref_pt, central_bin, data.tone.lct_top_gma);
    const point ref = {bounds.ref_pt, ref_level};
    // Has to come before the guides, which hand these limits to the remap.
    draw_block_limits(log, data, index, bounds, ref);

    const remap_guides guides = {.ref_bin = ref_bin,
                                 .ref_level = ref_level,
                                 .gained_top = gained_level(data.tone, bounds.top),
                                 .global = central_curve_of(data),
                                 .upper_limit = data.local.rp_h.block(index, bins).view(),
                                 .lower_limit = data.local.rp_l.block(index, bins).view()};
    remap_above_reference(data.in.param, bounds, guides, axis, curve);
    // Entries before ref_bin become the straight line from the origin to the reference, whatever
    // they held until now.
    draw_origin_line(ref, axis, curve.first(ref_bin));
    return ref_level;
}

void build_block_curve(const log_context& log, alg2_full_data& data, const frame_plan& plan, int index) {
    const alg2_in_param& param = data.in.param;
    const alg2_in_ltms& ltms = data.in.ltms;
    full_local_tone& local = data.local;
    const axis_view axis = bin_axis_of(ltms);
    const std::span<int32_t> curve = data.tone.lcl_blk_curves.block(index, ltms.curve_bin_num);
    const auto keep_for_dump = [&](packed_blocks& table) {
        if (log.debug.dumps_on()) store_block(curve, table, index);
    };

    const bool shared_ref = plan.mode == bezier_mode::fixed_reference;
    // The shared point was already moved for this frame, and another cal_ref_pt would move it
    // again.
    const int32_t ref_pt = shared_ref ? local.blk_ref_pt_gma[0] : cal_ref_pt(log, data, index);
    local.blk_ref_pt[index] = local.last_ref_pt = ref_pt;

    // Saved now because update_bounds replaces lct_gma by its bound, while the block's weight
    // depends on the level as measured.
    const int32_t measured_clip = ltms.lct_gma[index];
    const block_bounds bounds = update_bounds(data.in, plan, index, ref_pt);
    const int32_t clip_share = param.rc != 0 ? cal_clip_share(ltms, index, bounds.clip) : 0;
    store_block(ltms.lct_3x3_cdf.block(index, ltms.curve_bin_num), local.ltms_blk_tbl_65_b_copy, index);
    if (log.debug.dumps_on()) {
        local.debug.bounds[index] = bounds;
        local.debug.clip_share[index] = clip_share;
    }

    const int32_t weight = cal_block_weight(data, index, measured_clip, clip_share);
    // The axis serves as the identity curve. With a weight of 384, an entry of 3000 at position
    // 2000 becomes (3000 * 384 + 2000 * 640) / 1024 = 2375.
    blend_array_q10(curve, axis, weight, q10_one - weight);
    keep_for_dump(local.debug.curve_weighted);

    const bool remap = ref_pt != 0 && param.lcl_glb_ref_en != 0;
    // Without the remap no limits are drawn for the block, and the reference level is read off the
    // blended curve so that the stretch still has its starting level.
    const int32_t ref_level = remap ? lcl_glb_ref(log, data, plan, index, bounds) : lookup({axis, curve}, ref_pt);
    keep_for_dump(local.debug.curve_remapped);

    if (param.rc == 1) {
        const int32_t clip_target = get_clip_target(param, bounds, central_curve_of(data), data.tone.lct_top_gma);
        stretch_high_part(bounds, ref_level, clip_target, axis, curve);
    }
    keep_for_dump(local.debug.curve_stretched);

    // gbr is the central curve's Q10 share: 256 leaves the block 768 parts of 1024.
    if (param.gbr != 0) blend_array_q10(curve, plan.central_on_axis, q10_one - param.gbr, param.gbr);
    // Comes last so that nothing alters the forced curve. The steps above still run, and keep the
    // bounds and the smoothed references up to date.
    if (plan.forced_curve) std::copy_n(plan.forced_curve->begin(), curve.size(), curve.begin());
    keep_for_dump(local.debug.curve_final);
}

void keep_debug_curves(alg2_full_data& data) {
    full_local_debug& debug = data.local.debug;
    debug.rp_h = data.local.rp_h;
    debug.rp_l = data.local.rp_l;
    debug.central_curve_x = data.global.central_curve_x;
    debug.central_curve_y = data.global.central_curve_y;
}

}  // namespace

void quelmar_alg2_get_vhdr_local_tone_info(const log_context& log, alg2_full_data& data, const case_info& frame) {
    // Leaves the curves, the block levels and the held references as they were.
    if (is_custom_curve_only(frame)) return;

    const frame_plan plan = prepare_frame(log, data);
    for (const block b : blocks_last_to_first(blocks_with_curves(data.in.ltms))) {
        build_block_curve(log, data, plan, b.index);
    }
    // Waits for the end of the loop, since until block 0 has been remapped its place can still
    // hold the shared base.
    if (log.debug.dumps_on()) keep_debug_curves(data);

    // The blocks now hold the central curve, so its threshold and its reference point become the frame's.
    int32_t& threshold = data.in.ltms.glb_clipping_thd;
    // For levels that are not negative this only raises the threshold: 8000 becomes a central_gct
    // of 9000, but 9000 is not lowered to 8000. It follows the loop because the conversions
    // between linear and gamma there rely on the old threshold.
    if (global_only_debug(log) && uint32_t(threshold) <= uint32_t(data.tone.central_gct)) {
        data.global.central_ref_x = data.tone.g1;
        threshold = data.tone.central_gct;
    }
}

}  // namespace quelmar
