/*
 * Turns the host's per-frame camera data into the ISP record that later items read. Init fills the
 * record with neutral values; calc then overwrites them, but only on frames that take new
 * statistics, so on other frames the last values stay. Within calc the block grid is settled
 * first, because the shading gains are computed for that grid. The shading grids are kept by the
 * caller, and the zoom windows are rescaled to a common range before they are judged usable or
 * not.
 */
#include "preproc/isp.h"

#include <algorithm>

#include "utility/arithmetic.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

constexpr const char* action = "quelmar_if3_isp_action_normal";

// Reads the field at its offset in the host's memory. tsf_info must not be null here, so both
// callers test it first.
const void* table_of_tsf(const void* tsf_info) {
    return load<const void*>(tsf_info, offsetof(quelmar_tsf_info, table));
}

// Only traces: a value that fails a check loses its pass line, but the calculation goes on.
void check_input(const log_context& log, const quelmar_common& common, const void* tsf_info) {
    constexpr check_point pre = {"quelmar_if3_isp", "quelmar_if3_isp_calc_AutoDispatch_pre"};
    if (log.debug.log_dispatch == 0) return;
    if (common.tw != 0 && common.th != 0)
        LOG_PASS(log, pre, "tg size tg_width %d tg_height %d\n", common.tw, common.th);
    if (tsf_info != nullptr && table_of_tsf(tsf_info) != nullptr) LOG_PASS(log, pre, "tsf_info %p\n", tsf_info);
    if (common.bx >= 1 && common.bx <= max_blk_x && common.by >= 1 && common.by <= max_blk_y) {
        LOG_PASS(log, pre, "blk_x_num %d blk_y_num %d\n", common.bx, common.by);
    }
}

void read_geometry(const quelmar_common& common, alg2_in_isp& out) {
    // Limits the counts to what the record can hold, so a bx of 0 becomes 1. The rows and columns
    // of lsc_table are walked with these counts.
    out.blk_x_num = std::clamp(common.bx, 1, max_blk_x);
    out.blk_y_num = std::clamp(common.by, 1, max_blk_y);
    out.tg_width = common.tw;
    out.tg_height = common.th;
    out.crop_x = common.x;
    out.crop_y = common.y;
    out.crop_w = common.w;
    out.crop_h = common.h;
}

void trace_shading(const log_context& log, const shading_grids& grids, const alg2_in_isp& isp) {
    constexpr const char* name = "get_shading_gain_table";
    // Leaves before any row is formatted when neither log that could show it is on.
    if (log.debug.log_item == 0 && log.debug.log_warning == 0) return;
    for (int row = 0; row <= tsf_cells; ++row) {
        LOG_ITEM(log, name, "tsf_gain_table %d:%s\n", row, joined(grids.tsf_gain_table[row], " %d").c_str());
    }
    const int32_t step_x = corner_step(isp.blk_x_num);
    // Gains sit on block corners, and n blocks in a row have n + 1 corners, hence the extra row
    // and column.
    for (const block corner : blocks_of({isp.blk_y_num + 1, isp.blk_x_num + 1})) {
        const int32_t x = corner.col * step_x;
        const int32_t y = corner.row * corner_step(isp.blk_y_num);
        if (!is_beyond_tsf_table(x, y)) continue;
        LOG_ITEM(log, name, "invalid tsf grid table index ori_x_idx: %d, ori_y_idx: %d, rem_w: %d, j: %d, ori_w: %d\n",
                 x >> 10, y >> 10, step_x, corner.col, q10_one);
    }
    for (int row = 0; row <= isp.blk_y_num; ++row) {
        LOG_ITEM(log, name, "tsf_grid_table %d:%s\n ", row, joined(grids.tsf_grid_table[row], " %d").c_str());
    }
    for (int row = 0; row < isp.blk_y_num; ++row) {
        // Rows are max_blk_x apart however many columns the frame uses, so the offset must not use
        // blk_x_num.
        const auto gains = std::span(isp.lsc_table).subspan(row * max_blk_x, max_blk_x);
        LOG_WARNING(log, name, "lsc_table %d:%s\n", row, joined(gains, " %d").c_str());
    }
}

// Without a table the last gains stay.
void read_shading(const log_context& log, shading_grids& grids, const void* tsf_info, alg2_in_isp& out) {
    // Here tsf_table_missed keeps its last value too; it becomes 1 only when tsf_info is present
    // and its table is null.
    if (tsf_info == nullptr) {
        LOG_ALWAYS(log, action, "tsf_info NULL");
        return;
    }
    const void* const table = table_of_tsf(tsf_info);
    out.tsf_table_missed = table == nullptr ? 1 : 0;
    if (table == nullptr) {
        LOG_ALWAYS(log, action, "input TSF table is missed\n");
        return;
    }
    get_shading_gain_table(table, {out.blk_y_num, out.blk_x_num}, grids, out.lsc_table);
    trace_shading(log, grids, out);
}

