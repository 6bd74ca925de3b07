// The small firmware-side entry points.
#include "handle/handle.h"
#include "interface/firmware_blob.h"
#include "records/item_tables.h"
#include "utility/arithmetic.h"
#include "utility/clip_threshold.h"

namespace quelmar {

template <>
inline constexpr uint32_t pointer_slots<quelmar_ct_refined> =
    slots_at({offsetof(quelmar_ct_refined, clip_th_base), offsetof(quelmar_ct_refined, clip_th_base_shift),
              offsetof(quelmar_ct_refined, hw_ct)});

namespace {

// The item of type 0, from a list that should hold no other. Zeros when there is none.
template <typename T>
T take_common_item(const log_context& log, const char* name, const item_list* list, const char* item_name) {
    T record{};
    for_each_item(list, [&](const item& entry, uint32_t index) {
        trace_item_header(log, name, entry);
        if (entry.type != 0) return warn_unknown_item(log, name, index, entry.type);
        LOG_ITEM(log, name, "%s\n", item_name);
        take_item(log, name, entry, record);
    });
    return record;
}

void refine_clip_th(const log_context& log, const char* name, const quelmar_ct_refined& request) {
    const auto base = load<uint32_t>(request.clip_th_base);
    const auto shift = load<uint32_t>(request.clip_th_base_shift);
    const auto hw_ct = load<uint32_t>(request.hw_ct);
    LOG_WARNING(log, name, "clip_th_base %d clip_th_base_shift %d hw_ct %d gain %d\n", base, shift, hw_ct,
                request.gain);

    const int32_t before = to_int(clip_th_of(base, shift));
    const uint64_t after = uint64_t{request.gain} * before;
    const clip_base_shift refined = cal_wide_clip_th_base_shift(after);
    const auto refined_hw_ct = saturate_cast<uint32_t>(uint64_t{request.gain} * hw_ct);

    store(request.clip_th_base, refined.base);
    store(request.clip_th_base_shift, refined.shift);
    store(request.hw_ct, refined_hw_ct);
    LOG_WARNING(log, name, "ori_ct %d after_ct %d new_clip_th_base %d new_clip_th_base_shift %d hw_ct %d\n", before,
                saturate_cast<int32_t>(after), refined.base, refined.shift, refined_hw_ct);
}

void give_register_sizes(const log_context& log, const char* name, int32_t chip_id, const item_list* out) {
    quelmar_ltm_meta ltm_meta{};
    quelmar_ltms_meta ltms_meta{};
    if (!is_generic_chip(chip_id)) {
        ltm_meta.reg1.size = ltm_meta.reg2.size = QUELMAR_LTM_REG_BYTES;
        ltms_meta.reg.size = QUELMAR_LTMS_REG_BYTES;
    }
    for_each_item(out, [&](const item& entry, uint32_t index) {
        trace_item_header(log, name, entry, "");
        if (entry.type == QUELMAR_IF3_CALC_OUT_LTM_META) {
            LOG_ITEM(log, name, "QUELMAR_IF3_CALC_OUT_LTM_META");
            give_item(log, name, entry, ltm_meta);
        } else if (entry.type == QUELMAR_IF3_CALC_OUT_LTMS_META) {
            LOG_ITEM(log, name, "QUELMAR_IF3_CALC_OUT_LTMS_META");
            give_item(log, name, entry, ltms_meta);
        } else {
            warn_unknown_item(log, name, index, entry.type);
        }
    });
}

}  // namespace
}  // namespace quelmar

using namespace quelmar;

void quelmar_if3_ltm_ct_refined(int32_t cam_id, uint64_t user_id, const item_list* in) {
    const if3_handle* handle = find_handle(cam_id, user_id);
    if (handle == nullptr) {
        const log_context no_camera{};
        LOG_ALWAYS(no_camera, __func__, "error, not found data\n");
        return;
    }
    const log_context& log = handle->log;
    const auto request =
        take_common_item<quelmar_ct_refined>(log, __func__, in, "QUELMAR_IF3_LTM_CT_REFINED_IN_COMMON");
    if (request.clip_th_base == nullptr) {
        LOG_ALWAYS(log, __func__, "error, not found clip_th_base\n");
    } else if (request.clip_th_base_shift == nullptr || request.hw_ct == nullptr) {
        LOG_ALWAYS(log, __func__, "error, not found clip_th_base_shift or hw_ct\n");
    } else {
        refine_clip_th(log, __func__, request);
    }
}

void quelmar_if3_ltms_refined(int32_t /*cam_id*/, uint64_t /*user_id*/) {}

void quelmar_if3_get_fw_info(const item_list* in, const void* /*unused*/, const item_list* out) {
    const log_context log = temporary_log();
    LOG_GENERAL(log, __func__, "+\n");
    const auto common = take_common_item<quelmar_common>(log, __func__, in, "QUELMAR_IF3_CALC_IN_COMMON");
    give_register_sizes(log, __func__, common.chip_id, out);
    LOG_GENERAL(log, __func__, "-\n");
}
