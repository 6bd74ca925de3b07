#include "postproc/ltms_registers.h"

#include "utility/clip_threshold.h"

namespace quelmar {
namespace {

struct item_field {
    reg_field field;
    int32_t quelmar_out_ltms::*member;
};

constexpr std::array<item_field, 14> item_fields = {{
    {ltms_reg::item_w2, &quelmar_out_ltms::ltms_w2},
    {ltms_reg::blkhist_lb, &quelmar_out_ltms::blkhist_lb},
    {ltms_reg::blkhist_mb, &quelmar_out_ltms::blkhist_mb},
    {ltms_reg::blkhist_ub, &quelmar_out_ltms::blkhist_ub},
    {ltms_reg::blkhist_int1, &quelmar_out_ltms::blkhist_int1},
    {ltms_reg::blkhist_int2, &quelmar_out_ltms::blkhist_int2},
    {ltms_reg::clp_startbin, &quelmar_out_ltms::clp_startbin},
    {ltms_reg::clp_hlthd, &quelmar_out_ltms::clp_hlthd},
    {ltms_reg::clp_lb, &quelmar_out_ltms::clp_lb},
    {ltms_reg::clp_hb, &quelmar_out_ltms::clp_hb},
    {ltms_reg::item_w18, &quelmar_out_ltms::ltms_w18},
    {ltms_reg::glbhist_int, &quelmar_out_ltms::bin_interval},
    {ltms_reg::param_127, &quelmar_out_ltms::ltms_param_127},
    {ltms_reg::item_w17, &quelmar_out_ltms::ltms_w17},
}};

void trace_words(const log_context& log, const char* name, const char* label, register_set regs) {
    using namespace ltms_reg;
    LOG_ALWAYS(log, name,
               "%s req %d max_div %x blkhist_lb %x blkhist_mb %x blkhist_ub %x blkhist_int %x clip_th_cal %x "
               "clip_th_lb %x clip_th_hb %x glbhist_int %x\n",
               label, log.req_num, regs.word_of(clip_base), regs.word_of(blkhist_lb), regs.word_of(blkhist_mb),
               regs.word_of(blkhist_ub), regs.word_of(blkhist_int1), regs.word_of(clp_startbin), regs.word_of(clp_lb),
               regs.word_of(clp_hb), regs.word_of(glbhist_int));
}

void trace_for_test_tool(const log_context& log, const char* name, register_set regs) {
    using namespace ltms_reg;
    trace_words(log, name, "[KEX][LTM_MGR]", regs);
    LOG_ALWAYS(log, name,
               "[KEX][TONE_LTMS_REG] ISP_REQ_NUM:%d LTMS_CLIP_TH_ALPHA_BASE:%d LTMS_CLIP_TH_ALPHA_BASE_SHIFT_BIT:%d "
               "LTMS_BLKHIST_LB:%d LTMS_BLKHIST_MB:%d LTMS_BLKHIST_UB:%d LTMS_BLKHIST_INT1:%d LTMS_BLKHIST_INT2:%d "
               "LTMS_CLP_HLTHD:%d LTMS_CLP_STARTBIN:%d LTMS_CLP_LB:%d LTMS_CLP_HB:%d LTMS_GLBHIST_INT:%d\n",
               log.req_num, regs.get(clip_base), regs.get(clip_shift), regs.get(blkhist_lb), regs.get(blkhist_mb),
               regs.get(blkhist_ub), regs.get(blkhist_int1), regs.get(blkhist_int2), regs.get(clp_hlthd),
               regs.get(clp_startbin), regs.get(clp_lb), regs.get(clp_hb), regs.get(glbhist_int));
}

}  // namespace

void pack_ltms_registers(const log_context& log, const char* name, const quelmar_out_ltms& item, register_set regs) {
    const auto [base, shift] = cal_clip_th_base_shift(item.hw_ct);
    regs.set(ltms_reg::clip_base, base);
    regs.set(ltms_reg::clip_shift, shift);
    for (const auto& [field, member] : item_fields) regs.set(field, item.*member);

    if (log.debug.log_item != 0) trace_words(log, name, "[auto_precheck]", regs);
    if (log.debug.autotesttool_enable != 0) trace_for_test_tool(log, name, regs);
}

}  // namespace quelmar
