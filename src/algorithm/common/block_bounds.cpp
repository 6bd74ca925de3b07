/*
 * Turns a block's statistics and the tuned proposals into the levels at which its curve is
 * anchored. The limits that a frame's blocks share are derived first; each block's top is then
 * clamped, its clip level derived from that top, and the darker levels fitted between reference
 * point and clip.
 */
#include "algorithm/common/block_bounds.h"

#include <algorithm>

#include "utility/interpolation.h"

namespace quelmar {

bound_limits get_bound_limits(const alg2_in_param& param, int32_t top_floor, int32_t hlc_gma, int32_t clipping_thd) {
    // A threshold that is taken from the curve comes without a highlight limit.
    const bool has_highlight_limit = param.hlc_chk_en != 0 && param.ct_by_curve_en == 0;
    return {.top_floor = top_floor,
            .top_ceiling = std::min(has_highlight_limit ? hlc_gma : level_max, clipping_thd),
            .clip_reaches_ref_pt = param.new_lct_clip_en != 0};
}

block_bounds cal_block_bounds(const block_levels& levels, top_candidates candidates, int32_t ref_pt,
                              const bound_limits& limits) {
    const int32_t top = std::min(std::max(candidates.top, limits.top_floor), limits.top_ceiling);
    int32_t clip = std::max({std::min(top, candidates.clip), limits.top_floor, limits.metered_floor});
    if (limits.clip_reaches_ref_pt) clip = std::max(clip, ref_pt);
    const int32_t local_clip = std::min(std::max(levels.local_clip, limits.metered_floor), clip);

    // The reference point is applied after the clip and so wins: with ref_pt 3000 and clip 2500,
    // gma comes out at 3000, above the clip, when clip_reaches_ref_pt is off.
    const int32_t gma = std::max(local_clip, ref_pt);
    const int32_t tail_3x3 = std::max(std::min(levels.tail_mean_3x3, clip), ref_pt);
    return {.ref_pt = ref_pt,
            .tail = std::max(std::min(levels.tail_mean, local_clip), ref_pt),
            .tail_3x3 = tail_3x3,
            .gma = gma,
            .clip = clip,
            .mean_3x3 = std::min(std::max(tail_3x3, levels.mean_3x3), gma),
            .top = std::max(top, limits.metered_floor)};
}

int32_t cal_clip_share(const alg2_in_ltms& ltms, int index, int32_t clip) {
    const std::span<const int32_t> cdf = ltms.lct_3x3_cdf.block(index, ltms.curve_bin_num);
    const int32_t below = lookup({std::span(ltms.bin_axis).first(cdf.size()), cdf}, clip);
    // With 4000 pixels in all and 3000 of them up to the clip, this gives 1000 * 1024 / 4000 =
    // 256, a quarter. An empty histogram gives 0.
    return div_or_zero((cdf.back() - below) * q10_one, cdf.back());
}

int32_t lookup_two_knots(const words<4>& table, int32_t x) {
    return read_segment({table[0], table[2]}, {table[1], table[3]}, x);
}

}  // namespace quelmar
