#include "controller/if2_controller.h"

#include "postproc/older_postproc.h"

namespace quelmar {
namespace {

constexpr int32_t normal_flow = 0;  // the only one
constexpr int32_t algo_patch_version = 20240912;

// Log readers look for these step names; the steps themselves have nothing to do.
void trace_init_steps(const algodata& state) {
    const older_log& log = state.log;
    OLDER_LOG(log, "print:%p print_logi:%p get_prop:%p set_prop:%p | platform:%d \n",
              reinterpret_cast<void*>(log.log_string), reinterpret_cast<void*>(state.log_string_2),
              reinterpret_cast<void*>(state.get_prop), reinterpret_cast<void*>(state.set_prop), older_platform);
    for (const char* step : {"quelmar_utility_update_property_info", "controller_if2_alg1_link_init_io",
                             "controller_if2_alg1_link_worker_io"}) {
        log_succeeded(log, step);
    }
}

void trace_calc_steps(const algodata& state) {
    const older_log& log = state.log;
    OLDER_LOG(log, "check_algo_ver %s algo patch ver:%d platform: %d\n", module_banner, algo_patch_version,
              older_platform);
    OLDER_LOG(log,
              "check_algo_db_ver if2_alg1: algo/param/param_db: 1/1/1 v4: algo/param/param_db: 1/1/1 param_id: %d\n",
              state.param_id);
    for (const char* step : {"quelmar_utility_update_property_info", "controller_if2_alg1_link_calc_io",
                             "controller_if2_alg1_collect_flow_info", "decide_flow_preproc_if2_alg1",
                             "decide_flow_algorithm_if2_alg1", "decide_flow_postproc_if2_alg1"}) {
        log_succeeded(log, step);
    }
}

}  // namespace

int32_t init_control_if2_alg1(algodata& state, const quelmar_if2_init_in& in, quelmar_if2_out& out) {
    const older_log& log = state.log;
    alg1_instance& instance = state.instance();
    trace_init_steps(state);

    init_preproc_if2_alg1(log, instance.preproc, state.ltms_scratch,
                          {in.pipe, in.ae, instance.tuning, in.tuning.param_id, in.isp, nullptr}, instance.inputs);
    init_algorithm_alg1(log, instance.alg1, instance.inputs, instance.output);
    init_postproc_if2_alg1(log, instance.inputs, instance.output, out);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

int32_t calc_control_if2_alg1(algodata& state, const quelmar_if2_calc_in& in, quelmar_if2_out& out) {
    const older_log& log = state.log;
    alg1_instance& instance = state.instance();
    trace_calc_steps(state);

    if (in.ae.cache_hit != 0 && has_statistics(instance.inputs.ltms)) {
        OLDER_LOG(log, "AE_CACECH_HIT on, ltm preproc cache on\n");
    } else {
        calc_preproc_if2_alg1(log, instance.preproc, state.ltms_scratch,
                              {in.pipe, in.ae, instance.tuning, in.tuning.param_id, in.isp, &in.ltms}, instance.inputs,
                              normal_flow);
    }
    calc_algorithm_alg1(log, instance.alg1, instance.inputs, instance.output, normal_flow);
    calc_postproc_if2_alg1(log, instance.inputs, instance.output, out, normal_flow);

    if (debug_settings& debug = state.log.debug; debug.pzq_thdnum != 0) {
        out.dump = dump_if2_inputs(log, instance.pzq[debug.pzq_slot], in, state.camera);
        debug.pzq_slot = (debug.pzq_slot + 1) % pzq_slots;
    }
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

}  // namespace quelmar
