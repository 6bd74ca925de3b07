/*
 * Turns auto exposure's tone record into alg2's anchors, curve limits and mid-tone gains. A curve
 * record has its anchors picked from points on the curve, an anchor record carries them directly,
 * and other control values set the scene ratio without touching the anchors. The input check just
 * reports, so its verdict does not stop the calculation. The mid anchor is finally kept for, or
 * compared with, another frame through the item's state, so the master's frame has to come before
 * the slave's.
 */
#include "preproc/pipe.h"

#include <algorithm>

#include "preproc/exposure.h"
#include "utility/curves.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

constexpr const char* action = "quelmar_if3_pipe_action_normal";

constexpr uint32_t unit_x_divisor = 4096;
constexpr size_t traced_points = 21;

// Values of ep_ext_mode: what the end-point table is read at.
constexpr int32_t end_point_by_hdr_ratio = 1;
constexpr int32_t end_point_by_curve_end = 2;

curve_view curve_of(const quelmar_pipe_info& info) {
    // Holding the count to at least 1 means front() and back() exist even when the record says 0
    // points. The view refers to the arrays in info, which must outlive it.
    const size_t points = std::clamp<int32_t>(info.tone_curve_point_num, 1, QUELMAR_AE_CURVE_POINTS);
    return curve_view{info.x, info.y}.first(points);
}

// Unlike the AE item's, this ratio is not raised to 1000.
int32_t applied_hdr_ratio(const quelmar_in_ae& ae) {
    // Without a table the ratio is 1000 permille, that is 1.0.
    if (ae.app_calc_table == nullptr) return hdr_ratio_min;
    return load<int32_t>(ae.app_calc_table, offsetof(quelmar_calc_table, hdr_ratio));
}

// value x factor / divisor, truncated.
int32_t scaled(int32_t value, int32_t factor, int32_t divisor) {
    // The product is taken in 64 bits, so the factor cannot overflow it. A divisor of 0 gives 0,
    // which covers a mid anchor at level 0.
    return int32_t(div_or_zero(int64_t{value} * factor, divisor));
}

// The same rounded, and unsigned.
int32_t scaled_round(uint32_t value, uint32_t factor, uint32_t divisor) {
    // Rounding turns 2 * 1000 / 1200 into 2, where scaled would give 1. Arguments are unsigned, so
    // callers must not pass a negative difference.
    return int32_t(div_round_or_zero(uint64_t{value} * factor, divisor));
}

int32_t level_of_permille(int32_t permille) {
    // 1000 permille is level_max, and 2000 is twice that. permille_of_level goes the other way but
    // truncates, so a round trip can lose a little.
    return times_permille(level_max, permille);
}

int32_t permille_of_level(int32_t level) {
    return scaled(level, 1000, level_max);
}

bool anchors_are_valid(std::span<const int32_t, 3> anchors) {
    // Once the order and the first value are checked, the last value bounds the other two; a last
    // value of 0 means that all three are zero. Equal neighbours pass, so {0, 0, 1} is valid and
    // {0, 0, 0} is not.
    return std::ranges::is_sorted(anchors) && anchors.front() >= 0 && anchors.back() != 0 &&
           anchors.back() <= level_max;
}

bool tones_are_valid(const quelmar_pipe_info& info) {
    if (info.ctrl_enable == QUELMAR_CAE_ANCHORS) {
        return anchors_are_valid(info.tone) && anchors_are_valid(info.th) && anchors_are_valid(info.nor_tone) &&
               anchors_are_valid(info.nor_th);
    }
    // Other control values use neither anchors nor curve, so there is nothing to reject.
    if (info.ctrl_enable != QUELMAR_CAE_CURVE) return true;
    const curve_view curve = curve_of(info);
    // x has no upper limit, unlike y: a curve may end above level_max, and read_curve turns its
    // last x into a permille ratio.
    return std::ranges::is_sorted(curve.x) && std::ranges::is_sorted(curve.y) && curve.x.back() != 0 &&
           curve.y.back() != 0 && curve.y.back() <= level_max;
}

joined_text first_points(const int32_t* coordinates) {
    // Prints a fixed 21 entries whatever the curve's point count, so entries beyond the curve's
    // end can show up in the log.
    return joined(std::span(coordinates, traced_points), "%d", ",");
}

