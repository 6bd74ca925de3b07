/*
 * Works out the gain between the exposure the statistics were measured at and the exposure the
 * result will be applied to. For each side, relate_exposures picks a row from the host's tables
 * into the item's state, then compares the two exposure products and derives the gains. The
 * statistics side is read first and the applied side second, since a slave camera that uses the
 * master's statistics rebuilds the first from the second. Two small items at the end pass on the
 * custom settings and the field-of-view pointer.
 */
#include "preproc/ae.h"

#include <algorithm>
#include <cmath>

#include "preproc/exposure.h"
#include "preproc/light_value.h"
#include "records/item_tables.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

constexpr const char* action = "quelmar_if3_ae_action_normal";

constexpr int32_t single_exposure_row = 4;
constexpr int32_t multi_exposure_row = 6;
constexpr uint32_t row_override_flag = 1U << 31;
// Shows up in the trace as the row index when the statistics rows were kept from an earlier frame
// instead of being read in this one.
constexpr int32_t no_row = -1;

// The host's tables of one exposure.
struct exposure_tables {
    // Untyped, because the distance between rows is the host's row size and not that of our
    // struct.
    const void* exp;
    const void* calc;

    bool missing() const { return exp == nullptr || calc == nullptr; }
    int32_t exposure_count() const { return load<int32_t>(exp, offsetof(quelmar_exp_table, count)); }
    int32_t hdr_ratio() const { return load<int32_t>(calc, offsetof(quelmar_calc_table, hdr_ratio)); }
};

// Row 4 serves a table with one exposure and row 6 one with any other count, 0 included. Chips
// that are not generic can override this through row 4 itself, whatever the count: with the top
// bit set, the remaining bits are the row, so 0x80000003 selects row 3. Too large a number is held
// at the last row.
int32_t choose_row(const exposure_tables& tables, int32_t exp_row_size, int32_t chip_id) {
    if (!is_generic_chip(chip_id)) {
        // Must start zeroed: a host row too short to reach row_override then leaves the flag clear
        // and no override is seen.
        quelmar_exp_row row{};
        read_row(tables.exp, single_exposure_row, exp_row_size, row);
        if ((row.row_override & row_override_flag) != 0) {
            return std::min(int32_t(row.row_override & ~row_override_flag), QUELMAR_AE_TABLE_ROWS - 1);
        }
    }
    return tables.exposure_count() == 1 ? single_exposure_row : multi_exposure_row;
}

// Returns the index of the rows.
int32_t read_rows(const exposure_tables& tables, const quelmar_in_ae& ae, int32_t chip_id, quelmar_exp_row& exp,
                  quelmar_calc_row& calc) {
    // One index serves both tables, so the exposure row and the calc row belong to the same
    // exposure, though their row sizes differ.
    const int32_t row = choose_row(tables, ae.aess, chip_id);
    read_row(tables.exp, row, ae.aess, exp);
    read_row(tables.calc, row, ae.acss, calc);
    return row;
}

int32_t checked_hdr_ratio(const log_context& log, const char* name, int32_t ratio) {
    if (ratio >= hdr_ratio_min) return ratio;
    LOG_ALWAYS(log, action, "Invalid %s value %d, expected not less than 1000 \n", name, ratio);
    return hdr_ratio_min;
}

// Only 0 is replaced. 1000 is neutral, since binned_product divides by 1000 again.
int32_t checked_bin_ratio(const log_context& log, const char* name, int32_t ratio) {
    if (ratio != 0) return ratio;
    LOG_WARNING(log, action, "Warning: %s %d, remapped to 1000\n", name, ratio);
    return 1000;
}

// What is known of one side of the comparison in this frame.
struct exposure_side {
    int32_t bin_ratio;
    int32_t row = no_row;
};

