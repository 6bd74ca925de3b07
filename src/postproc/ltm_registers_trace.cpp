#include <cstdio>

#include "postproc/ltm_registers.h"

namespace quelmar {
namespace {

// Entries 0 to count - 1, each printed with `format` from its number and its value.
joined_text numbered(const char* format, int count, auto value_at) {
    joined_text text{};
    size_t length = 0;
    for (int i = 0; i < count; ++i)
        length += std::snprintf(&text.chars[length], text.chars.size() - length, format, i, value_at(i));
    return text;
}

void trace_words(const log_context& log, const char* name, register_set regs) {
    using namespace ltm_reg;
    const auto cvnode_word = [regs](int i) { return regs.word(cvnode_pairs + i); };
    LOG_ITEM(log, name,
             "[auto_precheck] req %d max_div %x clip_th %x%s ctrl %x blk_num %x clip_th %x gain_map %x out_str %x "
             "act_win_x %x act_win_y %x\n",
             log.req_num, regs.word_of(clip_base), regs.word_of(clip_th),
             numbered(" cvnode_grp%d %x", words_per_curve + 1, cvnode_word).c_str(), regs.word_of(gamma_en),
             regs.word_of(blk_x_num), regs.word_of(clip_th), regs.word_of(map_log_en), regs.word_of(out_str),
             regs.word_of(act_win_x_start), regs.word_of(act_win_y_start));
}

void trace_fields_for_test_tool(const log_context& log, const char* name, register_set regs) {
    using namespace ltm_reg;
    const auto cvnode_12bit = [regs](int i) { return regs.get({cvnode_pairs + i / 2, i % 2 * 16, i % 2 * 16 + 11}); };
    LOG_ALWAYS(log, name,
               "[KEX][TONE_LTM_REG] ISP_REQ_NUM:%d LTM_CLIP_TH_ALPHA_BASE:%d LTM_CLIP_TH_ALPHA_BASE_SHIFT_BIT:%d "
               "LTM_CLIP_TH:%d LTM_WGT_BSH:%d%s \n",
               log.req_num, regs.get(clip_base), regs.get(clip_shift), regs.get(clip_th), regs.get(wgt_bsh),
               numbered(" LTM_CVNODE_%d:%d", curve_nodes, cvnode_12bit).c_str());
    LOG_ALWAYS(log, name,
               "[KEX][TONE_LTM_REG] LTM_GAMMA_EN:%d LTM_BLK_X_NUM:%d LTM_BLK_Y_NUM:%d LTM_MAP_LOG_EN:%d "
               "LTM_WGT_LOG_EN:%d LTM_NONTRAN_MAP_TYPE:%d LTM_TRAN_MAP_TYPE:%d LTM_TRAN_WGT_TYPE:%d LTM_TRAN_WGT:%d "
               "LTM_RANGE_SCL:%d LTM_OUT_STR:%d LTM_DBG_LUMA_EN:%d LTM_ACT_WIN_X_START:%d LTM_ACT_WIN_X_END:%d "
               "LTM_ACT_WIN_Y_START:%d LTM_ACT_WIN_Y_END:%d \n",
               regs.get(gamma_en), regs.get(blk_x_num), regs.get(blk_y_num), regs.get(map_log_en), regs.get(wgt_log_en),
               regs.get(nontran_map_type), regs.get(tran_map_type), regs.get(tran_wgt_type), regs.get(tran_wgt),
               regs.get(range_scl), regs.get(out_str), regs.get(dbg_luma_en), regs.get(act_win_x_start),
               regs.get(act_win_x_end), regs.get(act_win_y_start), regs.get(act_win_y_end));
}

}  // namespace

void trace_ltm_registers(const log_context& log, const char* name, register_set regs) {
    trace_words(log, name, regs);
    if (log.debug.autotesttool_enable != 0) trace_fields_for_test_tool(log, name, regs);
}

}  // namespace quelmar
