/*
 * Runs the pre-processing items in a fixed order, each filling its own record in `out`. The init
 * call covers just the param, isp and ltms records, while the calc call goes through the whole set
 * and passes the items their own parts of `state`. In calc, `out` is both the result and the input
 * of later items. Both calls trace their input before an item runs.
 */
#include "preproc/preproc.h"

#include "preproc/input_trace.h"
#include "preproc/isp.h"
#include "preproc/ltms.h"
#include "preproc/param.h"

namespace quelmar {

void quelmar_if3_alg2_preproc_init(const log_context& log, const quelmar_common& init_common, const quelmar_db& init_db,
                                   alg2_input_set& out) {
    // The trace of an init shows its items twice.
    check_init_input_data(log, init_common, init_db);
    check_init_input_data(log, init_common, init_db);

    quelmar_if3_param_init(out.param);
    quelmar_if3_isp_init(log, init_common, out.isp);
    quelmar_if3_ltms_init(out.ltms);
}

void quelmar_if3_alg2_preproc_calc(const log_context& log, if3_preproc_state& state, const if3_calc_in_table& in,
                                   alg2_input_set& out, const case_info& frame) {
    check_calc_input_data(log, in);

    // Each item reads records that those before it have written.
    quelmar_if3_param_calc(log, *in.db, *in.ae, out.param, frame);
    quelmar_if3_pipe_calc(log, state.pipe, {*in.ae_pipe, *in.ae, out.param}, out.pipe, frame);
    quelmar_if3_ae_calc(log, state.ae, {*in.ae, *in.common, out.param, out.pipe}, out.ae, frame);
    quelmar_if3_isp_calc(log, state.isp, {*in.common, *in.isp, *in.hlc, *in.isz}, out.isp, frame);
    // Takes four records as input, so it must stay behind the param, pipe, ae and isp calls.
    quelmar_if3_ltms_calc(log, state.ltms, {*in.common, *in.stat, *in.ltms, out.ae, out.pipe, out.param, out.isp},
                          out.ltms, frame);
    quelmar_if3_custom_glb_calc(*in.custom_glb, out.custom_glb, frame);
    quelmar_if3_ae_fov_calc(log, in.ae_fov_info, out.ae_fov, frame);
}

}  // namespace quelmar