// False when a table is missing.
bool read_statistics_exposure(const log_context& log, ae_item_state& state, const ae_item_in& in, exposure_side& stt,
                              alg2_in_ae& out) {
    // These four are set before the tables are tested, so they reach the output even when the
    // function returns false.
    out.lv_x10 = light_value_of(in.ae.bv);
    out.cwr = in.ae.cwr;
    out.cwv = in.ae.cwv;
    out.lv_scale = 10;

    const exposure_tables tables = {in.ae.stt_exp_table, in.ae.stt_calc_table};
    // Returning here leaves the stored statistics rows and the statistics' HDR ratio as they were.
    if (tables.missing()) {
        LOG_ALWAYS(log, action, "Invalid stt_calc_setting_table \n");
        return false;
    }
    out.stt_hdr_ratio = checked_hdr_ratio(log, "stt_hdr_ratio", tables.hdr_ratio());
    state.stt_cnt = tables.exposure_count();
    stt.row = read_rows(tables, in.ae, log.chip_id, state.exp_stat, state.calc_stat);

    out.bin_ratio_stat = stt.bin_ratio;
    out.ae_ev_offset = in.common.ae;
    out.ial = in.ae.ial;
    out.reserved_ae_16 = 0;
    out.fc = in.ae.fc;
    out.fd_y_flow = in.ae.fy;
    return true;
}

// False when a table is missing.
bool read_applied_exposure(const log_context& log, ae_item_state& state, const ae_item_in& in, exposure_side& app,
                           alg2_in_ae& out) {
    const exposure_tables tables = {in.ae.app_exp_table, in.ae.app_calc_table};
    if (tables.missing()) {
        LOG_ALWAYS(log, action, "Invalid app_exp_setting_tbl \n");
        // The ratio gets a usable value even on failure, since later code may read it although the
        // gains were not computed.
        out.app_hdr_ratio = hdr_ratio_min;
        return false;
    }
    out.app_hdr_ratio = checked_hdr_ratio(log, "app_hdr_ratio", tables.hdr_ratio());
    LOG_WARNING(log, action, "dol_fus_mode %d\n", in.common.dol_fus_mode);
    state.app_cnt = tables.exposure_count();
    app.row = read_rows(tables, in.ae, log.chip_id, state.exp_apply, state.calc_apply);
    out.bin_ratio_apply = app.bin_ratio;
    return true;
}

// The exposure at which this camera would have measured the master's statistics: its applied one, less the
// difference in mid-tone gain and with the master's ISP gain undone.
quelmar_exp_row exposure_for_master_statistics(const ae_item_state& state, int32_t mlct_gain, bool in_stops) {
    // `ev` runs opposite to exposure and counts 1000 to a stop: an mlct_gain of 2048 adds 1000 to
    // `ev` in one branch and halves exposure_ns in the other. A gain of 0 means no correction. The
    // row keeps this camera's own isp_gain, so in cal_gains both sides carry the same ISP gain.
    quelmar_exp_row row = state.exp_apply;
    const int32_t master_gain = state.exp_stat.isp_gain;
    if (in_stops) {
        if (mlct_gain != 0) row.ev += to_int(std::log2(double(mlct_gain) / q10_one) * 1000);
        if (master_gain != 0 && row.isp_gain != 0) {
            row.ev = to_int(row.ev + std::log2(double(master_gain) / row.isp_gain) * 1000);
        }
    } else {
        if (mlct_gain != 0) row.exposure_ns = div_round_or_zero(row.exposure_ns * q10_one, mlct_gain);
        if (master_gain != 0) row.exposure_ns = div_round_or_zero(row.exposure_ns * row.isp_gain, master_gain);
    }
    return row;
}

// Leaves out the ISP gain, which cal_gains brings in separately. The product is formed before
// dividing by 1000, so that small values are not lost.
int64_t binned_product(const quelmar_exp_row& exp, const quelmar_calc_row& calc, int32_t bin_ratio) {
    return exposure_product(exp.exposure_ns * bin_ratio * exp.afe_gain / 1000, calc.dcg_gain);
}

