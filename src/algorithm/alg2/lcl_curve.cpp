/*
 * Turns the cumulative curve of each block into its tone curve. A global-only frame gives every
 * block the same resampled global curve. Otherwise the input curves are copied into the state, the
 * values shared by all blocks are worked out once as a frame_plan, and the blocks are then handled
 * one at a time: bounds, weighting against the identity and, where switched on, the remap, the
 * stretch of the high part and the blend with the global curve. The steps rewrite the curve in
 * place and read what earlier ones left in the state, so their order matters.
 */
#include "algorithm/alg2/lcl_curve.h"

#include <algorithm>
#include <optional>

#include "algorithm/alg2/lcl_remap.h"
#include "algorithm/common/tone_gain.h"
#include "utility/arrays.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

constexpr const char* stage_name = "get_local_tone_curve";

// The reference point of every block, linear and in the gamma domain.
struct block_reference {
    int32_t lnr;
    int32_t gma;
    bool held;  // taken over from an earlier frame
};

// The blend of every block with the global curve. It also stretches the x axis towards the global curve's.
struct global_blend {
    std::array<axis_position, max_bins> position;  // on bin_axis
    per_bin global_share;                          // Q10, with the rounding
};

// What is the same for every block of a frame.
struct frame_plan {
    block_reference ref;
    bound_limits limits;
    int32_t gct_gain;
    std::optional<remap_plan> remap;
    std::optional<global_blend> blend;
};

// Position `step` of `steps` even steps from 0 to `end`.
constexpr int32_t even_position(int32_t end, int32_t step, int32_t steps) {
    // Half of steps is added so that the division rounds to nearest: with end 1023 and 32 steps,
    // step 1 gives 1039 / 32 = 32. steps must not be 0.
    return (end * step + steps / 2) / steps;
}

int32_t linear_level(int32_t level, int32_t clipping_thd) {
    return to_int(gamma_decode(ratio_f(level, level_max)) * float(clipping_thd));
}

int32_t cal_se_max(const alg2_stage_in& in) {
    return white_point_of_gain(in.ltm_gain.ltm_gain_lnr, in.ltms.glb_clipping_thd);
}

void fill_with_global_curve(alg2_lcl_curve_state& state, const alg2_stage_in& in) {
    const int bins = in.ltms.curve_bin_num;
    const curve_view global = global_curve_of(in);
    curve_reader reader(global);
    per_bin curve;
    for (int i = 0; i < bins; ++i) curve[i] = reader.at(even_position(global.x.back(), i, bins - 1));
    for (const block b : blocks_of(in.ltms.grid())) {
        std::copy_n(curve.begin(), bins, state.lcl_mtr_cdf.block(b.index, bins).begin());
    }
}

void get_real_gct_info(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in) {
    const int32_t multiplier = in.param.real_ct_dr_multiplier;
    state.real_gct_target = cal_limit_end_level(in.ltms_ct.ltm_gctr, in.ltms.glb_clipping_thd, multiplier);
    LOG_WARNING(log, __func__,
                "real_gct_target:%d, real_ct_dr_multiplier:%d, rgct:%d, ltm_global_clipping_thd_real:%d\n",
                state.real_gct_target, multiplier, in.ltms.glb_clipping_thd, in.ltms_ct.ltm_gctr);
}

bound_limits ltms_processing(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in) {
    const int32_t threshold = in.ltms.glb_clipping_thd;
    state.lct_low_bnd = state.se_max;
    state.lcl_perc = {250, 500, 750, 1000};
    LOG_WARNING(log, __func__, "lct_low_bnd:%d, ltm_gain_lnr:%d, real_gct:%d\n", state.lct_low_bnd,
                in.ltm_gain.ltm_gain_lnr, threshold);

    bound_limits limits = get_bound_limits(in.param, state.se_max, in.ltms.hlc_gma, threshold);
    if (in.param.lepe != 0) {
        // app_hdr_ratio counts in thousandths: a ratio of 2000 halves the metered level.
        const float metered = float(uint32_t(in.pipe.ltm_mtr_gct)) * 1000 / float(in.ae.app_hdr_ratio);
        limits.metered_floor = int32_t(saturate_cast<uint32_t>(gamma_encode_f(metered / float(threshold)) * level_max));
    }
    return limits;
}

