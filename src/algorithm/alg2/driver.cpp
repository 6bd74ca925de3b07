/*
 * Runs one camera's frame through the stages and fills the output records. The metering part
 * restores zoom curves, saves the state that a HQC frame must not change, and runs stages 1 to 6;
 * the temporal filter follows, and the records are written from the results. The kept state goes
 * back in only after the records are complete, so a HQC frame shows in the output but not in the
 * held curves.
 */
#include "algorithm/alg2/driver.h"

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/alg2/driver_trace.h"
#include "algorithm/alg2/init_setting.h"
#include "algorithm/alg2/output_records.h"
#include "algorithm/common/test_tool.h"

namespace quelmar {
namespace {

// Compared for equality, so a higher log level does not bring these lines.
constexpr int32_t test_tool_log_level = 3;

void quelmar_alg2_data_init(alg2_data& data, const alg2_input_set& in, alg2_output_set& out) {
    quelmar_init_ltms(data.ltms_ct);
    quelmar_init_gen_cae_curve(data.cae_curve);
    quelmar_init_ltm_gain(data.ltm_gain);
    quelmar_init_global_tone_curve(data.glb_curve);
    quelmar_init_local_tone_curve(data.lcl_curve);
    quelmar_init_temporal_smooth(data.tpf, data.tpf_out, out.tpf);
    data.tail_one_a = data.tail_one_b = 1;
    data.tail_flag = 0;
    // Comes last because it reads the state that the calls above fill with defaults.
    set_default_outputs(data, in, out);
}

void back_up_for_zoom_switch(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_out_ltm& ltm) {
    update_isz_sync_output_curve(log, in.isp, in.ltms.grid(), ltm.ltms_grid, data.tpf.isz_backup_curves);
    LOG_WARNING(log, "update_isz_sync_output_curve", "  req %d backup ISZ sync curve \n", log.req_num);
}

void write_test_tool_lines(const log_context& log, const alg2_data& data, const alg2_input_set& in,
                           const alg2_output_set& out) {
    // A `load_type` of 0 brings the block lines at any log level.
    if (log.debug.log_level == test_tool_log_level || in.isp.load_type == 0) kex_log(log, data, in, out);
    if (log.debug.autover_luma_enable != 0)
        kex_log_global(log, {in.ltms, in.ae.app_hdr_ratio, data.tpf.tpf_axis_evc, data.tpf_out.tpf_cur_curves});
}

}  // namespace

void quelmar_alg2_init(alg2_data& data, const alg2_input_set& in, alg2_output_set& out) {
    quelmar_alg2_data_init(data, in, out);
}

void quelmar_alg2_calc_meter(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                             const case_info& frame) {
    // Precedes the save, so that what is kept already includes the restored zoom curves.
    restore_isz_backup(log, __func__, data.held(), in.isp);
    if (frame.hqc_en == 1) {
        // A HQC frame goes on to the stages even on a cache hit or with a flash request pending;
        // the early return applies to other frames alone. The matching restore is in
        // `quelmar_alg2_calc`.
        save_kept_state(data.held());
    } else if (frame.case_tag == case_ae_cache_hit || frame.flash_req_pending != 0) {
        return;
    }

    const alg2_stage_in stage_in = stage_in_of(in, out);
    quelmar_calc_ltms(log, data.ltms_ct, stage_in, out.ltms_ct, in.ltms.hlc_gma);
    quelmar_calc_gen_cae_curve(log, data.cae_curve, stage_in, out.cae_curve);
    get_ltm_gain(log, data.ltm_gain, stage_in, out.ltm_gain);
    get_global_tone_curve(log, data.glb_curve, stage_in, out.glb_curve, frame);
    quelmar_calc_local_tone_curve(log, data.lcl_curve, stage_in, out.lcl_curve, frame);
    quelmar_calc_spatial_smooth(log, data.spf, data.spf_blk_grid, stage_in, out.spf);
}

void quelmar_alg2_calc(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                       const case_info& frame) {
    if (log.debug.log_item != 0) trace_glb_hist(log, __func__, in.ltms);
    LOG_ITEM(log, __func__, "param_id:%d\n", in.param.param_id);

    quelmar_alg2_calc_meter(log, data, in, out, frame);
    // A cache hit does not stop the filter: it runs again on the stage results already in `out`,
    // so the curves can keep moving towards their target. A pending flash request does stop it, on
    // HQC frames too.
    if (frame.flash_req_pending == 0)
        quelmar_calc_temporal_smooth(log, data.tpf, data.tpf_out, stage_in_of(in, out), out.tpf, frame);

    set_out_ltms(in, out);
    set_out_ltm(in, out);
    // Needs the finished `out.ltm`, and must run before the pipe record is put together from the
    // state and the outputs.
    if (frame.ltm_linear_mode != 0) apply_linear_mode(log, __func__, data.held(), out.ltm);
    quelmar_alg2_set_out_ltm_pipe(log, data, in, out, frame);

    // From here on the state is the one from before the frame, also for the zoom backup and the
    // test tool lines, while `out` keeps this frame's results.
    if (frame.hqc_en == 1) restore_kept_state(data.held(), in.ltms.grid());
    if (frame.is_glb_only == 0 && in.isp.isz_sync_flag != isz_sync_off) back_up_for_zoom_switch(log, data, in, out.ltm);

    write_test_tool_lines(log, data, in, out);
    set_out_exif(data, in, out);
    quelmar_alg2_calc_AutoDispatch_post(log, data, in, out, frame);
}

void quelmar_alg2_calc_init_setting(const log_context& log, alg2_data& data, alg2_input_set& in, alg2_output_set& out,
                                    const case_info& frame) {
    // Takes the place of the stages and the record writing, and ends with the same dispatch line
    // as a normal frame.
    quelmar_alg2_data_calc_init_setting(log, data, in, out, frame);
    quelmar_alg2_calc_AutoDispatch_post(log, data, in, out, frame);
}

}  // namespace quelmar
