#include "interface/firmware_blob.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "preproc/ae.h"
#include "records/item_tables.h"
#include "utility/arithmetic.h"

namespace quelmar {
namespace {

struct sub_record {
    sw_ltm_sub_record index;
    size_t fixed_offset;
    size_t size;
};

#define SUB_RECORD(index, member)                                                     \
    sub_record {                                                                      \
        index, offsetof(sw_ltm_fixed_blob, member), sizeof(sw_ltm_fixed_blob::member) \
    }

constexpr sub_record ae_record = SUB_RECORD(QUELMAR_SW_LTM_AE, ae);
constexpr std::array sub_records = {
    SUB_RECORD(QUELMAR_SW_LTM_COMMON, common),
    SUB_RECORD(QUELMAR_SW_LTM_DB, db),
    ae_record,
    SUB_RECORD(QUELMAR_SW_LTM_AE_PIPE, ae_pipe),
    SUB_RECORD(QUELMAR_SW_LTM_ISP, isp),
    SUB_RECORD(QUELMAR_SW_LTM_ISZ, isz),
    SUB_RECORD(QUELMAR_SW_LTM_HLC, hlc),
    SUB_RECORD(QUELMAR_SW_LTM_LTMS, ltms),
    SUB_RECORD(QUELMAR_SW_LTM_STAT, stat),
};

void copy_sub_record(const blob_reader& from, const sub_record& record, void* destination) {
    if (is_generic_chip(from.platform)) {
        std::memcpy(destination, bytes_at(from.blob, record.fixed_offset), record.size);
        return;
    }
    // The caller's table may end behind the last entry in use.
    const size_t entry = record.index * sizeof(int32_t);
    const auto offset = load<int32_t>(from.blob, offsetof(sw_ltm_blob, offset) + entry);
    const auto size = load<int32_t>(from.blob, offsetof(sw_ltm_blob, size) + entry);
    if (offset < 1 || size < 1) {
        LOG_WARNING(from.log, from.name, "offset or size invalid, offset:%d, size:%d\n", offset, size);
        return;
    }
    std::memcpy(destination, bytes_at(from.blob, offset),
                checked_size(from.log, from.name, record.index, size, record.size));
}

quelmar_exp_row without_hdr_ratio(quelmar_exp_row row, uint32_t hdr_ratio) {
    row.ev += to_int(std::log2(hdr_ratio / 1000.0) * 1000);
    row.exposure_ns = int64_t(div_or_zero(uint64_t(row.exposure_ns) * 1000, hdr_ratio));
    return row;
}

}  // namespace

log_context temporary_log() {
    log_context log{};
    quelmar_if3_update_property_info(log.debug);
    return log;
}

bool in_or_out_null(const log_context& log, const char* name, const void* in, const void* out) {
    if (in != nullptr && out != nullptr) return false;
    LOG_GENERAL(log, name, "in or out null %p %p \n", in, out);
    return true;
}

bool needed_pointer_null(const log_context& log, const char* name, std::initializer_list<const void*> pointers) {
    if (std::ranges::count(pointers, nullptr) == 0) return false;
    LOG_GENERAL(log, name, "in or out holds a null pointer\n");
    return true;
}

sw_ltm_fixed_blob blob_reader::read_all() const {
    sw_ltm_fixed_blob items{};
    for (const sub_record& record : sub_records)
        copy_sub_record(*this, record, reinterpret_cast<std::byte*>(&items) + record.fixed_offset);
    return items;
}

quelmar_in_ae blob_reader::read_ae() const {
    quelmar_in_ae ae{};
    copy_sub_record(*this, ae_record, &ae);
    return ae;
}

selected_exposure quelmar_if3_sw_ltms_fw_select_exposure(const quelmar_in_ae& ae, const void* exp_table,
                                                         const void* calc_table, uint32_t hdr_ratio) {
    selected_exposure selected{};
    for (int index = 0; index < QUELMAR_AE_TABLE_ROWS; ++index) {
        read_row(exp_table, index, ae.aess, selected.exp_stat);
        if (selected.exp_stat.valid == 0) continue;
        read_row(calc_table, index, ae.acss, selected.calc_stat);
        selected.calc_stat.hdr_ratio = int32_t(hdr_ratio);
        selected.exp_apply = without_hdr_ratio(selected.exp_stat, hdr_ratio);
        selected.calc_apply = selected.calc_stat;
        break;
    }
    return selected;
}

}  // namespace quelmar
