// Pre-processing of the older interface: from the caller's records to the inputs of alg1. This is where outside data
// enters: afterwards every count in the records is within its arrays.
#pragma once

#include "diagnostics/older_log.h"
#include "preproc/block_histograms.h"
#include "preproc/shading.h"
#include "quelmar/if2.h"
#include "records/alg1_inputs.h"

namespace quelmar {

struct older_preproc_state {
    int32_t pre_ev_idx;
    shading_grids shading;
};

struct older_preproc_in {
    const quelmar_if2_in_pipe& pipe;
    const quelmar_if2_in_ae& ae;
    const quelmar_if2_tuning& tuning;
    int32_t param_id;
    const quelmar_if2_in_isp& isp;
    const quelmar_if2_in_ltms* ltms;  // may be null at init
};

constexpr bool has_ltms_buffers(const quelmar_if2_in_ltms& ltms) {
    return ltms.size_ltmsgo > 0 && ltms.size_ltmsbo > 0 && ltms.ltmsgo != nullptr && ltms.ltmsbo != nullptr;
}

// Whether statistics have ever been read into the record.
constexpr bool has_statistics(const alg1_in_ltms& ltms) {
    return ltms.ltmso_ct != 0;
}

constexpr int32_t preproc_ltms_missed = 2;

// `scratch` carries nothing from one call to the next. Both return 0, but the calc preproc_ltms_missed when the
// statistics are missing.
int32_t init_preproc_if2_alg1(const older_log& log, older_preproc_state& state, ltms_item_state& scratch,
                              const older_preproc_in& in, alg1_input_set& out);
int32_t calc_preproc_if2_alg1(const older_log& log, older_preproc_state& state, ltms_item_state& scratch,
                              const older_preproc_in& in, alg1_input_set& out, int32_t flow);

// The items, in their order.
void preproc_pipe(const older_log& log, const quelmar_pipe_info& in, alg1_in_pipe& out);
void preproc_ae(const older_log& log, int32_t& pre_ev_idx, const quelmar_if2_in_ae& in, alg1_in_ae& out);
void preproc_param(const older_log& log, const quelmar_if2_tuning& tuning, int32_t param_id, const alg1_in_ae& ae,
                   alg1_in_param& out);
void preproc_ispinfo(const older_log& log, shading_grids& grids, const quelmar_if2_in_isp& in,
                     const alg1_in_param& param, alg1_in_isp& out);
// Writes records.ltms, and reads the other four.
void preproc_ltms(const older_log& log, ltms_item_state& scratch, const quelmar_if2_in_ltms& in,
                  alg1_input_set& records);

}  // namespace quelmar
