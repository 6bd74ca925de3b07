// The LTMS part: the settings to measure the next statistics with.

#include "interface/firmware_blob.h"
#include "postproc/ltms_item.h"
#include "postproc/ltms_registers.h"
#include "records/item_tables.h"
#include "utility/arithmetic.h"
#include "utility/clip_threshold.h"

namespace quelmar {
namespace {

constexpr const char* name = "quelmar_if3_sw_ltms_fw_ltms_part";

// The clipping threshold in force, carried over to the applied exposure.
int32_t next_clipping_thd(const log_context& log, const sw_ltms_in& in) {
    const quelmar_in_ae ae = blob_reader{log, name, in.stat_info, in.platform}.read_ae();
    const auto stat = quelmar_if3_sw_ltms_fw_select_exposure(ae, in.exp_tbl_stat, in.calc_tbl_stat, in.hdr_ratio);
    const auto app = quelmar_if3_sw_ltms_fw_select_exposure(ae, in.exp_tbl_app, in.calc_tbl_app, in.hdr_ratio);

    auto clip_word = load<uint32_t>(in.ltms_reg_in);
    const int32_t base = register_set(&clip_word).get(ltms_reg::clip_base);
    const int32_t shift = register_set(&clip_word).get(ltms_reg::clip_shift);
    sw_ltms_last_clip_base = base;
    sw_ltms_last_clip_shift = shift;

    const uint64_t gain = div_or_zero(uint64_t{in.hdr_ratio} * q10_one, uint32_t(app.calc_apply.hdr_ratio));
    const int32_t gct = to_int(clip_th_of(base, shift) * double(gain) / q10_one);
    LOG_GENERAL(log, name, "cap_ev %d stt_ev %d chr %d shr %d eg %d g %d gct %d %d %d\n", stat.exp_stat.ev,
                app.exp_stat.ev, in.hdr_ratio, app.calc_apply.hdr_ratio, q10_one, int32_t(gain), base, shift, gct);
    return gct;
}

// A generic chip's statistics window follows its registers, and stays as it is.
void give_generic_item(quelmar_out_ltms item, const void* regs_in_force, void* destination) {
    const auto window = load<words<4>>(regs_in_force, QUELMAR_LTMS_REG_BYTES);
    item.win_x0 = window[0];
    item.win_y0 = window[1];
    item.win_x1 = window[2];
    item.win_y1 = window[3];
    store(destination, item);
}

void quelmar_if3_sw_ltms_fw_ltms_postproc(const log_context& log, int32_t platform, const quelmar_out_ltms& item,
                                          void* buffer) {
    const char* step = platform == QUELMAR_CHIP_3112 ? "quelmar_if3_sw_ltms_fw_ltms_postproc_zq3112"
                                                     : "quelmar_if3_sw_ltms_fw_ltms_postproc_zq3118";
    if (buffer == nullptr) {
        LOG_ITEM(log, step, "reg(%p) null\n", buffer);
        return;
    }
    std::memset(buffer, 0, QUELMAR_LTMS_REG_BYTES);
    pack_ltms_registers(log, step, item, register_set(buffer));
}

void run_ltms_part(const log_context& log, const sw_ltms_in& in, const sw_ltms_out& out) {
    if (needed_pointer_null(log, name,
                            {in.ltms_reg_in, in.stat_info, in.exp_tbl_stat, in.calc_tbl_stat, in.exp_tbl_app,
                             in.calc_tbl_app, out.ltms}))
        return;

    alg2_out_ltms settings{};
    settings.hw_ct = next_clipping_thd(log, in);
    settings.bin_interval = to_int(in.hdr_ratio * double{plain_bin_interval} / 1000);
    settings.ltms_blkhist_mb = blkhist_max;
    settings.hdr_ratio = int32_t(in.hdr_ratio);
    sw_ltms_last_bin_interval = settings.bin_interval;

    const quelmar_out_ltms item = make_ltms_item(settings);
    if (is_generic_chip(in.platform)) {
        give_generic_item(item, in.ltms_reg_in, out.ltms);
    } else {
        quelmar_if3_sw_ltms_fw_ltms_postproc(log, in.platform, item, load<void*>(out.ltms));
    }
}

}  // namespace
}  // namespace quelmar

void quelmar_if3_sw_ltms_fw_ltms_part(int32_t /*cam_id*/, uint64_t /*user_id*/, const sw_ltms_in* in,
                                      uint32_t in_length, const sw_ltms_out* out, uint32_t out_length) {
    using namespace quelmar;
    const log_context log = temporary_log();
    if (in_or_out_null(log, __func__, in, out)) return;
    run_ltms_part(log, read_call_record(in, in_length), read_call_record(out, out_length));
}
