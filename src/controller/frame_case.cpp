/*
 * Sorts a frame into the case that settles how it is handled. decide_frame_case() copies the input
 * flags, updates the request latches, decides on reuse and only then picks the tag, since each
 * step reads what an earlier one wrote to `frame`. The latches are written only on a request and
 * must otherwise arrive in `frame` with their previous values. The tuning words come straight from
 * the record in the log context.
 */
#include "controller/frame_case.h"

#include <cstdio>

namespace quelmar {
namespace {

constexpr const char* name = controller_calc_name;

// The tuning words that are needed before pre-processing has read the tuning.
constexpr int word_linear_in_any_app = 438;  // 1: manual exposure gives identity curves, whatever the App id
constexpr int word_gbr = 996;
constexpr int word_linear_mode = 1376;
constexpr int word_manual_gain_en = 1378;

// The words that open every trace of the case.
std::array<char, 160> request_text(const if3_calc_in_table& in, const frame_history& history) {
    // Longer text is cut at 159 characters. The array is returned by value, so data() on the
    // result of a call is valid only within the same full expression.
    std::array<char, 160> text;
    std::snprintf(text.data(), text.size(), "is_get_last_result %d %d %p %p %p %p", history.last_result_marker,
                  in.common->igls, in.ae->app_exp_table, in.ae->stt_exp_table, in.ae->app_calc_table,
                  in.ae->stt_calc_table);
    return text;
}

bool is_global_only(const log_context& log, const quelmar_in_custom_glb& custom) {
    const int32_t gbr = log.tuning_record->words[word_gbr];
    const int32_t manual_gain_en = log.tuning_record->words[word_manual_gain_en];
    // One of the three is enough; for gbr, 1023 does not count yet and 1024 does.
    const bool global_only = gbr > 1023 || custom.cust_glb_only != 0 || manual_gain_en > 0;
    LOG_WARNING(log, name, "is_glb_only %u | gbr %d cust_glb_only %u manual_gain_en %d\n", unsigned{global_only}, gbr,
                custom.cust_glb_only, manual_gain_en);
    return global_only;
}

bool is_linear(const log_context& log, const if3_calc_in_table& in) {
    const int32_t* tuning = log.tuning_record->words;
    const bool linear_by_exposure = in.ae->iam == 1 && (in.db->key.app == 0 || tuning[word_linear_in_any_app] == 1) &&
                                    log.debug.ae_mgr_preview_update == 0;
    // One of these four terms suffices, while the exposure term needs iam, the app or its tuning
    // word, and no preview update together.
    return linear_by_exposure || in.common->linear_mode != 0 || log.debug.mock_enable != 0 ||
           tuning[word_linear_mode] != 0;
}

void copy_flags(const log_context& log, const if3_calc_in_table& in, case_info& frame) {
    const quelmar_common& common = *in.common;
    frame.is_get_last_result = common.igls;
    frame.force_do_algo = common.fda;
    frame.cache_en = in.ae->ach;
    // While first_isz_req holds another value, se is ignored, so subsample cannot keep the frame
    // from the normal case.
    frame.subsample = in.isz->first_isz_req == QUELMAR_NO_ISZ_SWITCH ? in.ae->se : 0;
    frame.hqc_en = common.ihqc;
    frame.non_zsd_cap = common.inzc;
    frame.custom_glb_en = int32_t(in.custom_glb->custom_glb_en);
    frame.is_glb_only = is_global_only(log, *in.custom_glb);
    // Needs is_glb_only from the line above: a global-only frame takes no part in sync, whatever
    // mode the input asks for.
    frame.sync_mode = frame.is_glb_only != 0 ? int32_t{QUELMAR_SYNC_OFF} : common.sync_mode;
    frame.force_do_more = frame.hqc_en != 0 || in.traw_stat->tle != 0 || frame.is_glb_only != 0;
    frame.ltm_linear_mode = is_linear(log, in);
}

// Statistics up to a capture or a flash request are not of the preview, so the curves wait until they have passed.
void latch_requests(const if3_calc_in_table& in, case_info& frame) {
    if (frame.hqc_en != 0 || frame.non_zsd_cap != 0) frame.capture_req_latch = in.common->rn;
    if (in.db->key.flash == 2 || in.db->key.flash == 4) frame.flash_req_latch = in.common->rn;
    // A latch of 10 is pending while mn is at most 10 and no longer at 11.
    frame.flash_req_pending = frame.flash_req_latch >= in.common->mn;
}

bool reuses_last_result(const log_context& log, const quelmar_common& common, bool has_curves, const case_info& frame) {
    const bool left_to_sync = common.sync_follower == 1 && frame.is_glb_only == 0 && log.tuning_w1435 == 1;
    // An hqc frame sets the latch but does not wait for it, whereas a non_zsd_cap frame may reuse
    // the curves on its own request.
    const bool behind_capture = has_curves && frame.capture_req_latch >= common.mn && frame.hqc_en != 1 &&
                                (frame.is_get_last_result == 0 || frame.non_zsd_cap == 1);
    return common.reuse_last_result == 1 || left_to_sync || behind_capture;
}

frame_case choose_case(const log_context& log, const if3_calc_in_table& in, const frame_history& history,
                       const case_info& frame) {
    // Reuse outranks sync, and sync outranks the tests on the last result.
    if (frame.reuse_last_result != 0) return case_reuse;
    if (frame.sync_mode == QUELMAR_SYNC_MASTER) return case_sync_master;
    if (frame.sync_mode != QUELMAR_SYNC_OFF) {
        const frame_case tag =
            frame.sync_mode == QUELMAR_SYNC_SLAVE_MASTER_STATS ? case_slave_master_stats : case_slave_own_stats;
        LOG_WARNING(log, name, "case %d %s %d\n", tag, request_text(in, history).data(), frame.sync_mode);
        return tag;
    }
    if (frame.is_get_last_result == 1 && history.last_result_marker != 1) {
        LOG_WARNING(log, name, "case 1 %s %d\n", request_text(in, history).data(), 0);
        return case_no_result_yet;
    }

    LOG_WARNING(log, name, "case 2 %s %d | %d\n", request_text(in, history).data(), in.common->ihqc, in.ltms->bi);
    if (frame.is_get_last_result == 0 && frame.subsample == 0) {
        return frame.cache_en != 0 ? case_ae_cache_hit : case_normal;
    }
    // With is_get_last_result at 1 the marker is known to be 1 here, as other markers have
    // returned above.
    if (frame.is_get_last_result == 1 && in.ltms->bi != 0) {
        LOG_WARNING(log, name, "is_get_last_result on\n");
        return case_last_result;
    }
    return case_nothing_new;
}

}  // namespace

void decide_frame_case(const log_context& log, const if3_calc_in_table& in, const frame_history& history,
                       case_info& frame) {
    const quelmar_common& common = *in.common;
    LOG_WARNING(log, name, "%s %d %d %d %d %d %d %d\n", request_text(in, history).data(), common.ihqc,
                in.isz->first_isz_req, common.inzc, common.reuse_last_result, frame.capture_req_latch, common.mn,
                in.ae->se);
    copy_flags(log, in, frame);
    // Comes before the reuse decision, so that a request made by this very frame already counts.
    latch_requests(in, frame);
    frame.reuse_last_result = reuses_last_result(log, common, history.has_curves, frame);
    frame.case_tag = choose_case(log, in, history, frame);
    if (frame.case_tag == case_last_result) {
        // These two replace what copy_flags() set, so they have to come after it.
        frame.cache_en = 0;
        frame.force_do_more = 1;
    }
}

}  // namespace quelmar
