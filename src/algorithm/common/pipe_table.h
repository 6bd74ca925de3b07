// The dynamic x axis of the pipe record: the input levels at which the joint curve reaches 24 fixed output levels.
// They are gamma levels with the HDR ratio applied, so they go beyond 4095.
#pragma once

#include "algorithm/common/precision.h"
#include "records/block_curves.h"

namespace quelmar {

constexpr int32_t default_pipe_limit = 4096;

// A view of the table, wherever a state keeps it.
struct pipe_table_view {
    words<pipe_points>& gain;  // with 256 for 4095
    int32_t limit;
    words<pipe_points>& level;  // with `limit` for 4095
};

// What the positions of the joint curve's nodes are: linear levels, or gamma positions under the threshold.
enum class axis_domain { linear, gamma };

// The values in between, for the log.
struct pipe_table_steps {
    words<curve_nodes> node_inputs;
    words<pipe_points> point_inputs;
};

// The table of the identity curve.
void set_identity_pipe_table(const pipe_table_view& table);

// `level_width` is the precision in which the levels are scaled to the table's limit.
pipe_table_steps gen_ltm_pipe_24pts_table(const blk_curve& joint_curve, const blk_curve& axis, axis_domain domain,
                                          int32_t clip_th, int32_t hdr_ratio, precision level_width,
                                          const pipe_table_view& table);

}  // namespace quelmar