// The global curve's reference point, by way of the linear domain.
block_reference find_reference_point(const alg2_lcl_curve_state& state, const alg2_stage_in& in) {
    const bool cae_on = in.pipe.ctrl_enable >= 1;
    // Takes the gamma value that cal_ref_pt last stored for block 0. The linear value is not
    // carried along; the 0 is a placeholder that must not reach ref_pt_lnr.
    if (cae_on && in.param.lcl_bezier_refine == 0) return {0, state.ref_pt_gma[0], true};
    const int32_t threshold = in.ltms.glb_clipping_thd;
    const int32_t linear = linear_level(cae_on ? in.glb_curve.ref_point_rgct : 0, threshold);
    // Encoding the rounded linear level, instead of keeping ref_point_rgct, makes both members
    // describe the same point. If the result is 0, prepare_frame leaves the remap out.
    return {linear, gamma_level(ratio_f(linear, threshold)), false};
}

global_blend plan_global_blend(const alg2_stage_in& in) {
    const axis_view axis = bin_axis_of(in.ltms);
    const curve_view global = tuned_global_curve(in.glb_curve.glb_curve_x, in.glb_curve.glb_curve_y, in.param);
    const int32_t gbr = in.param.gbr;
    // As gbr goes from 0 to 1024, the end moves from that of the bins to that of the global curve.
    // Ends of 1000 and 2000 with gbr 256 give (768000 + 512000 + 512) >> 10 = 1250.
    const int32_t end = (axis.back() * (q10_one - gbr) + global.x.back() * gbr + q10_one / 2) >> 10;
    const int steps = in.ltms.curve_bin_num - 1;

    global_blend blend{};
    curve_reader reader(global);
    // The last point gets no entry, since blend_with_global leaves the last value alone.
    for (int i = 0; i < steps; ++i) {
        const int32_t x = even_position(end, i, steps);
        blend.position[i] = locate(axis, x);
        blend.global_share[i] = reader.at(x) * gbr + q10_one / 2;
    }
    return blend;
}

frame_plan prepare_frame(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in) {
    const alg2_in_param& param = in.param;
    LOG_WARNING(log, stage_name, "se_max:%d\n", state.se_max);
    // The limit curves read real_gct_target from the state and the halo blend reads wt_y_hb, so
    // both are set before the first block. The Bernstein tables follow the number of bins and are
    // filled anew.
    get_real_gct_info(log, state, in);
    if (halo_balance_on(param)) get_wt_y_hb(log, state, in);
    fill_bernstein_tables(state.bern, in.ltms.curve_bin_num);

    frame_plan plan = {.ref = find_reference_point(state, in),
                       .limits = ltms_processing(log, state, in),
                       .gct_gain = lookup({param.gct_gain_lut_x, param.gct_gain_lut_y}, in.ltms.glb_clipping_thd),
                       .remap = {},
                       .blend = {}};
    // With a reference point of 0, the line from the origin would have no slope and there would be
    // no dark part below it, so the remap is skipped.
    if (param.lcl_glb_ref_en != 0 && plan.ref.gma != 0) plan.remap = plan_remap(state, in, plan.ref.gma);
    // A single bin would make the step count 0, and even_position divides by it.
    if (param.gbr != 0 && in.ltms.curve_bin_num > 1) plan.blend = plan_global_blend(in);
    return plan;
}

void cal_ref_pt(const log_context& log, alg2_lcl_curve_state& state, const block_reference& ref, int index) {
    constexpr int full_speed = 100;
    state.ref_pt[index] = ref.gma;
    // A held point was itself read from ref_pt_gma and has no real linear value, so both stored
    // arrays stay as they are for later frames.
    if (ref.held) return;
    state.ref_pt_lnr[index] = ref.lnr;
    state.ref_pt_gma[index] = ref.gma;
    LOG_ITEM(log, __func__, "ref_pt_tpf: ltm_speed %d, ref_pt_lnr: %d\n", full_speed, ref.lnr);
    LOG_ITEM(log, __func__, "ref_pt_tpf: ltm_speed %d, ref_pt_lnr: %d, ref_pt:%d\n", full_speed, ref.lnr, ref.gma);
}

