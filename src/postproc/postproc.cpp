/*
 * Runs the output items of one frame in a fixed order, handing each the results it needs and its
 * own entries of the output table. Only the LTM item receives lasting state. The entries used here
 * are dereferenced without a test, so the host must supply them.
 */
#include "postproc/postproc.h"

#include "postproc/info_items.h"
#include "postproc/ltm_item.h"
#include "postproc/ltms_item.h"

namespace quelmar {

void quelmar_if3_alg2_postproc_calc(const log_context& log, if3_postproc_state& state, const alg2_output_set& results,
                                    const alg2_in_param& param, const quelmar_common& common,
                                    const if3_calc_out_table& out, const case_info& frame) {
    quelmar_if3_post_ltm_calc(log, state.ltm, results.ltm, param, common, *out.ltm, *out.ltm_meta, frame);
    quelmar_if3_post_ltms_calc(log, results.ltms, *out.ltms, *out.ltms_meta);
    // Takes no result: its output does not depend on the algorithm.
    quelmar_if3_post_gtm_calc(*out.gtm);
    quelmar_if3_post_exif_calc(results.ltms, results.exif, param, *out.exif);
    quelmar_if3_post_ltm_pipe_calc(results.ltm_pipe, *out.ltm_pipe);
    quelmar_if3_post_lut_calc(results.lut, *out.lut);
    quelmar_if3_post_ltm_glb_calc(log, results.ltm, *out.ltm_glb);
}

}  // namespace quelmar
