/*
 * Takes over a frame's input records into the state, and seeds the tone values that later stages
 * refine in place. The copy comes first because the restoring of a zoom backup at the end reads
 * the copied sensor record.
 */
#include "algorithm/alg2_full/driver.h"
#include "algorithm/common/test_tool.h"

namespace quelmar {
namespace {

void copy_inputs(const alg2_input_set& in, alg2_full_inputs& copy) {
    copy.param = in.param;
    copy.pipe = in.pipe;
    copy.ae = in.ae;
    copy.isp = in.isp;
    copy.ltms = in.ltms;
    copy.bin_interval = static_cast<float>(in.ltms.bin_interval);
    copy.window = window_of_crop(in.isp);
}

void start_tone(const alg2_input_set& in, alg2_full_tone& tone) {
    tone.lct_top_gma = in.ltms.glb_white_gma;
    tone.gain_gma = static_cast<float>(in.ltms.glb_white_gma_q10);
    tone.g1 = in.pipe.pipe_w17;
    // Starting values for each copied frame. When single-frame HDR is enabled, the global stage
    // replaces both g1 and central_gct.
    tone.central_gct = in.pipe.curve_y_max;
    // The global stage turns this copy into a curve in place, so it has to be refilled before that
    // stage runs again.
    tone.ltms_cdf = in.ltms.lct_glb_cdf;
    tone.lcl_blk_curves = in.ltms.lct_cdf;
}

}  // namespace

void quelmar_alg2_set_calc_in(const log_context& log, alg2_full_data& data, alg2_input_set& in) {
    copy_inputs(in, data.in);
    start_tone(in, data.tone);

    LOG_INPUT(log, __func__, "[set_main_in] ltmso local lum hist 0 0: %s\n",
              joined(in.ltms.blk_hist_a.at(0, 0), "%d", " ").c_str());
    if (log.debug.log_input != 0) trace_glb_hist(log, __func__, in.ltms);

    // The next copy brings the request back, but without the flag it restores nothing.
    if (restore_isz_backup(log, __func__, data.curves.held(), data.in.isp)) in.isp.isz_sync_flag = isz_sync_off;
}

}  // namespace quelmar
