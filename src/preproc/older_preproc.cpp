/*
 * Runs the older interface's pre-processing for the init and calc calls. Both fill pipe, ae, param
 * and isp in that order, since param reads ae and isp reads param, and turn to the statistics
 * last. They differ when statistics are absent: init accepts that and returns OK, while calc
 * returns preproc_ltms_missed. The state carries the previous exposure index from one call to the
 * next.
 */
#include "preproc/older_preproc.h"

namespace quelmar {
namespace {

void run_items_before_ltms(const older_log& log, older_preproc_state& state, const older_preproc_in& in,
                           alg1_input_set& out) {
    log_succeeded(log, "link_module_preproc_if2_alg1");
    preproc_pipe(log, in.pipe.info, out.pipe);
    preproc_ae(log, state.pre_ev_idx, in.ae, out.ae);
    preproc_param(log, in.tuning, in.param_id, out.ae, out.param);
    preproc_ispinfo(log, state.shading, in.isp, out.param, out.isp);
}

void log_missed_ltms(const older_log& log, const char* verdict, const quelmar_if2_in_ltms& ltms) {
    OLDER_LOG(log, "%s with size_ltmsgo: %d, size_ltmsbo: %d, ltmsgo: %p, ltmsbo: %p \n", verdict, ltms.size_ltmsgo,
              ltms.size_ltmsbo, ltms.ltmsgo, ltms.ltmsbo);
}

}  // namespace

int32_t init_preproc_if2_alg1(const older_log& log, older_preproc_state& state, ltms_item_state& scratch,
                              const older_preproc_in& in, alg1_input_set& out) {
    run_items_before_ltms(log, state, in, out);
    // Two kinds of absence are accepted here: no record at all, and a record whose buffers are
    // empty. Either way the other four items are filled.
    if (in.ltms == nullptr) {
        OLDER_LOG(log, "LTMS is allowed to be null for INIT stage \n");
    } else if (has_ltms_buffers(*in.ltms)) {
        preproc_ltms(log, scratch, *in.ltms, out);
    } else {
        log_missed_ltms(log, "LTMS is allowed to be missed,", *in.ltms);
    }
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

int32_t calc_preproc_if2_alg1(const older_log& log, older_preproc_state& state, ltms_item_state& scratch,
                              const older_preproc_in& in, alg1_input_set& out, int32_t flow) {
    log_flow(log, flow);
    run_items_before_ltms(log, state, in, out);
    // At this stage the record itself must exist, as it is dereferenced at once; just its buffers
    // may be missing.
    if (!has_ltms_buffers(*in.ltms)) {
        log_missed_ltms(log, "LTMS is missed", *in.ltms);
        // The other four items have been rewritten by now and pre_ev_idx has moved on, so a
        // repeated call with the same index sees a delta of 0.
        return log_exit(log, __func__, preproc_ltms_missed);
    }
    preproc_ltms(log, scratch, *in.ltms, out);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

}  // namespace quelmar
