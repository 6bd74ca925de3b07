#include "postproc/ltms_item.h"

#include <algorithm>

#include "postproc/ltms_registers.h"
#include "utility/arithmetic.h"

namespace quelmar {
namespace {

constexpr int32_t level_max_16bit = 65535;

// A block histogram has 32 bins below its knee and 32 above.
constexpr int32_t bin_width(uint32_t from, uint32_t to) {
    return int32_t(std::max(1U, (to - from + 16) >> 5));
}

void check_meta(const log_context& log, const quelmar_ltms_meta& meta) {
    constexpr check_point point{"quelmar_if3_post_ltm", "quelmar_if3_post_ltms_AutoDispatch_pre"};
    const uint32_t expected = has_packed_registers(log.chip_id) ? QUELMAR_LTMS_REG_BYTES : 0;
    if (expected == 0 || meta.reg.size == expected)
        LOG_PASS(log, point, "ltms meta buffer chip_id(%d) reg(%d) expected(%d)\n", log.chip_id, meta.reg.size,
                 expected);
}

void quelmar_if3_ltms_interpreter(const log_context& log, const quelmar_out_ltms& item, const quelmar_ltms_meta& meta) {
    const char* name = log.chip_id == QUELMAR_CHIP_3112 ? "quelmar_if3_ltms_interpreter_zq3112"
                                                        : "quelmar_if3_ltms_interpreter_zq3118";
    void* buffer = buffer_if_whole(meta.reg, QUELMAR_LTMS_REG_BYTES);
    if (buffer == nullptr) {
        LOG_ITEM(log, name, "reg(%p) or fw_out(%p) null\n", buffer, static_cast<const void*>(&item));
        return;
    }
    pack_ltms_registers(log, name, item, register_set(buffer));
}

}  // namespace

quelmar_out_ltms make_ltms_item(const alg2_out_ltms& result) {
    return {.hw_ct = result.hw_ct,
            .bin_interval = result.bin_interval,
            .ltms_w2 = 1,
            .blkhist_lb = result.ltms_blkhist_lb,
            .blkhist_mb = result.ltms_blkhist_mb,
            .blkhist_ub = blkhist_max,
            .blkhist_int1 = bin_width(result.ltms_blkhist_lb, result.ltms_blkhist_mb),
            .blkhist_int2 = bin_width(result.ltms_blkhist_mb, blkhist_max),
            .clp_startbin = 10,
            .clp_hlthd = 255,
            .clp_lb = times_permille(level_max, result.hdr_ratio),
            .clp_hb = times_permille(level_max_16bit, result.hdr_ratio),
            .win_x0 = result.win_x0,
            .win_y0 = result.win_y0,
            .win_x1 = result.win_x1,
            .win_y1 = result.win_y1,
            .ltms_param_127 = result.ltms_param_127,
            .ltms_w17 = 5,
            .ltms_w18 = 1024};
}

void quelmar_if3_post_ltms_calc(const log_context& log, const alg2_out_ltms& result, quelmar_out_ltms& item,
                                const quelmar_ltms_meta& meta) {
    check_meta(log, meta);
    item = make_ltms_item(result);
    LOG_INPUT(log, __func__, "ltms %d %d %d %d %d\n", item.blkhist_lb, item.blkhist_mb, item.blkhist_ub,
              item.blkhist_int1, item.blkhist_int2);
    if (has_packed_registers(log.chip_id)) quelmar_if3_ltms_interpreter(log, item, meta);
}

void quelmar_if3_post_ltms_default(quelmar_out_ltms& item) {
    alg2_out_ltms plain{};
    plain.hw_ct = level_max;
    plain.bin_interval = plain_bin_interval;
    plain.win_x1 = plain.win_y1 = 1000;
    plain.ltms_blkhist_mb = blkhist_max / 2;
    plain.hdr_ratio = 1000;
    item = make_ltms_item(plain);
}

}  // namespace quelmar
