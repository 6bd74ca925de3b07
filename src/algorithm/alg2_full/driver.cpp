/*
 * Takes one frame through the full-precision variant and fills its output records. The stages run
 * in a fixed order because later ones read what earlier ones left in the shared state. Smoothing
 * and the pipe record follow, then the backup for a zoom switch, the test lines and the exif data.
 * Cached and flash frames skip part of this, and an hqc frame is computed in full between a save
 * and a restore of the kept state.
 */
#include "algorithm/alg2_full/driver.h"

#include "algorithm/alg2_full/output_records.h"
#include "algorithm/common/test_tool.h"

namespace quelmar {
namespace {

void back_up_for_zoom_switch(const log_context& log, alg2_full_data& data, alg2_out_ltm& ltm) {
    update_isz_sync_output_curve(log, data.in.isp, data.in.ltms.grid(), ltm.ltms_grid, data.curves.isz_backup_curves);
    LOG_WARNING(log, "update_isz_sync_output_curve", " req %d backup ISZ sync curve \n", log.req_num);
}

// Two lines for each row of blocks, always of 12 values.
void kex_log(const log_context& log, const apl_source& source) {
    for (int row = 0; row < source.ltms.blk_y_num; ++row) {
        // Fresh zero-filled rows on each pass, so columns beyond blk_x_num print as 0 and not as
        // values from the row before.
        words<max_blk_x> kex_in_apl{};
        words<max_blk_x> kex_out_apl{};
        for (int col = 0; col < source.ltms.blk_x_num; ++col) {
            const block_apl apl = measure_apl(source, row, col);
            kex_in_apl[col] = apl.before;
            kex_out_apl[col] = apl.after;
        }
        LOG_ALWAYS(log, __func__, "[KEX][Tone] cam_id %d BeforeLtmApl[%d]%s \n", log.cam_id, row,
                   joined(kex_in_apl, "%d", ",").c_str());
        LOG_ALWAYS(log, __func__, "[KEX][Tone] cam_id %d AfterLtmApl[%d]%s \n", log.cam_id, row,
                   joined(kex_out_apl, "%d", ",").c_str());
    }
}

void write_test_tool_lines(const log_context& log, const alg2_full_data& data, const alg2_in_ae& ae) {
    const apl_source source = {data.in.ltms, ae.app_hdr_ratio, data.smoothing.tpf_axis_evc, data.curves.tpf_cur_curves};
    if (log.debug.autotesttool_enable != 0) kex_log(log, source);
    if (log.debug.autover_luma_enable != 0) kex_log_global(log, source);
}

}  // namespace

void run_full_stages(const log_context& log, alg2_full_data& data, alg2_input_set& in, alg2_output_set& out,
                     const case_info& frame) {
    quelmar_alg2_set_calc_in(log, data, in);
    quelmar_alg2_get_vhdr_ltms_info(log, data, in, out.ltms);
    quelmar_alg2_get_vhdr_global_tone_info(log, data, frame);
    quelmar_alg2_get_vhdr_local_tone_info(log, data, frame);
    get_spf_kernel_size(log, data, frame);
    quelmar_alg2_full_repack_block_curves(data, frame);
}

void quelmar_alg2_full_set_out_ltm_pipe(const log_context& log, alg2_full_data& data, alg2_input_set& in,
                                        alg2_output_set& out, const case_info& frame) {
    // An hqc frame must not disturb the sequence around it, so the kept state is saved before any
    // stage can change it.
    const bool keeps_state = frame.hqc_en == 1;
    if (keeps_state) save_kept_state(data.curves.held());
    // An hqc frame always runs the stages. Otherwise a cached frame skips them but is still
    // smoothed with what the state holds, while a pending flash request skips both and leaves only
    // the output records to be written.
    if (keeps_state || (frame.cache_en == 0 && frame.flash_req_pending == 0)) {
        run_full_stages(log, data, in, out, frame);
        // The smoothing target follows the threshold just copied in. Without a stage run, the
        // earlier target stays in force.
        data.curves.tpf_gct = data.in.ltms.glb_clipping_thd;
    }
    if (frame.flash_req_pending == 0) quelmar_alg2_ltm_vhdr_smooth_33pts_remapping(log, data, in, out.ltm, frame);
    set_out_ltm_pipe(log, data, in, frame, out.ltm_pipe);

    // Comes after the output records for smoothing and the pipe are written, so they carry this
    // frame's result while the next frame goes on from the saved state.
    if (keeps_state) restore_kept_state(data.curves.held(), data.in.ltms.grid());
    if (frame.is_glb_only == 0 && data.in.isp.isz_sync_flag != isz_sync_off)
        back_up_for_zoom_switch(log, data, out.ltm);

    write_test_tool_lines(log, data, in.ae);
    set_out_exif(data, out.exif);
}

}  // namespace quelmar