// From se_ev_diff, or with `in_stops` from the rows' exposure values, to the gains of the whole chain.
void cal_gains(const log_context& log, const ae_item_state& state, bool in_stops, alg2_in_ae& out) {
    const digital_gains stt = {isp_gain_q10(state.exp_stat.isp_gain), out.stt_hdr_ratio};
    const digital_gains app = {isp_gain_q10(state.exp_apply.isp_gain), out.app_hdr_ratio};
    // An empty result means that the gain could not be formed, and a neutral gain of 1.0 is used.
    // With `in_stops` the test still applies, but the value then comes from the difference of the
    // two rows' `ev`.
    if (const std::optional<int32_t> gain = cal_stat_apply_ev_gain(out.se_ev_diff, stt, app)) {
        out.stat_apply_ev_gain = in_stops ? gain_of_ev(state.exp_stat.ev - state.exp_apply.ev) : *gain;
    } else {
        LOG_ALWAYS(log, action, "divide by zero warning, stt_se_isp_gain %d, stt_hdr_ratio %d\n", stt.isp_gain,
                   stt.hdr_ratio);
        out.stat_apply_ev_gain = q10_one;
    }
    // Has to follow both branches, as it starts from the gain finally chosen.
    out.stat_apply_ev_gain_adj = without_ev_offset(out.stat_apply_ev_gain, out.ae_ev_offset);
    out.app_se_isp_gain = app.isp_gain;
    // An ISP gain of 0 is put out as 1.0 in these two fields, while app_se_isp_gain keeps the 0.
    out.stt_se_isp_gain = stt.isp_gain != 0 ? stt.isp_gain : q10_one;
    out.isp_gain = app.isp_gain != 0 ? app.isp_gain : q10_one;
}

void trace_exposure(const log_context& log, const char* label, int32_t number, int32_t row, const quelmar_exp_row& exp,
                    const quelmar_calc_row& calc, int32_t hdr_ratio) {
    LOG_WARNING(log, action,
                "%s: %d, exp_tbl_idx: %d, exposure_ns: %lld, afe_gain: %d, dcg_gain: %d, isp_gain: %d, hdr_ratio: %d\n",
                label, number, row, static_cast<long long>(exp.exposure_ns), exp.afe_gain, calc.dcg_gain, exp.isp_gain,
                hdr_ratio);
}

void relate_exposures(const log_context& log, ae_item_state& state, const ae_item_in& in, alg2_in_ae& out,
                      const case_info& frame) {
    exposure_side stt = {checked_bin_ratio(log, "bin_ratio_stat", in.ae.brs)};
    exposure_side app = {checked_bin_ratio(log, "bin_ratio_apply", in.ae.bra)};
    // Must precede both reads, or the applied side would still be read from its own tables.
    if (frame.hqc_en != 0) {
        in.ae.app_calc_table = in.ae.stt_calc_table;
        in.ae.app_exp_table = in.ae.stt_exp_table;
    }
    // A missing table on either side ends the item here: the gains in `out` are not updated, and
    // neither the trace nor the success line is logged.
    if (takes_new_statistics(frame.case_tag) && !read_statistics_exposure(log, state, in, stt, out)) return;
    if (!read_applied_exposure(log, state, in, app, out)) return;

    const bool in_stops = in.param.ueie != 0;
    if (frame.sync_mode == QUELMAR_SYNC_MASTER) out.sync_hdr_ratio = out.app_hdr_ratio;
    // Needs both rows in place: the applied one as a base, and the master's ISP gain from
    // exp_stat, which is then overwritten. calc_stat is not replaced, so the dcg_gain of the
    // statistics side remains that of the statistics row.
    if (frame.sync_mode == QUELMAR_SYNC_SLAVE_MASTER_STATS) {
        state.exp_stat = exposure_for_master_statistics(state, in.pipe.mlct_gain, in_stops);
        out.stt_hdr_ratio = out.app_hdr_ratio;
    }
    out.se_ev_diff = cal_se_ev_diff(binned_product(state.exp_stat, state.calc_stat, stt.bin_ratio),
                                    binned_product(state.exp_apply, state.calc_apply, app.bin_ratio));
    cal_gains(log, state, in_stops, out);
    out.pline_index_f = state.exp_apply.ev;
    out.pline_index_f_max = out.pline_index_f + 1;
    out.pline_index_f_min = out.pline_index_f - 1;
    // Must come after cal_gains, which sets both fields. stat_apply_ev_gain still contains the
    // real ISP gains.
    if (in.param.rev_dgn_en != 0) out.stt_se_isp_gain = out.isp_gain = q10_one;

    trace_exposure(log, "[stt] ae_mag_num", in.common.mn, stt.row, state.exp_stat, state.calc_stat, out.stt_hdr_ratio);
    trace_exposure(log, "[app] ae_req_num", in.common.rn, app.row, state.exp_apply, state.calc_apply,
                   out.app_hdr_ratio);
    LOG_WARNING(log, action, "se_ev_diff %d, stat_apply_ev_gain: %d\n", out.se_ev_diff, out.stat_apply_ev_gain);
    LOG_WARNING(log, action, "'%s' successed \n", action);
}