top_candidates get_top_candidates(const alg2_in_param& param, int32_t clip_3x3) {
    // The zeros are tested first, so they win over blk_top_fix_en. The ratio in the last case is
    // Q10: a clip level of 800 with a ratio of 512 gives the candidates 800 and 400.
    if (param.blk_top_ratio == 0 || param.blk_top_zero == 0) return {level_max, level_max};
    if (param.blk_top_fix_en != 0) return {0, 0};
    return {clip_3x3, (clip_3x3 * param.blk_top_ratio) >> 10};
}

block_bounds update_bounds(alg2_lcl_curve_state& state, const alg2_stage_in& in, const frame_plan& plan, int index) {
    const top_candidates candidates = get_top_candidates(in.param, in.ltms.lct_3x3_gma[index]);
    const block_bounds bounds = cal_block_bounds(levels_of(in.ltms, index), candidates, plan.ref.gma, plan.limits);
    state.blk_tail_bnd[index] = bounds.tail;
    state.blk_3x3_tail_bnd[index] = bounds.tail_3x3;
    state.blk_gma_bnd[index] = bounds.gma;
    state.blk_3x3_mean_bnd[index] = bounds.mean_3x3;
    state.blk_top_lvl[index] = bounds.top;
    state.blk_cur_vals = bounds;
    state.blk_cur_curve.fill(index * in.ltms.curve_bin_num);
    // cal_block_weight reads this share even when rc is 0, and then works with the value left from
    // before.
    if (in.param.rc != 0) state.blk_dark_ratio = cal_clip_share(in.ltms, index, bounds.clip);
    return bounds;
}

// Q10: how much of its own cumulative curve a block keeps; the rest is the identity.
int32_t cal_block_weight(const alg2_lcl_curve_state& state, const alg2_stage_in& in, const block_bounds& bounds) {
    const alg2_in_param& param = in.param;
    const curve_view cae_inverse = {in.cae_curve.cae_curve0_y, in.cae_curve.cae_curve0_x};
    const int32_t level = param.blk_gain_by_cae_en != 0
                              ? lookup(cae_inverse, std::min(bounds.mean_3x3, level_max))
                              : std::max(linear_level(bounds.gma, in.ltms.glb_clipping_thd), level_max);
    const int32_t level_gain = lookup({param.blk_gain_lut_x, param.blk_gain_lut_y}, level);
    const int32_t share_gain = lookup_two_knots(param.clip_share_lut, state.blk_dark_ratio);
    // Each product is brought back to Q10 before the next: a level gain of 512 and a frame gain of
    // 2048 make 1024, and a share gain of 768 then gives 768, so the block keeps three quarters of
    // its own curve.
    return share_gain * (level_gain * state.blk_gct_gain / q10_one) / q10_one;
}

void blend_with_global(const global_blend& blend, int32_t gbr, std::span<int32_t> curve) {
    const size_t count = curve.size() - 1;  // the last point stays
    per_bin local;
    // All points are read before the first is written. The stretched positions fall between other
    // bins, so a single loop in place could feed blended values into later reads.
    for (size_t i = 0; i < count; ++i) local[i] = read_at(curve, blend.position[i]);
    for (size_t i = 0; i < count; ++i) curve[i] = (local[i] * (q10_one - gbr) + blend.global_share[i]) >> 10;
}

void keep_debug_values(alg2_lcl_curve_state& state, const alg2_stage_in& in, block b, const block_bounds& bounds) {
    // The stride stays 16 whatever the width of the grid, so row 2, column 3 is entry 35. Columns
    // must stay below 16, or rows would overlap.
    const int entry = 16 * b.row + b.col;
    blk_log_tables& tables = state.blk_log_tbl;
    tables.dark_clip[entry] = in.param.rc != 0 ? bounds.clip : 0;
    tables.zero[entry] = 0;
    tables.ref_pt[entry] = bounds.ref_pt;
    tables.gma_bnd[entry] = bounds.gma;
    tables.clip_lvl[entry] = bounds.clip;
    tables.top_lvl[entry] = bounds.top;

    store_block(state.lcl_mtr_cdf.block(b.index, in.ltms.curve_bin_num), state.dbg_curve_weighted, b.index);
    store_block(global_curve_of(in).x, state.dbg_glb_curve_x, b.index);
}

