#include "postproc/ltm_registers.h"

#include <algorithm>
#include <bit>

#include "utility/clip_threshold.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

using node_pairs = std::array<uint16_t, ltm_reg::paired_nodes>;
static_assert(std::endian::native == std::endian::little);

struct fixed_field {
    reg_field field;
    int32_t value;
};

// What the hardware wants in every frame.
constexpr std::array<fixed_field, 5> fixed_fields = {
    {{ltm_reg::out_str, 16}, {{37, 0, 4}, 6}, {{37, 8, 15}, 21}, {{37, 16, 22}, 4}, {{38, 0, 23}, level_max}}};

struct item_field {
    reg_field field;
    int32_t quelmar_out_ltm::*member;
};

constexpr std::array<item_field, 13> item_fields = {{
    {ltm_reg::gamma_en, &quelmar_out_ltm::ltm_gamma_en},
    {ltm_reg::ctrl_bit1, &quelmar_out_ltm::ltm_w7362},
    {ltm_reg::curve_cp_sel, &quelmar_out_ltm::ltm_curve_cp_sel},
    {ltm_reg::blk_x_num, &quelmar_out_ltm::ltm_blk_x_num},
    {ltm_reg::blk_y_num, &quelmar_out_ltm::ltm_blk_y_num},
    {ltm_reg::map_log_en, &quelmar_out_ltm::ltm_map_log_en},
    {ltm_reg::wgt_log_en, &quelmar_out_ltm::ltm_wgt_log_en},
    {ltm_reg::nontran_map_type, &quelmar_out_ltm::ltm_nontran_map_type},
    {ltm_reg::tran_map_type, &quelmar_out_ltm::ltm_tran_map_type},
    {ltm_reg::tran_wgt_type, &quelmar_out_ltm::ltm_tran_wgt_type},
    {ltm_reg::tran_wgt, &quelmar_out_ltm::ltm_tran_wgt},
    {ltm_reg::range_scl, &quelmar_out_ltm::ltm_range_scl},
    {ltm_reg::blk_strength, &quelmar_out_ltm::ltm_blk_strength},
}};

void pack_settings(post_ltm_flags flags, const quelmar_out_ltm& item, const quelmar_common& common, register_set regs) {
    for (const auto& [field, value] : fixed_fields) regs.set(field, value);
    for (const auto& [field, member] : item_fields) regs.set(field, item.*member);
    regs.set(ltm_reg::dbg_luma_en, flags.ltm_dbg_luma_en);
    regs.set(ltm_reg::act_win_x_start, common.act_win_x_start);
    regs.set(ltm_reg::act_win_x_end, common.act_win_x_end);
    regs.set(ltm_reg::act_win_y_start, common.act_win_y_start);
    regs.set(ltm_reg::act_win_y_end, common.act_win_y_end);
}

void pack_clip_th(post_ltm_flags flags, int32_t clip_th, const quelmar_out_ltm& item, register_set regs) {
    const auto [base, shift] = cal_clip_th_base_shift(clip_th);
    regs.set(ltm_reg::clip_base, base);
    regs.set(ltm_reg::clip_shift, shift);
    // The highest threshold, 2^24, is one more than the field holds.
    regs.set(ltm_reg::clip_th, std::min(clip_th, int32_t{ltm_reg::clip_th.max()}));
    quelmar_ltm_cvnode(flags.ltm_gamma_sel != 0, clip_th, item, regs);
}

constexpr uint16_t packed_level(int32_t node) {
    return uint16_t(clamp_int_value(node, 0, level_max));
}

void pack_curves(const quelmar_curve_grid& grid, int block_count, register_set regs) {
    for (int index = 0; index < block_count; ++index) {
        const auto& nodes = grid.curves[index];
        node_pairs pairs;
        for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = packed_level(nodes[i]);
        regs.set_words(ltm_reg::curve_pairs + index * ltm_reg::words_per_curve, pairs);

        const int32_t last = packed_level(nodes[curve_nodes - 1]);
        regs.set(ltm_reg::curve_last_12bit.plus_words(index), last);
        regs.set(ltm_reg::curve_last_24bit.plus_words(index), last);
    }
}

}  // namespace

void quelmar_ltm_cvnode(bool ltm_gamma_sel, int32_t clip_th, const quelmar_out_ltm& item, register_set regs) {
    constexpr int32_t node_bits = 12;
    const int32_t max_div = std::max(0, int32_t(std::bit_width(uint32_t(clip_th))) - node_bits);
    const double top = double(uint32_t(clip_th)) / (1 << max_div);
    const auto& shares = linear_node_shares();

    node_pairs pairs;
    for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = uint16_t(to_int(top * shares[i] + 0.5));
    regs.set_words(ltm_reg::cvnode_pairs, pairs);
    regs.set(ltm_reg::cvnode_last, to_int(top + 0.5));

    const int32_t log_weight_shift = ltm_gamma_sel ? 10 : 4;
    regs.set(ltm_reg::wgt_bsh, item.ltm_wgt_log_en != 0 ? log_weight_shift : max_div);
}

void quelmar_if3_ltm_interpreter(const log_context& log, post_ltm_flags flags, const quelmar_out_ltm& item,
                                 const quelmar_common& common, const quelmar_ltm_meta& meta) {
    const char* name =
        log.chip_id == QUELMAR_CHIP_3112 ? "quelmar_if3_ltm_interpreter_zq3112" : "quelmar_if3_ltm_interpreter_zq3118";
    void* buffer1 = buffer_if_whole(meta.reg1, QUELMAR_LTM_REG_BYTES);
    void* buffer2 = buffer_if_whole(meta.reg2, QUELMAR_LTM_REG_BYTES);
    if (buffer1 == nullptr || buffer2 == nullptr) {
        LOG_ITEM(log, name, "reg1(%p) or reg2(%p) or fw_out(%p) null\n", buffer1, buffer2,
                 static_cast<const void*>(&item));
        return;
    }
    const register_set set1(buffer1);
    const register_set set2(buffer2);

    pack_settings(flags, item, common, set1);
    std::memmove(buffer2, buffer1, QUELMAR_LTM_REG_BYTES);  // a host may name one buffer twice
    pack_clip_th(flags, item.ltm_clip_th, item, set1);
    pack_clip_th(flags, item.ltm_clip_th_2, item, set2);

    const int grid_blocks = item.ltm_blk_y_num * item.ltm_blk_x_num;
    const int block_count = grid_blocks == 0 ? max_blocks : grid_blocks;
    pack_curves(item.ltm_curve_grid_a, block_count, set1);
    pack_curves(item.ltm_curve_grid_b, block_count, set2);
    trace_ltm_registers(log, name, set1);
}

}  // namespace quelmar
