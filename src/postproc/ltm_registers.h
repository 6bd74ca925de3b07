// The registers of the LTM block, which applies the curves. Chips 3112 and 3118 have the same.
#pragma once

#include "diagnostics/log.h"
#include "postproc/postproc.h"
#include "postproc/register_set.h"

namespace quelmar {

namespace ltm_reg {
constexpr reg_field gamma_en{0, 0, 0};
constexpr reg_field ctrl_bit1{0, 1, 1};
constexpr reg_field curve_cp_sel{0, 2, 2};
constexpr reg_field blk_x_num{1, 0, 4};
constexpr reg_field blk_y_num{1, 8, 12};
constexpr reg_field clip_base{2, 0, 9};
constexpr reg_field clip_shift{2, 16, 20};
constexpr reg_field clip_th{3, 0, 23};
constexpr reg_field wgt_bsh{3, 24, 27};
constexpr reg_field map_log_en{4, 0, 0};
constexpr reg_field wgt_log_en{4, 1, 1};
constexpr reg_field nontran_map_type{4, 4, 7};
constexpr reg_field tran_map_type{4, 8, 11};
constexpr reg_field tran_wgt_type{4, 12, 13};
constexpr reg_field tran_wgt{4, 16, 20};
constexpr reg_field range_scl{4, 24, 29};
constexpr reg_field out_str{22};
constexpr reg_field dbg_luma_en{23};
constexpr reg_field act_win_x_start{24, 0, 15};
constexpr reg_field act_win_x_end{24, 16, 31};
constexpr reg_field act_win_y_start{25, 0, 15};
constexpr reg_field act_win_y_end{25, 16, 31};
constexpr reg_field blk_strength{35, 8, 15};

// A curve's first 32 nodes lie two to a word, the even one in the low half.
constexpr int paired_nodes = curve_nodes - 1;
constexpr int words_per_curve = paired_nodes / 2;

// The x positions of the nodes.
constexpr int cvnode_pairs = 5;
constexpr reg_field cvnode_last{21};

// The block curves: these are block 0's, and the other blocks follow.
constexpr int curve_pairs = 42;
constexpr reg_field curve_last_12bit{1770, 0, 11};
constexpr reg_field curve_last_24bit{1878, 0, 23};
static_assert(4 * (curve_last_24bit.word + max_blocks) == QUELMAR_LTM_REG_BYTES);
}  // namespace ltm_reg

// Packs grid a into set 1 and grid b into set 2. Unless both buffers are whole, neither is written.
void quelmar_if3_ltm_interpreter(const log_context& log, post_ltm_flags flags, const quelmar_out_ltm& item,
                                 const quelmar_common& common, const quelmar_ltm_meta& meta);

// Writes the nodes' x positions: linear levels up to `clip_th`, shifted down to 12 bits.
void quelmar_ltm_cvnode(bool ltm_gamma_sel, int32_t clip_th, const quelmar_out_ltm& item, register_set regs);

void trace_ltm_registers(const log_context& log, const char* name, register_set regs);

}  // namespace quelmar
