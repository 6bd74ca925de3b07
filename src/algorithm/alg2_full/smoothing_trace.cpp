// Tools parse these two lines, so the fields that the variant does not have stay in them, with fixed values.
#include <bit>

#include "algorithm/alg2_full/smoothing_steps.h"

namespace quelmar {
namespace {

// Settings come from the copy in `data.in`, but the parameter id is handed in from the live set.
// evg, delta_ev, xs and s describe the last frame that was smoothed over time, so after a
// global-only frame they repeat older values.
void trace_summary(const log_context& log, const alg2_full_data& data, int32_t param_id) {
    const alg2_in_param& param = data.in.param;
    const alg2_in_ae& ae = data.in.ae;
    const alg2_in_ltms& ltms = data.in.ltms;
    const alg2_full_version& version = data.version;
    const full_smoothing& smoothing = data.smoothing;
    // The arguments are matched to the format by position alone, so a field has to be added or
    // moved in both places. pass is 1 when `para_1` equals `ltm_so`, which `remember_frame` has
    // set before this runs. gct is the frame's own threshold and gctr the held one. delta_ev is in
    // thousandths of a stop, xs is the speed of the threshold and s that of the curves.
    LOG_GENERAL(log, smoothing_name,
                "cid 0 req %d ltm_precheck/so:%d,%d para:%d,%d,%d pass:%d "
                "date 0 ltm_db_size 0 curvekit_db_size 0 dbsize_check_pass 0 db_param_id %d lcl_bin %d spf_s %d "
                "ltm_blk %d %d gct %d gctr %d ltmso_ct %d evg %f f %d cwr %d cwv %d aao_hdrr %d aeif_hdrr %d "
                "delta_ev %d xs %d s %d face_tpf_dis: %d face_tpf_s: %d $Rev: %d $ cb_ver %d "
                "subsample 0 cache_en 0 ltms_gctr 4095 ltm_gctr %d ltms_lcl %d algo_thd_done 1 "
                "flash_lock 0 c2p 0 saeg 1024 2mc 0 rc %d touch 0  df -1 amg %d appev %d ae_mau 0 0 gm %d "
                "case 0 tone_mode 0 force_do_algo 0 cust_ae 0 wglb %d d/a/b %d %d %d gcr %d rrc 0 gcs %d gct_r_en %d "
                "tpf_mode 0 hlc_protect_en %d pred_HLC %d rvevp %d\n",
                log.req_num, version.ltm_precheck, version.ltm_so, version.para_0, version.para_1,
                param.param_version_copy, version.para_1 == version.ltm_so, param_id, ltms.curve_bin_num,
                param.nvram_size, ltms.blk_y_num, ltms.blk_x_num, data.curves.tpf_gct, data.curves.tpf_clip_th,
                ltms.ltmso_ct, double{smoothing.evc_ratio}, ae.pline_index_f, ae.cwr, ae.cwv, ae.stt_hdr_ratio,
                ae.app_hdr_ratio, smoothing.cwr_cwv_diff, smoothing.ltm_speed, smoothing.x_speed, param.face_tpf_dis,
                param.face_tpf_s, alg2_revision, version.alg_revision, data.ltms_info.ltm_clipping_thd, param.ltms_lcl,
                param.rc, log.stt_mag_num, ae.ae_ev_offset, log.debug.glb_enable, param.wglb, param.anchor_blend_b,
                param.anchor_blend_e, param.anchor_blend_c, param.glb_contrast_rat, param.gcs, param.gct_r_en,
                param.hlc_protect_en, data.ltms_info.pred_HLC, param.rvevp);
}

// The key is reinterpreted as 32-bit words and printed with slashes between them, so a key of 16
// bytes shows as four numbers. `std::bit_cast` makes the build fail if the key's size is not a
// whole number of words. cwv and cwr may show the 1 that smoothing puts in place of a zero.
void trace_input_check(const log_context& log, const alg2_full_data& data, const alg2_in_param& live_param,
                       const case_info& frame) {
    using db_ids = words<sizeof(quelmar_db_key) / sizeof(int32_t)>;
    const char* const ltm_gen = "v2";
    const alg2_in_ae& ae = data.in.ae;
    // Written only with `log_bit6` set, unlike the summary, which has no such condition here.
    LOG_IF(log.debug.log_bit6, log, smoothing_name,
           "[0,0] InputDataCheck req %d stt_mag_num %d cwv %d cwr %d touch 0 face %d fdy 0 lv %d "
           "subsample 0 cache_en 0 ae_info_hdrr %d %s db_id %d non_zsd_cap 0 hqc_en %d ae_lock %d ae_manual 0 "
           "se_exp_diff %d stat_ispg %d apply_ispg %d app_ev %d ltm_gen %s, cust_en 0, , ct_sel: %d, gy: %d %d\n",
           log.req_num, log.stt_mag_num, ae.cwv, ae.cwr, ae.fc, ae.lv_x10, ae.app_hdr_ratio,
           joined(std::bit_cast<db_ids>(live_param.db_key), "%d", "/").c_str(), live_param.param_id, frame.hqc_en,
           ae.ial, ae.se_ev_diff, ae.stt_se_isp_gain, ae.isp_gain, ae.ae_ev_offset, ltm_gen,
           data.in.param.ltms_param_127, data.global.gy, data.global.gy_en);
}

}  // namespace

void trace_smoothing(const log_context& log, const alg2_full_data& data, const alg2_in_param& live_param,
                     const case_info& frame) {
    // Runs at the end of the frame's smoothing, so both lines show the state after the update.
    trace_summary(log, data, live_param.param_id);
    trace_input_check(log, data, live_param, frame);
}

}  // namespace quelmar
