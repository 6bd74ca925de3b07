/*
 * Bends a block's curve in place so that it passes through chosen outputs at the block's bounds.
 * The work is done on output values: each stretch between two anchors is a linear map from what
 * the curve gives now to what it should give, which keeps the curve's finer shape. The targets
 * come from the global curve and the limit curves, and the result is held between those limits. A
 * separate stretch can then lift the part up to the clip level and finish with a straight line to
 * white.
 */
#include "algorithm/common/block_remap.h"

#include <array>

namespace quelmar {
namespace {

// A point of the remap: the value that the curve has there, the value that it gets, and the first bin from there on.
struct anchor {
    int32_t from;
    int32_t to;
    size_t bin;
};

struct anchor_targets {
    int32_t tail, mean, gma, top;
};

// The curve at `level` on the segment that ends at `bin`.
int32_t read_before(curve_view curve, size_t bin, int32_t level) {
    return bin == 0 ? curve.y[0] : read_segment(curve[bin - 1], curve[bin], level);
}

// Maps the inputs of the bins from low.bin up to high.bin linearly, low.from to low.to and high.from to high.to.
void map_between(const anchor& low, const anchor& high, std::span<const int32_t> inputs, std::span<int32_t> curve) {
    // From 1000 to 1200 and 2000 to 2700, the slope is 1500 * 1024 / 1000 = 1536, and an input of
    // 1500 becomes 1200 + 500 * 1536 / 1024 = 1950. The divisor is at least 1, so a flat piece of
    // curve is no division by zero. `inputs` may be `curve` itself, as each bin is read before it
    // is written.
    const int32_t slope = (high.to - low.to) * q10_one / std::max(high.from - low.from, 1);
    const int32_t from = low.from;
    const int32_t to = low.to;
    for (size_t i = low.bin; i < high.bin; ++i) curve[i] = to + (inputs[i] - from) * slope / q10_one;
}

// Each target mixes the global curve with the limit curves. They ascend strictly until they meet the reference level.
anchor_targets cal_anchor_targets(const alg2_in_param& param, const block_bounds& bounds, const remap_guides& guides) {
    curve_reader global(guides.global);
    curve_reader upper(guides.upper_limit);
    curve_reader lower(guides.lower_limit);

    const int32_t lower_at_tail = std::max(lower.at(bounds.tail_3x3), guides.ref_level);
    const int32_t tail = mix_q10(global.at(bounds.tail_3x3), lower_at_tail, param.anchor_blend_b);
    const int32_t midway_at_mean = (upper.at(bounds.mean_3x3) + lower.at(bounds.mean_3x3)) / 2;
    const int32_t mean = mix_q10(global.at(bounds.mean_3x3), midway_at_mean, param.anchor_blend_e);
    const int32_t gma = mix_q10(global.at(bounds.gma), upper.at(bounds.gma), param.anchor_blend_c);
    const int32_t local_top = std::min(mix_q10(guides.gained_top, upper.at(bounds.top), param.hb_blend), level_max);

    // Works down from the top: with a top of 3000, a gma mix of 3100 becomes 2999 and an equal
    // mean 2998. Without this, mixes that cross would make the curve fall.
    const auto below = [&](int32_t next, int32_t target) {
        return std::max(std::min(next - 1, target), guides.ref_level);
    };
    anchor_targets targets{};
    targets.top = mix_q10(global.at(bounds.top), local_top, param.anchor_blend_c);
    targets.gma = below(targets.top, gma);
    targets.mean = below(targets.gma, mean);
    targets.tail = below(targets.mean, tail);
    return targets;
}

void keep_within_limits(const remap_guides& guides, bool upper_limit_en, axis_view axis, std::span<int32_t> curve) {
    curve_reader lower(guides.lower_limit);
    curve_reader upper(guides.upper_limit);
    for (size_t i = guides.ref_bin; i < curve.size(); ++i) {
        // The upper limit is applied last, so it wins where the two limits cross.
        curve[i] = std::min(std::max(curve[i], lower.at(axis[i])), upper_limit_en ? upper.at(axis[i]) : level_max);
    }
}

}  // namespace

size_t find_ref_bin(const log_context& log, axis_view axis, int32_t ref_pt) {
    const size_t bin = first_bin_reaching(axis, ref_pt);
    if (bin > 0) return bin;
    LOG_WARNING(log, "lcl_glb_ref", "warning ref_pt_next_bin_idx is 0, remapped to 1 for stability reason\n");
    return 1;
}

void draw_origin_line(point ref, axis_view axis, std::span<int32_t> values) {
    for (size_t i = 0; i < values.size(); ++i) values[i] = div_or_zero(axis[i] * ref.y, ref.x);
}

int32_t remap_above_reference(const alg2_in_param& param, const block_bounds& bounds, const remap_guides& guides,
                              axis_view axis, std::span<int32_t> curve) {
    const anchor_targets targets = cal_anchor_targets(param, bounds, guides);
    const auto anchor_at = [&](int32_t level, int32_t target, size_t start) {
        const size_t bin = first_bin_reaching(axis, level, start);
        return anchor{read_before({axis, curve}, bin, level), target, bin};
    };
    // All `from` values are read here, before the loop below rewrites the curve. Each search for a
    // bin starts at the previous anchor's, so the bins never descend; two anchors on one bin leave
    // an empty range that writes nothing.
    const anchor ref = {read_before({axis, curve}, guides.ref_bin, bounds.ref_pt), guides.ref_level, guides.ref_bin};
    const anchor tail = anchor_at(bounds.tail_3x3, targets.tail, ref.bin);
    const anchor mean = anchor_at(bounds.mean_3x3, targets.mean, tail.bin);
    const anchor gma = anchor_at(bounds.gma, targets.gma, mean.bin);
    const anchor top = anchor_at(bounds.top, targets.top, first_bin_reaching(axis, bounds.clip, gma.bin));
    const anchor white = {level_max, level_max, curve.size()};

    const std::array anchors = {ref, tail, mean, gma, top, white};
    for (size_t i = 1; i < anchors.size(); ++i) map_between(anchors[i - 1], anchors[i], curve, curve);
    // The limits stop short of top.bin; from there on the curve is the last map's run to white.
    keep_within_limits(guides, param.h_limit_en == 1, axis, curve.first(top.bin));
    return ref.from;
}

int32_t get_clip_target(const alg2_in_param& param, const block_bounds& bounds, curve_view global,
                        int32_t white_point) {
    if (param.new_lct_clip_en == 0) return level_max;
    // At the reference point the target is the global curve's value, at white_point it is white.
    // With ref_pt 1000, white_point 3000 and a clip of 2000 where the global curve gives 2400, it
    // lies halfway, at about 3247.
    return read_segment({bounds.ref_pt, lookup(global, bounds.clip)}, {white_point, level_max}, bounds.clip);
}

void stretch_high_part(const block_bounds& bounds, int32_t ref_level, int32_t clip_target, axis_view axis,
                       std::span<int32_t> curve) {
    const size_t ref_bin = first_bin_reaching(axis, bounds.ref_pt);
    const size_t clip_bin = first_bin_reaching(axis, bounds.clip, ref_bin);
    const int32_t at_clip = read_before({axis, curve}, clip_bin, bounds.clip);
    if (at_clip >= clip_target) return;

    // This map goes from output to output, the next one from axis position to output. With
    // ref_level 1000, 3000 at the clip and a target of 3500, a value of 2000 becomes 1000 + 1000 *
    // 1280 / 1024 = 2250. ref_level has to be the curve's value at ref_pt, or a step appears
    // there.
    map_between({ref_level, ref_level, ref_bin}, {at_clip, clip_target, clip_bin}, curve, curve);
    map_between({bounds.clip, clip_target, clip_bin}, {level_max, level_max, curve.size()}, axis, curve);
}

}  // namespace quelmar