void check_input(const log_context& log, const quelmar_in_ae_pipe& item) {
    // The check produces nothing but log lines, so its work is skipped when dispatch logging is
    // off.
    if (log.debug.log_dispatch == 0) return;
    constexpr check_point pre = {"quelmar_if3_pipe", "quelmar_if3_pipe_AutoDispatch_pre"};
    const bool present = item.pipe_info != nullptr && item.pipe_info_size != 0;
    LOG_VERDICT(log, pre, present, "ltm mgr / AE algo", "check !=null !=0 pipe_info %p pipe_info_size %d\n",
                item.pipe_info, item.pipe_info_size);
    // The record is loaded below, so a null pointer has to end the check here.
    if (!present) return;

    const auto info = load<quelmar_pipe_info>(item.pipe_info);
    const bool valid = tones_are_valid(info);
    // Taken from the limited curve and not from tone_curve_point_num, so it is a valid index even
    // when the record's count is not.
    const int last = int(curve_of(info).size()) - 1;
    const auto triple = [](std::span<const int32_t> anchors) { return joined(anchors, "%d", ","); };
    LOG_VERDICT(log, pre, valid, "AE algo",
                "anchor value check in [0, 4095] (curve mode x in [0, inf)]) and incremental, not all zeroes, "
                "ctrl_enable %d tone(%s) th(%s) nor_tone(%s) nor_th(%s)\n",
                info.ctrl_enable, triple(info.tone).c_str(), triple(info.th).c_str(), triple(info.nor_tone).c_str(),
                triple(info.nor_th).c_str());
    LOG_VERDICT(log, pre, valid, "AE algo", "tone_curve_point_num %d x[0:21]: (%s) x[%d] %d\n",
                info.tone_curve_point_num, first_points(info.x).c_str(), last, info.x[last]);
    LOG_VERDICT(log, pre, valid, "AE algo", "tone_curve_point_num %d y[0:21]: (%s) y[%d] %d\n",
                info.tone_curve_point_num, first_points(info.y).c_str(), last, info.y[last]);
}

tone_anchors anchors_on_curve(const quelmar_pipe_info& info) {
    const curve_view curve = curve_of(info);
    // A mid index of 0 means that the record names no anchor points, and they are worked out from
    // the curve's shape instead.
    if (info.anchor_idx[QUELMAR_MID] == 0) return get_curve_tone_anchors(curve);
    tone_anchors anchors{};
    for (size_t k = 0; k < anchors.x.size(); ++k) {
        // An index past the end takes the last point: with 10 points, index 12 becomes 9.
        const point anchor = curve[std::clamp(info.anchor_idx[k], 0, int32_t(curve.size()) - 1)];
        anchors.x[k] = anchor.x;
        anchors.y[k] = anchor.y;
    }
    return anchors;
}

// Moves curve_x_end as the tuning asks.
void adjust_end_point(const log_context& log, const alg2_in_param& param, int32_t hdr_ratio, alg2_in_pipe& out) {
    if (param.ep_clip_en != 0) {
        // The end may not lie above the level of the HDR ratio: at a ratio of 1000, an end of 8190
        // is cut to 4095.
        const int32_t clipped = std::min(out.curve_x_end, level_of_permille(hdr_ratio));
        LOG_INPUT(log, action, "epclip %d %d", out.curve_x_end, clipped);
        out.curve_x_end = clipped;
    }
    const int32_t before = out.curve_x_end;
    const curve_view end_points = {param.ep_ext_x, param.ep_ext_y};
    // Either extension replaces the end, clipped or not. Mode 2 looks up curve_x_end_permille,
    // which read_curve took before any clipping, so the clip does not influence the result.
    if (param.ep_ext_mode == end_point_by_curve_end) {
        out.curve_x_end = level_of_permille(lookup(end_points, out.curve_x_end_permille));
        LOG_INPUT(log, action, "epext 2 %d %d rt %d", before, out.curve_x_end, out.curve_x_end_permille);
    } else if (param.ep_ext_mode == end_point_by_hdr_ratio) {
        out.curve_x_end = level_of_permille(lookup(end_points, hdr_ratio));
        LOG_INPUT(log, action, "epext 1 %d %d", before, out.curve_x_end);
    }
}

