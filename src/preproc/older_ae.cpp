// The two older items that come from auto exposure.
#include <algorithm>

#include "preproc/exposure.h"
#include "preproc/older_preproc.h"

namespace quelmar {
namespace {

// The last of the frame's exposures. A count that is out of range chooses the last row.
int last_row(const quelmar_if2_exposures& exposures) {
    // The subtraction is unsigned, so a count of 0 wraps to 4294967295 and the minimum picks the
    // last row of the array, as it does for a count above the array's size. A count of 1 gives row
    // 0.
    return int(std::min<uint32_t>(exposures.count - 1, std::size(exposures.rows) - 1));
}

int64_t product_of(const quelmar_if2_exposure& row) {
    return exposure_product(row.exposure_ns * row.afe_gain, row.dcg_gain);
}

// The index is a running value: the old one gives the delta, and the new one replaces it once the
// trace has shown both. Going from 50 to 40 gives delta_ev 10 and a step of (80 + 5) / 10 = 8, so
// pline_index_f is 9, between a minimum of 8 and a maximum of 10.
void follow_ev_index(const older_log& log, int32_t& pre_ev_idx, int32_t ev_idx, alg1_in_ae& out) {
    out.delta_ev = pre_ev_idx - ev_idx;
    const int32_t step = (out.delta_ev * 8 + 5) / 10;  // 0.8 of the change
    out.pline_index_f = step + 1;
    out.pline_index_f_max = step + 2;
    out.pline_index_f_min = step;
    OLDER_LOG(log,
              "pline_index_f %d, pline_index_f_max: %d, pline_index_f_min %d pre_ev_idx %d ev_idx %d delta_ev %d\n",
              out.pline_index_f, out.pline_index_f_max, out.pline_index_f_min, pre_ev_idx, ev_idx, out.delta_ev);
    pre_ev_idx = ev_idx;
}

void relate_exposures(const older_log& log, const quelmar_if2_in_ae& in, alg1_in_ae& out) {
    const quelmar_if2_exposure& stt = in.stt.rows[last_row(in.stt)];
    const quelmar_if2_exposure& app = in.app.rows[last_row(in.app)];
    out.se_ev_diff = cal_se_ev_diff(product_of(stt), product_of(app));
    out.stt_se_isp_gain = isp_gain_q10(stt.isp_gain);
    out.isp_gain = isp_gain_q10(app.isp_gain);

    // Both HDR ratios are read from out, so preproc_ae has to store them there before it calls
    // this function.
    const std::optional<int32_t> gain = cal_stat_apply_ev_gain(out.se_ev_diff, {out.stt_se_isp_gain, out.stt_hdr_ratio},
                                                               {out.isp_gain, out.app_hdr_ratio});
    if (!gain) {
        OLDER_LOG(log, "divide by zero warning, stt_se_isp_gain %d, stt_hdr_ratio %d\n", out.stt_se_isp_gain,
                  out.stt_hdr_ratio);
    }
    // Without a gain the factor falls back to 1.0 in Q10, which leaves the statistics' levels as
    // they are.
    out.stat_apply_ev_gain = gain.value_or(q10_one);
    // The global clipping threshold is computed from the copy and the local clip forecast from
    // stat_apply_ev_gain itself, so changing one alone makes the two disagree.
    out.stat_apply_ev_gain_copy = out.stat_apply_ev_gain;
}

void trace_exposure(const older_log& log, const char* label, int32_t number, const quelmar_if2_exposures& exposures,
                    int32_t hdr_ratio) {
    // The same row choice as in relate_exposures, so the trace shows the values that were used.
    const int index = last_row(exposures);
    const quelmar_if2_exposure& row = exposures.rows[index];
    OLDER_LOG(log,
              "%s: %d, exp_tbl_idx: %d, exposure_ns: %lld, afe_gain: %d, dcg_gain: %d, isp_gain: %d, hdr_ratio: %d\n",
              label, number, index, static_cast<long long>(row.exposure_ns), row.afe_gain, row.dcg_gain, row.isp_gain,
              hdr_ratio);
}

}  // namespace

void preproc_ae(const older_log& log, int32_t& pre_ev_idx, const quelmar_if2_in_ae& in, alg1_in_ae& out) {
    // A mismatch is only reported; the record is processed all the same.
    if (log.req_num != in.req_num) {
        OLDER_LOG(log, "Request number mismatch, mw_req_num %d, ae_req_num %d \n", log.req_num, in.req_num);
    }
    // Clears what an earlier call left. The previous index lives outside the record, in
    // pre_ev_idx, and so survives this.
    out = {};
    out.lv_x10 = in.lv_x10;
    out.cwr = in.cwr;
    out.cwv = in.cwv;
    out.lv_scale = 10;
    follow_ev_index(log, pre_ev_idx, in.app.rows[0].ev_idx, out);

    // The message shows the raw value; the maximum below then raises it, so 800 is used as 1000.
    if (in.app_hdr_ratio < hdr_ratio_min) {
        OLDER_LOG(log, "Invalid hdr ratio value %d, expected not less than 1000 \n", in.app_hdr_ratio);
    }
    out.stt_hdr_ratio = in.stt_hdr_ratio;
    out.app_hdr_ratio = std::max(in.app_hdr_ratio, hdr_ratio_min);
    relate_exposures(log, in, out);

    trace_exposure(log, "[stt] ae_mag_num", in.mag_num, in.stt, out.stt_hdr_ratio);
    trace_exposure(log, "[app] ae_req_num", in.req_num, in.app, out.app_hdr_ratio);
    OLDER_LOG(log, "se_ev_diff %d, stat_apply_ev_gain: %d\n", out.se_ev_diff, out.stat_apply_ev_gain);
    log_succeeded(log, __func__);
}

void preproc_pipe(const older_log& log, const quelmar_pipe_info& in, alg1_in_pipe& out) {
    // Fields not named here return to their defaults. Both gains start at 1.0 in Q10, and
    // preproc_ltms later passes ltm_gain_gma to set_glb_clipping_thd.
    out = {.cae_enable = in.ctrl_enable,
           .cust_ae_en = in.cust_ae_en,
           .ltm_gain_lnr = q10_one,
           .ltm_gain_gma = q10_one,
           .tone_mode = in.tone_mode,
           .tone = std::to_array(in.tone),
           .thd = std::to_array(in.th),
           .am = in.am};
    OLDER_LOG(log, "req: %d cae_enable %d cust_ae_en %d ltm_gain_lnr %d ltm_gain_gma %d tone_mode %d\n", in.req_num,
              out.cae_enable, out.cust_ae_en, out.ltm_gain_lnr, out.ltm_gain_gma, out.tone_mode);
    OLDER_LOG(log, "dark_tone %7d mid_tone %7d bright_tone %7d\n", out.tone[0], out.tone[1], out.tone[2]);
    OLDER_LOG(log, "dark_thd  %7d mid_thd  %7d bright_thd  %7d\n", out.thd[0], out.thd[1], out.thd[2]);
    log_succeeded(log, __func__);
}

}  // namespace quelmar
