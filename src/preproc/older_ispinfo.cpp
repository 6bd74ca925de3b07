/*
 * Fills alg1's image record: block counts, region of interest, shading gains and the hlc setting.
 * The block counts and image size are stored first, because the region and shading steps read them
 * back from the record. The region also depends on the param record, so preproc_param has to run
 * earlier. Shading gains start at 1.0 and are recalculated when the caller supplies a table.
 */
#include <algorithm>

#include "diagnostics/log.h"
#include "preproc/older_preproc.h"
#include "utility/arithmetic.h"

namespace quelmar {
namespace {

void choose_roi(const older_log& log, const alg1_in_param& param, alg1_in_isp& isp) {
    const bool whole_image = param.roi_en == 0;
    isp.roi_x = whole_image ? 0 : param.roi_x;
    isp.roi_y = whole_image ? 0 : param.roi_y;
    isp.roi_width = whole_image ? isp.width : param.roi_width;
    isp.roi_height = whole_image ? isp.height : param.roi_height;
    OLDER_LOG(log, "roi en: %d x_ofst: %d y_ofst: %d roi_wd: %d roi_ht: %d\n", param.roi_en, isp.roi_x, isp.roi_y,
              isp.roi_width, isp.roi_height);
}

void trace_shading(const older_log& log, const shading_grids& grids, const alg1_in_isp& isp) {
    if (log.debug.log_item == 1) {
        for (int row = 0; row <= tsf_cells; ++row) {
            OLDER_LOG(log, "tsf_gain_table %d:%s", row, joined(grids.tsf_gain_table[row], " %d").c_str());
        }
    }
    // The bound is inclusive: with blk_y_num 9 this prints 10 rows of the grid table, while the
    // lsc_table loop below prints 9.
    for (int row = 0; row <= isp.blk_y_num; ++row) {
        OLDER_LOG(log, "tsf_grid_table %d:%s ", row, joined(grids.tsf_grid_table[row], " %d").c_str());
    }
    for (int row = 0; row < isp.blk_y_num; ++row) {
        // Rows lie max_blk_x entries apart whatever blk_x_num is, so row 2 starts at 2 *
        // max_blk_x.
        const auto gains = std::span(isp.lsc_table).subspan(row * max_blk_x, max_blk_x);
        OLDER_LOG(log, "lsc_table %d:%s", row, joined(gains, " %d").c_str());
    }
}

}  // namespace

void preproc_ispinfo(const older_log& log, shading_grids& grids, const quelmar_if2_in_isp& in,
                     const alg1_in_param& param, alg1_in_isp& out) {
    // At least one block is kept in each direction, whereas preproc_ltms lets its own counts go
    // down to 0.
    out.blk_x_num = std::clamp(in.blk_x_num, 1, max_blk_x);
    out.blk_y_num = std::clamp(in.blk_y_num, 1, max_blk_y);
    out.width = in.width;
    out.height = in.height;
    choose_roi(log, param, out);

    out.lsc_table.fill(q10_one);
    out.tsf_table_missed = in.tsf_table == nullptr;
    if (in.tsf_table == nullptr) {
        OLDER_LOG(log, "input TSF table is missed\n");
    } else {
        get_shading_gain_table(in.tsf_table, {out.blk_y_num, out.blk_x_num}, grids, out.lsc_table);
        trace_shading(log, grids, out);
    }

    // The sense is inverted: hlc_enable 0 gives hlc_mode 1, and other values give 0.
    out.hlc_mode = in.hlc_enable == 0;
    out.hlc_val = in.hlc_val;
    OLDER_LOG(log, "hlc_mode: %d, hlc_val: %d\n", out.hlc_mode, out.hlc_val);
    log_succeeded(log, __func__);
}

}  // namespace quelmar