// Scales two bounds from 0..size to 0..4095.
void normalise_axis(int32_t& start, int32_t& end, int32_t& size) {
    // With size 4000 the scale is 1048, so a bound of 1000 becomes 1023 and one of 4000 becomes
    // 4094. Size 0 gives a scale of 1.0 and leaves the bounds alone.
    const int64_t scale_q10 = size != 0 ? div_round_or_zero(level_max * q10_one, size) : q10_one;
    start = int32_t((scale_q10 * start + q10_one / 2) >> 10);
    end = int32_t((scale_q10 * end + q10_one / 2) >> 10);
    size = level_max;
}

void normalise(quelmar_fov_window& window) {
    normalise_axis(window.x_start, window.x_end, window.width);
    normalise_axis(window.y_start, window.y_end, window.height);
}

words<4> bounds_of(const quelmar_fov_window& window) {
    return {window.x_start, window.x_end, window.y_start, window.y_end};
}

// All four bounds of one window must equal the value; a window with just some of them at -1 does
// not count.
bool either_is_all(const quelmar_in_isz& isz, int32_t value) {
    const words<4> all = {value, value, value, value};
    return bounds_of(isz.stt) == all || bounds_of(isz.app) == all;
}

// Null when the windows are usable.
const char* reason_to_bypass(const quelmar_in_isz& as_sent, const quelmar_in_isz& normalised) {
    // The -1 marks are looked for in the values as sent, since scaling can change them: at width
    // 2000 the scale is 2097 and -1 becomes -2.
    if (either_is_all(as_sent, -1)) return "detect invalid fov info";
    if (either_is_all(normalised, 0)) return "warning, please check the fov info";
    if (bounds_of(normalised.stt) == bounds_of(normalised.app)) return "warning, stt FOV equals to app FOV";
    return nullptr;
}

void read_isz(const log_context& log, const quelmar_in_isz& isz, alg2_in_isp& out) {
    LOG_WARNING(log, action,
                "[LTM_GET_ISZ_INFO] cam_id %d first_isz_req %d "
                "[STT] full_width %d, full_height %d, left %d, right %d, top %d, bottom %d "
                "[APP] full_width %d, full_height %d, left %d, right %d, top %d, bottom %d",
                log.cam_id, isz.first_isz_req, isz.stt.width, isz.stt.height, isz.stt.x_start, isz.stt.x_end,
                isz.stt.y_start, isz.stt.y_end, isz.app.width, isz.app.height, isz.app.x_start, isz.app.x_end,
                isz.app.y_start, isz.app.y_end);
    // The record gets its own copy to scale, so `isz` still holds the sent values for the check
    // below.
    out.isz_info = isz;
    normalise(out.isz_info.stt);
    normalise(out.isz_info.app);

    const char* const reason = reason_to_bypass(isz, out.isz_info);
    // The flag alone tells whether the windows may be used; they are stored in either case.
    out.isz_sync_flag = reason == nullptr ? isz_sync_usable : isz_sync_off;
    if (reason != nullptr) {
        LOG_WARNING(log, action, "[LTM_GET_ISZ_INFO] first_isz_req %d %s, bypass isz sync\n", isz.first_isz_req,
                    reason);
    }
}

}  // namespace

void quelmar_if3_isp_init(const log_context& log, const quelmar_common& init_common, alg2_in_isp& out) {
    // Unit gain leaves the levels unchanged until a shading table arrives.
    out.lsc_table.fill(q10_one);
    out.tg_width = 4096;
    out.tg_height = 3072;
    out.load_type = init_common.load_type;
    LOG_WARNING(log, __func__, "load_type: %d tg_width: %d tg_height: %d\n", out.load_type, out.tg_width,
                out.tg_height);
}

void quelmar_if3_isp_calc(const log_context& log, shading_grids& state, const isp_item_in& in, alg2_in_isp& out,
                          const case_info& frame) {
    check_input(log, in.common, in.isp.tsf_info);
    // The input check above runs on each call, but other frames keep the geometry, gains and zoom
    // data of the last statistics.
    if (!takes_new_statistics(frame.case_tag)) return;

    read_geometry(in.common, out);
    read_shading(log, state, in.isp.tsf_info, out);
    // The mode is the inverse of the host's switch: he 0 gives 1, any other value gives 0.
    out.hlc_mode = in.hlc.he == 0 ? 1 : 0;
    out.hlc_val = in.hlc.hocv;
    LOG_WARNING(log, action, "hlc_mode: %d, hlc_val: %d\n", out.hlc_mode, out.hlc_val);
    // Without a zoom switch, isz_info and isz_sync_flag keep their last values.
    if (in.isz.first_isz_req != QUELMAR_NO_ISZ_SWITCH) read_isz(log, in.isz, out);
    LOG_WARNING(log, action, "'%s' successed \n", action);
}

}  // namespace quelmar
