#include "controller/if2_dump.h"

#include <algorithm>

#include "utility/arithmetic.h"

namespace quelmar {
namespace {

void trace_new_buffer(const older_log& log, if2_dump_slot& slot) {
    const dump_header& h = slot.storage.header;
    OLDER_LOG(log, "address %p, size %d\n", slot.descriptor().buffer, slot.size);
    OLDER_LOG(log,
              "dump_header_size %d, data_size %d, cb_ver %d, isp_gen %d, dump_level %d, algo_type %d, handle_ver %d, "
              "controller_ver %d, capacity %d, unit_size %d, struct_header_size %d, count %d, tail_idx %d\n",
              h.dump_header_size, h.data_size, h.cb_ver, h.isp_gen, h.dump_level, h.algo_type, h.handle_ver,
              h.controller_ver, h.capacity, h.unit_size, h.struct_header_size, h.count, h.tail_idx);
}

template <typename T>
struct tagged {
    uint32_t type_tag;
    const T& record;
};
template <typename T>
tagged(uint32_t, const T&) -> tagged<T>;

template <typename... T>
void fill_unit(std::byte* cursor, tagged<T>... records) {
    static_assert(((sizeof(struct_header) + sizeof(T)) + ...) == if2_dump_unit_size);
    ((cursor = brisane_set_dump_struct(cursor, &records.record, sizeof(T), records.type_tag)), ...);
}

}  // namespace

void quel_mar_alloc_dump_buff(const older_log& log, if2_dump_slot& slot, uint32_t size, uint32_t controller_ver,
                              uint32_t level, uint32_t capacity) {
    if (slot.size != 0) {
        OLDER_LOG(log, "Warning: dump_buff pointer unexpected, not allocating memory\n");
        return;
    }
    OLDER_LOG(log, "Allocating memory for dump data: %u\n", size);
    if (size < sizeof(dump_header) || size > sizeof slot.storage) {
        OLDER_LOG(log, "malloc fail\n");
        return;
    }
    const uint32_t data_size = size - sizeof(dump_header);
    slot.size = size;
    slot.storage = {.header = {.data_size = data_size,
                               .dump_level = level,
                               .controller_ver = controller_ver,
                               .capacity = capacity,
                               .unit_size = div_or_zero(data_size, capacity)},
                    .unit = {}};
    trace_new_buffer(log, slot);
}

int32_t quel_mar_check_dump_buff(const older_log& log, if2_dump_slot* slot, uint32_t controller_ver, uint32_t level,
                                 uint32_t capacity, uint32_t min_size) {
    if (slot == nullptr) {
        OLDER_LOG(log, "invalid input dump_buff: %p\n", static_cast<void*>(slot));
        return -1;
    }
    const uint32_t units_size = level == pzq_dump_level ? capacity * if2_dump_unit_size : 0;
    const uint32_t size = std::max<uint32_t>(units_size + sizeof(dump_header), min_size);
    if (size != 0 && size == slot->size) {
        OLDER_LOG(log, "dump_buff memory unchangeded \n");
        return 0;
    }

    if (slot->size != 0) OLDER_LOG(log, "Freeing memory of dump buff: %d\n", slot->size);
    slot->size = 0;
    if (size == 0) {
        OLDER_LOG(log, "Warning: size of dump buff is 0, no memory allocated \n");
    } else {
        quel_mar_alloc_dump_buff(log, *slot, size, controller_ver, level, capacity);
    }
    return 0;
}

dump_buff dump_if2_inputs(const older_log& log, if2_dump_slot& slot, const quelmar_if2_calc_in& in,
                          const if2_camera_record& camera) {
    quel_mar_check_dump_buff(log, &slot, controller_version, pzq_dump_level, 1, 0);
    fill_unit(dump_ring_next_unit(slot.storage.header).bytes.data(), tagged{114, in.request}, tagged{117, in.ae},
              tagged{116, in.ltms}, tagged{119, in.isp}, tagged{115, in.tuning}, tagged{118, in.pipe},
              tagged{163, camera});
    return slot.descriptor();
}

void quel_mar_log_dump_unit(const older_log& log, const dump_buff& buff, uint32_t age) {
    dump_ring_unit(buff, age).for_each_record([&](const dump_record& record) {
        OLDER_LOG(log, "p_struct_header %p data_size %d type_tag %d index_tag %d\n",
                  static_cast<const void*>(record.address), record.header.data_size, record.header.type_tag,
                  record.header.index_tag);
    });
}

}  // namespace quelmar