// The anchors' levels on a curve that is stretched to start at 0.
anchor_triple stretched_anchors(const log_context& log, const alg2_in_pipe& pipe) {
    anchor_triple levels = pipe.cae_anchor_x;
    const int32_t start = pipe.curve_x_start;
    if (start == 0) return levels;
    // Maps start to 0 and keeps the end in place: with start 100 and end 1100, x 600 becomes 500 *
    // 1100 / 1000 = 550. Levels below start are set to 0 first, because their difference would
    // wrap when passed as unsigned.
    for (int32_t& x : levels) x = x < start ? 0 : scaled_round(x - start, pipe.curve_x_end, pipe.curve_x_end - start);
    LOG_INPUT(log, action, "cae curve mode: ori: %s, new cae anchor: %s", joined(pipe.cae_anchor_x, "%d", ",").c_str(),
              joined(levels, "%d", ",").c_str());
    return levels;
}

void read_curve(const log_context& log, const quelmar_pipe_info& info, const alg2_in_param& param, int32_t hdr_ratio,
                alg2_in_pipe& out) {
    const curve_view curve = curve_of(info);
    out.curve_y_max = level_max;
    out.pipe_info_w9 = info.w9;
    out.curve_x_start = curve.x.front();
    // ltm_mtr_gct keeps the curve's own last x, whereas curve_x_end may still be moved by
    // adjust_end_point.
    out.curve_x_end = out.ltm_mtr_gct = curve.x.back();
    out.curve_x_end_permille = permille_of_level(out.curve_x_end);
    LOG_INPUT(log, action, "cae ctrl %d curve mode!", info.ctrl_enable);

    const tone_anchors anchors = anchors_on_curve(info);
    const point mid = {anchors.x[QUELMAR_MID], anchors.y[QUELMAR_MID]};
    out.cae_anchor_x = anchors.x;
    out.cae_anchor_y = anchors.y;
    // The gain at the mid anchor in Q10: x 512 and y 1024 give 2048.
    out.mt_gain = scaled(mid.y, q10_one, mid.x);
    // The same gain times the HDR ratio, multiplied out in 64 bits before dividing to keep
    // precision. At a ratio of 2000 the example above gives 4096.
    out.mt_gain_hdr =
        int32_t(div_or_zero(uint64_t{uint32_t(mid.y)} * q10_one * uint32_t(hdr_ratio), uint32_t(mid.x)) / 1000);

    adjust_end_point(log, param, hdr_ratio, out);
    // This and the stretched anchors use the adjusted end, so both must come after
    // adjust_end_point.
    out.scene_hdr_ratio = permille_of_level(out.curve_x_end);
    out.anchor_tone_lnr = stretched_anchors(log, out);
    // Dividing by the HDR ratio brings the levels back to the unextended scale: 2000 at a ratio of
    // 2000 becomes 1000.
    for (int32_t& tone : out.anchor_tone_lnr) tone = scaled_round(tone, 1000, hdr_ratio);
    // A curve has no separate normal anchors, so both sets receive the same values.
    out.nor_anchor_tone_lnr = out.anchor_tone_lnr;
    out.nor_anchor_thd_lnr = out.anchor_thd_lnr = anchors.y;
    LOG_INPUT(log, action, "cae curve mode: x[%zu]: %s", curve.size(), first_points(info.x).c_str());
    LOG_INPUT(log, action, "cae curve mode: y[%zu]: %s", curve.size(), first_points(info.y).c_str());
}

void read_anchors(const quelmar_pipe_info& info, int32_t hdr_ratio, alg2_in_pipe& out) {
    out.anchor_thd_lnr = std::to_array(info.th);
    out.anchor_tone_lnr = std::to_array(info.tone);
    out.nor_anchor_thd_lnr = std::to_array(info.nor_th);
    out.nor_anchor_tone_lnr = std::to_array(info.nor_tone);
    out.am = info.am;
    out.pipe_info_w9 = info.w9;
    // Here the anchors already include the HDR ratio, so the plain gain is found by dividing, the
    // reverse of read_curve. Tone 500 and threshold 1000 give 2048, and at a ratio of 2000 mt_gain
    // is 1024.
    out.mt_gain_hdr = scaled(info.th[QUELMAR_MID], q10_one, info.tone[QUELMAR_MID]);
    out.mt_gain = scaled(out.mt_gain_hdr, 1000, hdr_ratio);
    out.curve_x_end_permille = hdr_ratio;
    out.curve_x_start = 0;
    out.curve_x_end = level_max;
}

