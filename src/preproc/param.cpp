/*
 * Maps the tuning library's words to alg2's named parameters and reports the result. Frames that
 * take new statistics read the database key, the parameter id and the words; other frames keep the
 * parameters of an earlier one. After the mapping, manual_curve_mode is forced to a known value,
 * so that the later check and its users see a mode from 0 to 2.
 */
#include "preproc/param.h"

#include "preproc/tuning_map.h"

namespace quelmar {
namespace {

constexpr const char* action = "quelmar_if3_param_action_normal";

bool is_manual_curve_mode(int32_t mode) {
    return mode >= 0 && mode <= 2;
}

// Called after a successful mapping, so a frame whose query failed logs none of these switches.
void trace_switches(const log_context& log, const alg2_in_param& p) {
    LOG_ITEM(log, action, "ltms_blkhist_mb %d\n", p.ltms_blkhist_mb);
    LOG_WARNING(log, action,
                "[DB_check] dgn_16_gain_en:%d, new_lct_clip_en:%d, min_ltm_gain:%d, r_sft_amount:%d, "
                "glb_curve_33bin_en:%d, gen_curve_mode:%d, rvevp %d, glb_contrast_en:%d, gm_smth: %d plbfe: %d\n",
                p.dgn_16_gain_en, p.new_lct_clip_en, p.min_ltm_gain, p.r_sft_amount, p.glb_curve_33bin_en,
                p.gen_curve_mode, p.rvevp, p.glb_contrast_en, p.gm_smth, p.plbfe);
    LOG_WARNING(log, action,
                "[DB_check] target_by_lv_en:%d, ref_anchor_process_en:%d, manual_mt_y_en:%d, "
                "gain_anchor_process_en:%d, glb_curve_by_real_gct_en:%d, glb_curve_4p_en:%d, cae_curve_6p_en:%d, "
                "gain_ref_mt:%d, lv_dr_en:%d, gct_lb_fix_en:%d, target_by_ratio:%d, local_dark_contrast:%d, "
                "param_version:%d\n",
                p.target_by_lv_en, p.ref_anchor_process_en, p.manual_mt_y_en, p.gain_anchor_process_en,
                p.glb_curve_by_real_gct_en, p.glb_curve_4p_en, p.cae_curve_6p_en, p.gain_ref_mt, p.lv_dr_en,
                p.gct_lb_fix_en, p.target_by_ratio, p.local_dark_contrast, p.param_version);
    LOG_WARNING(log, action,
                "[DB_check] dr_by_compression_rate_en:%d, max_tnc_gain:%d, gbr:%d, manual_gain_en:%d, "
                "manual_gain_value:%d ueie:%d lepe:%d\n",
                p.dr_by_compression_rate_en, p.max_tnc_gain, p.gbr, p.manual_gain_en, p.manual_gain_value, p.ueie,
                p.lepe);
}

void check_output(const log_context& log, const quelmar_db_key& key, const alg2_in_param& param) {
    constexpr check_point post = {"quelmar_if3_param", "quelmar_if3_param_calc_AutoDispatch_post"};
    // Shares its module and name with post, so both results are reported under the same check and
    // differ in the added key text.
    constexpr check_point key_post = {post.module, post.name, "Tone_SEMIAUTO_DISPATCH_LTM"};
    // read_tuning corrects the mode after a mapping, so the test holds from then on. Until a
    // record has been mapped, it depends on the value the record started with.
    if (is_manual_curve_mode(param.manual_curve_mode)) {
        LOG_PASS(log, post, "manual_curve_mode %d\n", param.manual_curve_mode);
    }
    LOG_PASS(log, key_post,
             "[LTM][DB] key:Sensor(0x%x)/db_ActionIDTone %d db_AppIDTone %d db_CustomIDTone %d "
             "db_CustomFeatureIDTone %d db_FeatureIDTone %d db_FlashIDTone %d db_FlashDeviceIDTone %d "
             "db_ProjectIDTone %d db_SensorIDTone %d db_SensorFeatureIDTone %d db_SensorModeIDTone %d "
             "db_YUVSizeIDTone %d db_ZoomIDTone %d db_StageIDTone %d db_CameraModuleIDTone %d db_FPSIDTone %d "
             "db_CustomFeature2IDTone %d db_StandardIDTone %d tone_groupltm_ParamID %d param_version %d\n",
             key.sensor, key.action, key.app, key.custom, key.custom_feature, key.feature, key.flash, key.flash_device,
             key.project, key.sensor, key.sensor_feature, key.sensor_mode, key.yuv_size, key.zoom, key.stage,
             key.camera_module, key.fps, key.custom_feature2, key.standard, param.param_id, param.param_version);
}

void read_tuning(const log_context& log, const quelmar_db_key& key, int32_t bv, alg2_in_param& param) {
    param.db_key = key;
    // Set before the record is tested, so the dispatch line in check_output shows the id that was
    // asked for even when the query fails.
    param.param_id = curvekit_db_param_id_by_module(log.cam_id, curvekit_module_ltm);
    if (log.tuning_record == nullptr) {
        LOG_ALWAYS(log, action, "db query fail\n");
        // Leaving here keeps the parameters of the last successful mapping in use.
        return;
    }

    // The view is given tuning_word_count words, so the record must hold at least that many.
    map_tuning(tuning_view(log.tuning_record->words, tuning_word_count), bv, param);
    // Has to come after map_tuning, which supplies the mode. A tuned value of 3, for example, is
    // replaced by 0.
    if (!is_manual_curve_mode(param.manual_curve_mode)) {
        param.manual_curve_mode = 0;
        LOG_ITEM(log, action, "wrong manual_curve_mode, should be 0 or 1 or 2");
    }
    trace_switches(log, param);
}

}  // namespace

void quelmar_if3_param_init(alg2_in_param& out) {
    // Sets this one switch and leaves the rest of the record as the caller prepared it.
    out.single_hdr_plus_en = 1;
}

void quelmar_if3_param_calc(const log_context& log, const quelmar_db& db, const quelmar_in_ae& ae, alg2_in_param& out,
                            const case_info& frame) {
    if (takes_new_statistics(frame.case_tag)) read_tuning(log, db.key, ae.bv, out);
    // Runs on frames without new statistics too. The line then pairs the current database key with
    // parameters kept from an earlier frame.
    check_output(log, db.key, out);
}

}  // namespace quelmar
