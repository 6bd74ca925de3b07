/*
 * Carries each block's held curve into the next frame. The held curve is first stretched so that
 * it reaches white at the clipping threshold, with the part below a knee left alone; the knee
 * comes from the levels recorded in the last frame. The new curves are then resampled as targets,
 * and the held ones move towards them by the given speed. The histories link the frames: they have
 * to be recorded after the stretch has used the old ones.
 */
#include "algorithm/common/curve_blend.h"

#include <algorithm>

#include "algorithm/common/clip_tracking.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

// The highest of the block's levels, taken from dark to bright, that is still under the threshold.
int32_t find_knee(const block_histories& histories, const stretch_frame& frame, int index) {
    int32_t knee = 0;
    for (const auto* history : {&histories.tpf_blk_stat_b, &histories.tpf_blk_stat_a, &histories.tpf_blk_stat_e,
                                &histories.tpf_blk_stat_c, &histories.tpf_blk_stat_d}) {
        const int32_t level = frame.linear ? gamma_decode_by_lut((*history)[index], level_max) : (*history)[index];
        // With a history_top of 8190, a recorded 1000 stands for 2000 and a recorded 2500 for
        // 5000. Under a threshold of 4095 the knee is then 2000. If the first level is already too
        // high, the knee is 0.
        const int32_t candidate = saturate_cast<int32_t>(int64_t{level} * frame.history_top / level_max);
        if (candidate > frame.clip_th) return knee;
        knee = candidate;
    }
    // Reached when all five levels fit. If even history_top fits, it is the knee itself.
    return frame.history_top > frame.clip_th ? knee : frame.history_top;
}

// A position on a rising axis.
struct axis_place {
    int32_t position;
    int next_node;  // the first at or above it; 33 when there is none
};

axis_place place_on(const blk_curve& axis, int32_t position) {
    int below = 0;
    // On a rising axis the number of nodes below the position is the index of the first node at or
    // above it.
    for (const int32_t node : nodes_of(axis)) below += node < position;
    return {position, below};
}

int32_t value_at(const blk_curve& axis, const blk_curve& curve, axis_place place) {
    if (place.next_node == 0) return curve[0];
    if (place.position >= axis[curve_nodes - 1] || place.next_node == curve_nodes) return curve[curve_nodes - 1];
    const curve_view knots = {axis, curve};
    return read_segment(knots[place.next_node - 1], knots[place.next_node], place.position);
}

void stretch_to_white(const blk_curve& axis, axis_place knee, axis_place clip, blk_curve& curve) {
    const int32_t at_knee = value_at(axis, curve, knee);
    const int32_t at_clip = value_at(axis, curve, clip);
    // A flat piece has no slope to stretch, so the whole curve is left as it is, including the
    // nodes beyond the clip.
    if (at_knee == at_clip) return;

    // With 2000 at the knee and 3000 at the clip, the gain is 2095 * 1024 / 1000 = 2145, and a
    // node at 2500 becomes 2000 + 1047 = 3047.
    const int64_t gain = div_or_zero((level_max - at_knee) * q10_one, at_clip - at_knee);
    // A dip under the knee stops at black: the unsigned blend would read a negative level as a huge one.
    for (int i = knee.next_node; i < clip.next_node; ++i)
        curve[i] = std::max(at_knee + int32_t(((curve[i] - at_knee) * gain) >> 10), 0);
    std::fill(curve.begin() + clip.next_node, curve.end(), level_max);  // the spare word too
}

}  // namespace

void stretch_held_curves(const block_histories& histories, const stretch_frame& frame, const blk_curve& axis,
                         grid_size size, blk_curve_grid& held) {
    const axis_place clip = place_on(axis, frame.clip_th);
    for (const block b : blocks_of(size)) {
        // One table is enough to test, because forget_blocks and record_histories both write all
        // five together.
        if (histories.tpf_blk_stat_a[b.index] == no_history) continue;
        stretch_to_white(axis, place_on(axis, find_knee(histories, frame, b.index)), clip, held.at(b.row, b.col));
    }
}

void record_histories(const alg2_in_ltms& ltms, const per_block& ref_pt, block_histories& histories) {
    // The count must not exceed history_size, the length of each table.
    const int count = ltms.grid().count();
    std::copy_n(ltms.lct_3x3_tail_mean.begin(), count, histories.tpf_blk_stat_a.begin());
    std::copy_n(ref_pt.begin(), count, histories.tpf_blk_stat_b.begin());
    std::copy_n(ltms.lct_gma.begin(), count, histories.tpf_blk_stat_c.begin());
    std::copy_n(ltms.lct_3x3_scaled.begin(), count, histories.tpf_blk_stat_d.begin());
    std::copy_n(ltms.lct_3x3_mean.begin(), count, histories.tpf_blk_stat_e.begin());
}

void resample_targets(const smoothing_axes& axes, grid_size size, const blk_curve_grid& fresh,
                      blk_curve_grid& targets) {
    const node_resampler resampler(axes.uniform, nodes_of(axes.pred), axes.pred_segments);
    for (const block b : blocks_of(size)) resampler.read(fresh.at(b.row, b.col), nodes_of(targets.at(b.row, b.col)));
}

void blend_held_curves(const smoothing_axes& axes, int32_t speed, grid_size size, const blk_curve_grid& targets,
                       blk_curve_grid& held, ltms_blk_curve_grid& held_wide) {
    const node_resampler resampler(axes.uniform, nodes_of(axes.evc), axes.evc_segments);
    for (const block b : blocks_of(size)) {
        blk_curve& curve = held.at(b.row, b.col);
        const blk_curve& target = targets.at(b.row, b.col);
        // The curve is overwritten node by node below, so its old shape is first read into a
        // separate buffer. Start and target then match by node index; a speed of 0 keeps the start
        // and 100 takes the target. The result also goes to held_wide, which keeps both layouts
        // equal.
        words<curve_nodes> start;
        resampler.read(curve, start);
        for (int i = 0; i < curve_nodes; ++i)
            curve[i] = int32_t(interp_linear_min_step_u32(0, full_speed, start[i], target[i], speed));
        held_wide.at(b.row, b.col) = curve;
    }
}

}  // namespace quelmar
