// The older interface's state, and the controller that runs pre-processing, alg1 and post-processing on it.
#pragma once

#include "algorithm/alg1/alg1.h"
#include "controller/if2_dump.h"
#include "preproc/older_preproc.h"

namespace quelmar {

constexpr const char* module_banner =
    "$Module: tcx_quelmar $$Rev: 14678 $$DateUTC: 2026-07-10 07:13:06Z $$RevPatch: 0 $";

// All that one mode remembers.
struct alg1_instance {
    quelmar_if2_tuning tuning;
    older_preproc_state preproc;
    alg1_input_set inputs;
    alg1_data alg1;
    alg1_output output;
    std::array<if2_dump_slot, pzq_slots> pzq;
};

// The caller's block. All zeros is a valid state, and nothing in it points into it.
struct algodata {
    older_log log;
    if2_camera_record camera;
    // Logged only.
    quelmar_log_string_fn log_string_2;
    quelmar_get_prop_fn get_prop;
    quelmar_set_prop_fn set_prop;

    int32_t mode;
    int32_t param_id;
    std::array<alg1_instance, 2> instances;
    ltms_item_state ltms_scratch;

    alg1_instance& instance() { return instances[mode == 1 ? 1 : 0]; }
};
static_assert(sizeof(algodata) <= QUELMAR_IF2_STATE_BYTES);

// Both work on the instance of the current mode, and return 0.
int32_t init_control_if2_alg1(algodata& state, const quelmar_if2_init_in& in, quelmar_if2_out& out);
int32_t calc_control_if2_alg1(algodata& state, const quelmar_if2_calc_in& in, quelmar_if2_out& out);

}  // namespace quelmar