void build_block_curve(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in,
                       const frame_plan& plan, block b) {
    const axis_view axis = bin_axis_of(in.ltms);
    const std::span<int32_t> curve = state.lcl_mtr_cdf.block(b.index, in.ltms.curve_bin_num);

    cal_ref_pt(log, state, plan.ref, b.index);
    const block_bounds bounds = update_bounds(state, in, plan, b.index);

    state.blk_gct_gain = plan.gct_gain;
    const int32_t weight = cal_block_weight(state, in, bounds);
    // The axis itself serves as the identity: with a weight of 768, a value of 600 at axis
    // position 200 becomes (600 * 768 + 200 * 256) / 1024 = 500.
    blend_array_q10(curve, axis, weight, q10_one - weight);
    if (log.debug.dumps_on()) keep_debug_values(state, in, b, bounds);

    if (plan.remap) lcl_glb_ref(log, state, in, *plan.remap, b.index, bounds);
    if (in.param.rc == 1) {
        // After a remap the output at the reference point is known from the plan; without one it
        // is read from the block's weighted curve.
        const int32_t ref_level = plan.remap ? plan.remap->ref.y : lookup({axis, curve}, bounds.ref_pt);
        const int32_t clip_target = get_clip_target(in.param, bounds, global_curve_of(in), state.se_max);
        stretch_high_part(bounds, ref_level, clip_target, axis, curve);
    }
    if (log.debug.dumps_on()) store_block(curve, state.dbg_curve_final, b.index);

    if (plan.blend) blend_with_global(*plan.blend, in.param.gbr, curve);
}

// Each line has 34 values, however many a curve has.
void trace_curves(const log_context& log, const packed_blocks& curves, const alg2_in_ltms& ltms) {
    for (const block b : blocks_last_to_first(ltms.grid())) {
        const auto values = std::span(curves.values).subspan(b.index * ltms.curve_bin_num, curve_nodes + 1);
        LOG_INPUT(log, stage_name, "[%d][%d] after dn->lcl_mtr_cdf%s\n", b.row, b.col, joined(values, " %d").c_str());
    }
}

void get_local_tone_curve(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in,
                          alg2_lcl_curve_result& result, const case_info& frame) {
    state.se_max = cal_se_max(in);
    if (frame.is_glb_only != 0) {
        fill_with_global_curve(state, in);
    } else {
        // The steps work in place, so they get a copy and the input stays unchanged. Blocks
        // outside blocks_with_curves keep this copy as it is.
        state.lcl_mtr_cdf = in.ltms.lct_cdf;
        const frame_plan plan = prepare_frame(log, state, in);
        for (const block b : blocks_last_to_first(blocks_with_curves(in.ltms))) {
            build_block_curve(log, state, in, plan, b);
        }
    }

    result.lcl_mtr_cdf = state.lcl_mtr_cdf;
    // A global-only frame updates neither these bounds nor ref_pt, so the result repeats earlier
    // values, or the white that quelmar_init_local_tone_curve put into blk_gma_bnd.
    result.blk_gma_bnd = state.blk_gma_bnd;
    result.ref_pt = state.ref_pt;
    result.se_max = state.se_max;
    if (log.debug.log_input != 0) trace_curves(log, state.lcl_mtr_cdf, in.ltms);
}

}  // namespace

void quelmar_init_local_tone_curve(alg2_lcl_curve_state& state) {
    std::fill_n(state.blk_gma_bnd.begin(), max_blocks, level_max);
}

void quelmar_calc_local_tone_curve(const log_context& log, alg2_lcl_curve_state& state, const alg2_stage_in& in,
                                   alg2_lcl_curve_result& result, const case_info& frame) {
    get_local_tone_curve(log, state, in, result, frame);
}

}  // namespace quelmar