int32_t mid_tone_gain(int32_t tone, int32_t thd) {
    // A tone below 1 cannot be divided by, so the gain is then 1.0.
    return tone < 1 ? q10_one : scaled_round(thd, q10_one, tone);
}

// A master's frame leaves its mid anchor; the slave's frame that follows compares its own with it.
void relate_to_master(const log_context& log, pipe_item_state& state, int32_t sync_mode, alg2_in_pipe& out) {
    // Read after the tone record has been applied. When control is off, these are the anchors the
    // record already held.
    const int32_t tone = out.anchor_tone_lnr[QUELMAR_MID];
    const int32_t thd = out.anchor_thd_lnr[QUELMAR_MID];
    if (sync_mode == QUELMAR_SYNC_MASTER) {
        state.master = {.master_tone_mid = tone, .master_thd_mid = thd};
        out.master_scene_hdr_ratio = out.scene_hdr_ratio;
    } else if (sync_mode == QUELMAR_SYNC_SLAVE_MASTER_STATS || sync_mode == QUELMAR_SYNC_SLAVE_OWN_STATS) {
        const int32_t master_gain = mid_tone_gain(state.master.master_tone_mid, state.master.master_thd_mid);
        const int32_t own_gain = mid_tone_gain(tone, thd);
        // The slave's correction is the master's gain over its own: 2048 against 1024 gives 2048,
        // or 2.0. A threshold of 0 makes its own gain 0, and the correction is then 1.0.
        out.mlct_gain = own_gain == 0 ? q10_one : scaled_round(master_gain, q10_one, own_gain);
        LOG_GENERAL(log, action, "p_pipe_info mgd %d %d %d", master_gain, own_gain, out.mlct_gain);
    }
}

void trace_anchors(const log_context& log, const quelmar_pipe_info& info, const alg2_in_pipe& pipe) {
    const auto triple = [](const anchor_triple& anchors) { return joined(anchors, "%d", " "); };
    LOG_INPUT(log, action, "at %s / %s ant %s / %s am %d ce %d op %d\n", triple(pipe.anchor_tone_lnr).c_str(),
              triple(pipe.anchor_thd_lnr).c_str(), triple(pipe.nor_anchor_tone_lnr).c_str(),
              triple(pipe.nor_anchor_thd_lnr).c_str(), info.am, info.ctrl_enable, pipe.ltm_mtr_gct);
}

}  // namespace

void quelmar_if3_pipe_calc(const log_context& log, pipe_item_state& state, const pipe_item_in& in, alg2_in_pipe& out,
                           const case_info& frame) {
    // Comes before the early returns, so the input is reported on even for frames that calculate
    // nothing.
    check_input(log, in.ae_pipe);
    if (!has_statistics(frame.case_tag)) return;
    if (in.ae_pipe.pipe_info == nullptr) {
        LOG_ALWAYS(log, action, "p_pipe_info NULL");
        return;
    }

    const auto info = load<quelmar_pipe_info>(in.ae_pipe.pipe_info);
    const int32_t hdr_ratio = applied_hdr_ratio(in.ae);
    out.ctrl_enable = info.ctrl_enable;
    // The divisor is at least 4096: 1000 is raised to it, and 8192 stays.
    out.curve_x_divisor = int32_t(std::max(uint32_t(info.divisor), unit_x_divisor));
    if (info.ctrl_enable == QUELMAR_CAE_CURVE) {
        read_curve(log, info, in.param, hdr_ratio, out);
    } else {
        out.scene_hdr_ratio = hdr_ratio;
        out.ltm_mtr_gct = level_of_permille(hdr_ratio);
        if (info.ctrl_enable == QUELMAR_CAE_ANCHORS) {
            read_anchors(info, hdr_ratio, out);
        } else {
            LOG_INPUT(log, action, "cae ctrl %d off!", info.ctrl_enable);
        }
    }
    // Has to follow the branches above, since it reads the mid anchors and scene_hdr_ratio they
    // set.
    relate_to_master(log, state, frame.sync_mode, out);
    trace_anchors(log, info, out);
}

}  // namespace quelmar
