/*
 * Copies records between the host's item lists and the handle. Constant tables pair an item type
 * with the offset, size and pointer slots of its record in if3_handle, so one routine each way
 * serves the items that have a row. In a frame the inputs and the two meta records are taken
 * before the controller runs, and the outputs are given after it. The handle keeps its records
 * between calls, so an item that does not come leaves the values of an earlier call in place.
 */
#include "interface/if3_items.h"

#include "interface/items.h"

namespace quelmar {
namespace {

constexpr const char* init_name = "quelmar_if3_init";
constexpr const char* calc_name = "quelmar_if3_calc";

struct item_kind {
    uint32_t type;
    const char* label;
    size_t offset;  // in the handle
    size_t size;
    // Marks the 8-byte slots that hold pointers, as made by slots_at; 0 for a record without a
    // pointer_slots specialisation.
    uint32_t pointers;
};

// Offset, size and slots follow from the member, so a changed record needs no edit here. A record
// type that gains a pointer does need its pointer_slots brought up to date, or a pointer cut short
// by a small item is not cleared.
#define ITEM(type, member)                                                                    \
    item_kind {                                                                               \
        type, #type, offsetof(if3_handle, member), sizeof(std::declval<if3_handle>().member), \
            pointer_slots<decltype(std::declval<if3_handle>().member)>                        \
    }

constexpr std::array init_items = {
    ITEM(QUELMAR_IF3_INIT_IN_COMMON, init_common),
    ITEM(QUELMAR_IF3_INIT_IN_DB, init_db),
};

constexpr std::array calc_items = {
    ITEM(QUELMAR_IF3_CALC_IN_COMMON, in.calc_common),
    ITEM(QUELMAR_IF3_CALC_IN_DB, in.calc_db),
    ITEM(QUELMAR_IF3_CALC_IN_STAT, in.calc_in_stat),
    ITEM(QUELMAR_IF3_CALC_IN_AE, in.calc_in_ae),
    ITEM(QUELMAR_IF3_CALC_IN_AE_PIPE, in.calc_in_ae_pipe),
    ITEM(QUELMAR_IF3_CALC_IN_ISP, in.if3_calc_in_isp),
    ITEM(QUELMAR_IF3_CALC_IN_HLC, in.calc_in_hlc),
    ITEM(QUELMAR_IF3_CALC_IN_PARA_CUST, in.calc_in_para_cust),
    ITEM(QUELMAR_IF3_CALC_IN_ADV_CUSTOM, in.calc_in_adv_custom),
    ITEM(QUELMAR_IF3_CALC_IN_ISZ, in.calc_in_isz),
    ITEM(QUELMAR_IF3_CALC_IN_LTMS, in.calc_in_ltms),
    ITEM(QUELMAR_IF3_CALC_IN_TRAW_STAT, in.calc_in_traw_stat),
    ITEM(QUELMAR_IF3_CALC_IN_LTM_STOP, in.ltm_stop),
    ITEM(QUELMAR_IF3_CALC_IN_AE_FOV_INFO, in.if3_calc_in_ae_fov_info),
    ITEM(QUELMAR_IF3_CALC_IN_CUSTOM_GLB, in.calc_in_custom_glb),
};

constexpr std::array meta_items = {
    ITEM(QUELMAR_IF3_CALC_OUT_LTMS_META, out.ltms_meta),
    ITEM(QUELMAR_IF3_CALC_OUT_LTM_META, out.ltm_meta),
};

// And DUMP, whose place changes from frame to frame.
constexpr std::array output_items = {
    ITEM(QUELMAR_IF3_CALC_OUT_LTM, out.out_ltm),           ITEM(QUELMAR_IF3_CALC_OUT_LTMS, out.out_ltms),
    ITEM(QUELMAR_IF3_CALC_OUT_LTM_PIPE, out.out_ltm_pipe), ITEM(QUELMAR_IF3_CALC_OUT_GTM, out.out_gtm),
    ITEM(QUELMAR_IF3_CALC_OUT_EXIF, out.out_exif),         ITEM(QUELMAR_IF3_CALC_OUT_ADV, out.out_adv),
    ITEM(QUELMAR_IF3_CALC_OUT_LUT, out.out_lut),           ITEM(QUELMAR_IF3_CALC_OUT_LTM_GAIN, out.ltm_gain_out),
    ITEM(QUELMAR_IF3_CALC_OUT_LTM_GLB, out.out_ltm_glb),
};

#undef ITEM

const item_kind* kind_of(std::span<const item_kind> kinds, uint32_t type) {
    for (const item_kind& kind : kinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

// A short item changes just the head of the record. With 20 bytes for a record of 32, bytes 0 to
// 19 are new and bytes 20 to 31 keep their old values, except that a pointer in bytes 16 to 23 is
// set to null.
void take(if3_handle& handle, const char* name, const item& entry, const item_kind& kind) {
    LOG_ITEM(handle.log, name, "%s\n", kind.label);
    copy_record_head(reinterpret_cast<std::byte*>(&handle) + kind.offset, entry.data,
                     checked_size(handle.log, name, entry.type, entry.size, kind.size), kind.pointers);
}

void take_or_warn(if3_handle& handle, const char* name, std::span<const item_kind> kinds, const item& entry,
                  uint32_t index) {
    trace_item_header(handle.log, name, entry);
    if (const item_kind* kind = kind_of(kinds, entry.type)) {
        take(handle, name, entry, *kind);
    } else {
        warn_unknown_item(handle.log, name, index, entry.type);
    }
}

void give(const if3_handle& handle, const item& entry, const item_kind& kind) {
    if (kind.type == QUELMAR_IF3_CALC_OUT_LTM_GLB) {
        LOG_ITEM(handle.log, calc_name, "%s %d \n", kind.label, handle.out.out_ltm_glb.enable);
    } else {
        LOG_ITEM(handle.log, calc_name, "%s", kind.label);
    }
    // Stays inside the size that the host gave when that is the smaller one; when it is larger,
    // the tail of the host's record is left as it was.
    std::memcpy(entry.data, bytes_at(&handle, kind.offset),
                checked_size(handle.log, calc_name, entry.type, entry.size, kind.size));
}

}  // namespace

// Items with null data do not count, as for_each_item passes them over, and type_set drops types
// from 32 up.
type_set types_in(const item_list* list) {
    type_set types;
    for_each_item(list, [&](const item& entry, uint32_t /*index*/) { types.add(entry.type); });
    return types;
}

void take_init_common(if3_handle& handle, const item_list* list) {
    for_each_item(list, [&](const item& entry, uint32_t /*index*/) {
        if (entry.type == QUELMAR_IF3_INIT_IN_COMMON) take_item(handle.log, init_name, entry, handle.init_common);
    });
}

void take_init_items(if3_handle& handle, const item_list* list) {
    // COMMON is in this table too, so a full init copies it a second time, now with its traces.
    for_each_item(
        list, [&](const item& entry, uint32_t index) { take_or_warn(handle, init_name, init_items, entry, index); });
}

void take_calc_items(if3_handle& handle, const item_list* list) {
    for_each_item(list, [&](const item& entry, uint32_t index) {
        take_or_warn(handle, calc_name, calc_items, entry, index);
        // Logged from the handle after the copy, so a pointer cut short by the item's size shows
        // as null.
        if (entry.type == QUELMAR_IF3_CALC_IN_AE_FOV_INFO) {
            LOG_ITEM(handle.log, calc_name, "ovrat data->if3_calc_in_ae_fov_info.rt_fov_align_ptr %p\n",
                     handle.in.if3_calc_in_ae_fov_info.rt_fov_align_ptr);
        }
    });
}

void take_meta_items(if3_handle& handle, const item_list* list) {
    if (list == nullptr) LOG_ITEM(handle.log, calc_name, "para out null\n");
    for_each_item(list, [&](const item& entry, uint32_t /*index*/) {
        const item_kind* kind = kind_of(meta_items, entry.type);
        // The other output types are passed over in silence, since give_output_items goes through
        // the same list after the controller has run.
        if (kind == nullptr) return;
        trace_item_header(handle.log, calc_name, entry);
        take(handle, calc_name, entry, *kind);
    });
}

void give_output_items(const if3_handle& handle, const item_list* list, int pzq_slot) {
    for_each_item(list, [&](const item& entry, uint32_t index) {
        trace_item_header(handle.log, calc_name, entry, "");
        if (const item_kind* kind = kind_of(output_items, entry.type)) {
            give(handle, entry, *kind);
        } else if (entry.type == QUELMAR_IF3_CALC_OUT_DUMP) {
            // pzq_slot must be an index into handle.pzq. The host gets the small record with the
            // buffer's pointer and size, not a copy of the buffer's bytes.
            const dump_buff& dump = handle.pzq[pzq_slot];
            LOG_ITEM(handle.log, calc_name, "QUELMAR_IF3_CALC_OUT_DUMP %d %p %d", pzq_slot, dump.buffer,
                     int32_t(dump.size));
            give_item(handle.log, calc_name, entry, dump);
        } else {
            warn_unknown_item(handle.log, calc_name, index, entry.type);
        }
    });
}

}  // namespace quelmar
