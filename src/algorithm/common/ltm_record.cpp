/*
 * Sets the clip fields of the LTM record and resamples a curve to a fixed number of nodes, with no
 * state shared between the two.
 */
#include "algorithm/common/ltm_record.h"

namespace quelmar {

void set_out_clip_levels(int32_t clip_th, bool by_curve, const alg2_in_pipe& pipe, int32_t hdr_ratio,
                         alg2_out_ltm& ltm) {
    constexpr int32_t clip_field_max = clip_th_max - 1;
    ltm.clip_th = ltm.clip_th_copy = clip_th;
    if (by_curve) {
        ltm.clip_lb = pipe.curve_x_start;
        ltm.clip_hb = ltm.clip_max = pipe.curve_x_end;
    } else {
        ltm.clip_lb = 0;
        // A ratio of 2000 doubles the threshold: 4095 becomes 8190.
        ltm.clip_hb = static_cast<int32_t>(div_round_or_zero<uint64_t>(int64_t{hdr_ratio} * clip_th, 1000));
        ltm.clip_max = clip_field_max;
    }
}

words<curve_nodes> sample_evenly(curve_view curve, int32_t end) {
    words<curve_nodes> samples;
    curve_reader reader(curve);
    // Adding 16 rounds to the nearest position: with an `end` of 100, node 1 reads 116 / 32 = 3.
    for (int node = 0; node < curve_nodes; ++node)
        samples[node] = reader.at(static_cast<int32_t>((int64_t{end} * node + 16) / 32));
    return samples;
}

}  // namespace quelmar
