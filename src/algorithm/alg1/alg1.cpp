/*
 * Runs the stages in a fixed order, since the smoothing stage reads the curve and threshold that
 * the global stage has just written to the output.
 */
#include "algorithm/alg1/alg1.h"

namespace quelmar {

int32_t init_algorithm_alg1(const older_log& log, alg1_data& data, const alg1_input_set& in, alg1_output& out) {
    log_succeeded(log, "quelmar_link_alg1_module_v1");
    init_algorithm_global(in.param, out.global);
    // The identity fills all 65 points, whatever count the tuning gives.
    algorithm_tpf(log, data.tpf, in, {out.global.x, out.global.y}, out.global.gct, out.tpf);
    init_algorithm_ltms(in.param, out.ltms);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

int32_t calc_algorithm_alg1(const older_log& log, alg1_data& data, const alg1_input_set& in, alg1_output& out,
                            int32_t flow) {
    log_flow(log, flow);
    algorithm_global(log, data.global, in, out.global);
    // algorithm_global writes only the first point_num entries, so the stale tail is cut off.
    const curve_view target = curve_view{out.global.x, out.global.y}.first(out.global.point_num);
    // With both linear_mode flags at 1, gct is still the held curve's threshold, not this frame's
    // glb_clipping_thd.
    algorithm_tpf(log, data.tpf, in, target, out.global.gct, out.tpf);
    algorithm_ltms(log, data.ltms, in, out.ltms);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

}  // namespace quelmar