// Reports passes only: a check that does not hold writes no line and stops nothing. Request 0
// passes the second check even with both values at 0.
void check_input(const log_context& log, const quelmar_in_ae& ae) {
    constexpr check_point pre = {"quelmar_if3_ae", "quelmar_if3_ae_calc_AutoDispatch_pre"};
    if (ae.app_calc_table != nullptr && ae.app_exp_table != nullptr && ae.stt_calc_table != nullptr &&
        ae.stt_exp_table != nullptr && ae.acss != 0 && ae.aess != 0) {
        LOG_PASS(log, pre, "ae table check !=null !=0 app calc %p exp %p stt calc %p exp %p calc_sz %d exp_sz %d\n",
                 ae.app_calc_table, ae.app_exp_table, ae.stt_calc_table, ae.stt_exp_table, ae.acss, ae.aess);
    }
    if (log.req_num == 0 || (ae.cwr != 0 && ae.cwv != 0)) {
        LOG_PASS(log, pre, "check >0 ae_cwr %u ae_cwv %u\n", ae.cwr, ae.cwv);
    }
}

void check_output(const log_context& log, const alg2_in_ae& ae) {
    constexpr check_point post = {"quelmar_if3_ae", "quelmar_if3_ae_calc_AutoDispatch_post"};
    LOG_VERDICT(log, post, ae.app_hdr_ratio >= 0 && ae.stt_hdr_ratio >= 0, "preproc ae",
                "check >=0 app_hdr_ratio %d stt_hdr_ratio %d\n", ae.app_hdr_ratio, ae.stt_hdr_ratio);
}

}  // namespace

void quelmar_if3_ae_calc(const log_context& log, ae_item_state& state, const ae_item_in& in, alg2_in_ae& out,
                         const case_info& frame) {
    check_input(log, in.ae);
    // In other cases neither the state nor `out` is touched, so the check below then looks at the
    // ratios `out` already held.
    if (has_statistics(frame.case_tag) || frame.case_tag == case_no_result_yet) {
        relate_exposures(log, state, in, out, frame);
    }
    check_output(log, out);
}

void quelmar_if3_custom_glb_calc(const quelmar_in_custom_glb& custom_glb, alg2_in_custom_glb& out,
                                 const case_info& frame) {
    // When disabled, `out` keeps its earlier content and is not cleared.
    if (frame.custom_glb_en != 0) out = custom_glb;
}

void quelmar_if3_ae_fov_calc(const log_context& log, const quelmar_in_ae_fov_info* fov_info, alg2_in_ae_fov& out,
                             const case_info& frame) {
    // Cleared first, so that the early returns leave null and not the pointer of an earlier frame.
    // The pointer is passed on without copying what it points to, so that data must stay alive as
    // long as `out` is used.
    out.rt_fov_align_ptr = nullptr;
    if (frame.sync_mode == QUELMAR_SYNC_OFF) return;
    if (fov_info == nullptr) {
        LOG_ALWAYS(log, __func__, " error: ae_fov null\n");
        return;
    }
    LOG_ALWAYS(log, __func__, " in->p_calc_in_ae_fov->rt_fov_align_ptr %p\n", fov_info->rt_fov_align_ptr);
    out.rt_fov_align_ptr = fov_info->rt_fov_align_ptr;
}

}  // namespace quelmar
