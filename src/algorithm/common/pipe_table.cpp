/*
 * Builds the pipe table by reading a joint curve backwards: node positions become gamma levels
 * with the HDR ratio applied, and the lookup then finds the input that reaches each fixed output
 * level. Those inputs are finally scaled into the gain and level columns that the caller's view
 * refers to, and the values in between are returned.
 */
#include "algorithm/common/pipe_table.h"

#include <algorithm>

#include "utility/axes.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

int32_t gain_of(int32_t input) {
    return to_int(input * 256.0 / level_max + 0.5);
}

int32_t level_of(int32_t input, int32_t limit, precision width) {
    return to_int(quotient(width, double(limit) * input, level_max) + 0.5);
}

}  // namespace

void set_identity_pipe_table(const pipe_table_view& table) {
    std::ranges::transform(ltm_pipe_x_axis_24, table.gain.begin(), gain_of);
    table.level = ltm_pipe_x_axis_24;
}

pipe_table_steps gen_ltm_pipe_24pts_table(const blk_curve& joint_curve, const blk_curve& axis, axis_domain domain,
                                          int32_t clip_th, int32_t hdr_ratio, precision level_width,
                                          const pipe_table_view& table) {
    pipe_table_steps steps;
    for (int i = 0; i < curve_nodes; ++i) {
        const float linear =
            domain == axis_domain::gamma ? gamma_decode_f(ratio_f(axis[i], clip_th)) * float(clip_th) : float(axis[i]);
        steps.node_inputs[i] = gamma_level_f(linear * float(hdr_ratio) / 1000 / level_max);
    }
    // The curve's outputs serve as the x axis here and its inputs as the values, which is what
    // inverts the curve.
    lookup_all({nodes_of(joint_curve), steps.node_inputs}, ltm_pipe_x_axis_24, steps.point_inputs);
    for (int i = 0; i < pipe_points; ++i) {
        table.gain[i] = gain_of(steps.point_inputs[i]);
        table.level[i] = level_of(steps.point_inputs[i], table.limit, level_width);
    }
    return steps;
}

}  // namespace quelmar
