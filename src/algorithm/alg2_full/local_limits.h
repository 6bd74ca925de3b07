// The limit curves of the blocks, rp_h and rp_l. In the two unrefined modes each is a part that all blocks share plus
// the block's own terms.
#pragma once

#include "algorithm/alg2_full/state.h"

namespace quelmar {

enum class bezier_mode {
    fixed_reference,  // all blocks have the same reference point
    free_reference,   // with a face and no CAE: each has its own
    lower_ramp,       // refined, with a straight lower limit
    lower_bezier,     // refined
};

bezier_mode bezier_mode_of(const alg2_full_inputs& in);

// The output that the LTM gain alone gives to `level`.
int32_t gained_level(const alg2_full_tone& tone, int32_t level);

// The shared parts of the two unrefined modes. They go into block 0's place.
void draw_fixed_reference_base(const log_context& log, alg2_full_data& data, point ref, int32_t top);
void draw_free_reference_base(alg2_full_data& data, int32_t top);

// Block 0 must come last, because it overwrites the shared part.
void draw_block_limits(const log_context& log, alg2_full_data& data, int index, const block_bounds& bounds, point ref);

}  // namespace quelmar
