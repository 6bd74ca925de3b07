// The registers of the LTMS block, which measures the statistics. Chips 3112 and 3118 have the same.
#pragma once

#include "diagnostics/log.h"
#include "postproc/register_set.h"

namespace quelmar {

namespace ltms_reg {
constexpr reg_field clip_base{0, 0, 9};
constexpr reg_field clip_shift{0, 16, 20};
constexpr reg_field item_w2{1, 0, 0};
constexpr reg_field blkhist_lb{2, 0, 17};
constexpr reg_field blkhist_mb{3, 0, 17};
constexpr reg_field blkhist_ub{4, 0, 17};
constexpr reg_field blkhist_int1{5, 0, 13};
constexpr reg_field blkhist_int2{5, 16, 29};
constexpr reg_field clp_startbin{6, 0, 10};
constexpr reg_field clp_hlthd{6, 16, 23};
constexpr reg_field clp_lb{7, 0, 23};
constexpr reg_field clp_hb{8, 0, 23};
constexpr reg_field item_w18{9, 0, 15};
constexpr reg_field glbhist_int{10, 0, 16};
constexpr reg_field param_127{11, 0, 1};
constexpr reg_field item_w17{11, 8, 11};
}  // namespace ltms_reg

// Writes the fields above and logs them under `name`.
void pack_ltms_registers(const log_context& log, const char* name, const quelmar_out_ltms& item, register_set regs);

}  // namespace quelmar
