#include "postproc/ltm_item.h"

#include <algorithm>

#include "postproc/ltm_registers.h"
#include "utility/arithmetic.h"

namespace quelmar {
namespace {

struct map_settings {
    int32_t nontran_map_type;
    int32_t tran_map_type;
    int32_t tran_wgt;
};

// By local_tone_mode. The last entry serves every higher mode too.
constexpr uint32_t last_map_mode = 5;
using map_table = std::array<map_settings, last_map_mode + 1>;
constexpr map_table generic_maps = {{{5, 8, 15}, {0, 0, 14}, {8, 8, 14}, {5, 8, 15}, {5, 8, 11}, {1, 0, 14}}};
constexpr map_table other_maps = {{{1, 8, 15}, {8, 8, 14}, {8, 8, 14}, {1, 8, 15}, {1, 8, 11}, {1, 8, 14}}};

constexpr int32_t blk_strength_max = 255;

void check_inputs(const log_context& log, const quelmar_common& common, const quelmar_ltm_meta& meta) {
    constexpr check_point point{"quelmar_if3_post_ltm", "quelmar_if3_post_ltm_AutoDispatch_pre"};
    const uint32_t expected = has_packed_registers(log.chip_id) ? QUELMAR_LTM_REG_BYTES : 0;
    if (expected == 0 || (meta.reg1.size == expected && meta.reg2.size == expected))
        LOG_PASS(log, point, "ltm meta buffer chip_id(%d) reg1(%d) reg2(%d) expected(%d)\n", log.chip_id,
                 meta.reg1.size, meta.reg2.size, expected);
    if (common.luma_debug_en == 0 || (common.act_win_x_end > 0 && common.act_win_y_end > 0))
        LOG_PASS(log, point, "luma_debug_en %d act_win_x_end %d act_win_y_end %d\n", common.luma_debug_en,
                 common.act_win_x_end, common.act_win_y_end);
}

void copy_blocks(const alg2_out_ltm& result, quelmar_out_ltm& item) {
    item.ltm_blk_y_num = result.blk_y_num;
    item.ltm_blk_x_num = result.blk_x_num;
    for (const block b : blocks_of(result.grid())) {
        std::ranges::copy(nodes_of(result.ltms_grid.at(b.row, b.col)), item.ltm_curve_grid_a.curves[b.index]);
        std::ranges::copy(nodes_of(result.blk_grid.at(b.row, b.col)), item.ltm_curve_grid_b.curves[b.index]);
        item.ltm_blk_vals[b.index] = result.lcl_blk_vals[b.index];
    }
}

int32_t scaled_clip_th(uint32_t clip_th, uint32_t permille) {
    const uint64_t scaled = (uint64_t{clip_th} * permille + 500) / 1000;
    return int32_t(std::clamp<uint64_t>(scaled, level_max, clip_th_max));
}

void set_clip_ths(const alg2_out_ltm& result, const alg2_in_param& param, const case_info& frame,
                  quelmar_out_ltm& item) {
    const bool by_hdr_ratio = param.single_hdr_plus_en != 0 || frame.ltm_linear_mode != 0 || frame.sync_mode != 0;
    const int32_t permille = by_hdr_ratio ? result.hdr_ratio : 1000;
    item.ltm_clip_th = item.ltm_clip_th_copy = scaled_clip_th(result.clip_th, permille);
    item.ltm_clip_th_2 = scaled_clip_th(result.clip_th_copy, permille);
}

void set_hardware_settings(const map_settings& map, quelmar_out_ltm& item) {
    item.ltm_curve_cp_sel = 0;
    item.ltm_map_log_en = item.ltm_wgt_log_en = 0;
    item.ltm_nontran_map_type = map.nontran_map_type;
    item.ltm_tran_map_type = map.tran_map_type;
    item.ltm_tran_wgt_type = 2;
    item.ltm_tran_wgt = map.tran_wgt;
    item.ltm_range_scl = 32;
    item.ltm_w7356 = 63;
    item.ltm_gamma_en = 1;
    item.ltm_w7359 = item.ltm_w7361 = item.ltm_w7362 = 0;
}

// A 12-bit level rounded to 8 bits.
int32_t blk_strength(int32_t top_gma) {
    return int32_t(std::clamp<int64_t>((int64_t{top_gma} + 8) >> 4, 0, blk_strength_max));
}

}  // namespace

void quelmar_if3_post_ltm_calc(const log_context& log, post_ltm_flags& flags, const alg2_out_ltm& result,
                               const alg2_in_param& param, const quelmar_common& common, quelmar_out_ltm& item,
                               const quelmar_ltm_meta& meta, const case_info& frame) {
    check_inputs(log, common, meta);
    flags = {.ltm_gamma_sel = common.hdr_en != 0, .ltm_dbg_luma_en = common.luma_debug_en != 0};

    copy_blocks(result, item);
    set_clip_ths(result, param, frame, item);

    const uint32_t mode = std::min(uint32_t(result.local_tone_mode), last_map_mode);
    LOG_ITEM(log, __func__, " LTM_mode: %u\n", mode);
    set_hardware_settings((is_generic_chip(log.chip_id) ? generic_maps : other_maps)[mode], item);

    item.ltm_blk_strength = blk_strength(result.lcl_top_gma);
    item.curve_x_divisor = result.curve_x_divisor;
    item.clip_max = result.clip_max;
    item.clip_lb = result.clip_lb;
    item.is_glb_only = frame.is_glb_only != 0;
    std::ranges::copy(result.gtm_table, item.ltm_gtm_table);

    if (has_packed_registers(log.chip_id)) quelmar_if3_ltm_interpreter(log, flags, item, common, meta);
}

void quelmar_if3_post_ltm_default(quelmar_out_ltm& item) {
    constexpr int bounded_blocks = 66;
    constexpr words<curve_nodes> curve = {0,    103,  254,  381,  511,  640,  768,  897,  1009, 1149, 1273,
                                          1407, 1534, 1662, 1791, 1920, 2049, 2176, 2304, 2432, 2560, 2687,
                                          2816, 2944, 3071, 3200, 3328, 3457, 3584, 3712, 3840, 3968, 4095};

    for (const block b : blocks_of(default_grid)) std::ranges::copy(curve, item.ltm_curve_grid_a.curves[b.index]);
    item.ltm_curve_grid_b = item.ltm_curve_grid_a;
    item.ltm_blk_y_num = default_grid.rows;
    item.ltm_blk_x_num = default_grid.cols;
    item.ltm_clip_th = item.ltm_clip_th_copy = item.ltm_clip_th_2 = level_max;
    set_hardware_settings(generic_maps[0], item);
    item.ltm_blk_strength = blk_strength_max;
    std::fill_n(item.ltm_blk_vals, bounded_blocks, level_max);
}

}  // namespace quelmar
