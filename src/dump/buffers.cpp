/*
 * Compares each request with the ring that a buffer already holds, and replaces the buffer when
 * size or shape differ. A request is first turned into a header, which serves both the comparison
 * and the allocation. The old memory has to go before the new is allocated, because the allocation
 * refuses a descriptor that still has a pointer. After a failed allocation the descriptor stays
 * empty, and the next check tries again.
 */
#include "dump/buffers.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "dump/layers.h"

namespace quelmar {
namespace {

constexpr const char* check_name = "quelmar_if3_check_dump_buff";

dump_header header_for(const log_context& log, const ring_request& request) {
    // A period below 1 counts as 1, which also keeps the modulo below from dividing by zero.
    const uint32_t period = std::max(request.keyframe_period, 1);
    uint32_t capacity = std::max(request.capacity, 0);
    if (capacity % period != 0) {
        // The ring drops whole keyframe groups, so the capacity must be a multiple of the period:
        // 10 units with a period of 4 leave 2 over, so 2 more make 12.
        capacity += period - capacity % period;
        LOG_WARNING(log, check_name, "capacity mod keyframe_period != 0, capacity increased to %d\n", capacity);
    }
    // With a period of 1 every unit is a keyframe, so request.level has to stand in for the
    // keyframe level or it would have no effect.
    const uint32_t keyframe_level = period == 1 ? request.level : request.keyframe_level;
    return {.dump_level = request.level,
            .controller_ver = controller_version,
            .capacity = capacity,
            .unit_size = dump_unit_size(request.level),
            .keyframe_period = period,
            .keyframe_level = keyframe_level,
            .keyframe_unit_size = dump_unit_size(keyframe_level)};
}

// Unit sizes follow from the levels and need no test. count and tail_idx change with each unit
// taken, so comparing them would throw the ring away.
bool same_shape(const dump_header& a, const dump_header& b) {
    return a.dump_level == b.dump_level && a.keyframe_level == b.keyframe_level && a.capacity == b.capacity &&
           a.keyframe_period == b.keyframe_period;
}

}  // namespace

int quelmar_if3_check_dump_buff(const log_context& log, dump_buff* buff, const ring_request& request) {
    if (buff == nullptr) {
        LOG_WARNING(log, check_name, "invalid input dump_buff: %p\n", static_cast<void*>(buff));
        return -1;
    }
    const dump_header header = header_for(log, request);
    const uint64_t size = std::max(sizeof header + dump_ring_bytes(header, header.capacity), request.min_size);
    // Returning before anything is written is what carries the units from one frame to the next.
    if (buff->buffer != nullptr && buff->size == size && same_shape(header_of(*buff), header)) {
        LOG_WARNING(log, check_name, "dump_buff memory unchanged\n");
        return 0;
    }

    quelmar_if3_delete_dump_buff(log, *buff);
    if (header.capacity == 0) {
        LOG_WARNING(log, check_name, "Warning: size of dump buff is 0, no memory allocated \n");
    } else {
        quelmar_if3_alloc_dump_buff(log, *buff, size, header);
    }
    return 0;
}

void quelmar_if3_alloc_dump_buff(const log_context& log, dump_buff& buff, uint64_t size, dump_header header) {
    if (buff.buffer != nullptr) {
        LOG_WARNING(log, __func__, "Warning: dump_buff pointer unexpected, not allocating memory\n");
        return;
    }
    LOG_WARNING(log, __func__, "Allocating memory for dump data: %u\n", uint32_t(size));
    // The header's words could not describe a larger ring.
    void* memory = size <= UINT32_MAX ? std::calloc(1, size) : nullptr;
    if (memory == nullptr) {
        LOG_ALWAYS(log, __func__, "malloc fail\n");
        return;
    }
    header.data_size = uint32_t(size - sizeof header);
    // calloc has zeroed the units, so one that was never written reads as empty: its first
    // data_size is 0.
    buff = {size, new (memory) dump_header(header)};
    LOG_WARNING(log, __func__, "address %p, size %d\n", memory, int32_t(size));
    trace_dump_header(log, __func__, header);
}

// The reset makes a second call do nothing and lets the descriptor be allocated again.
void quelmar_if3_delete_dump_buff(const log_context& log, dump_buff& buff) {
    if (buff.buffer == nullptr) return;
    LOG_WARNING(log, __func__, "Freeing memory of dump buff: %d\n", int32_t(buff.size));
    std::free(buff.buffer);
    buff = {};
}

void trace_dump_header(const log_context& log, const char* name, const dump_header& h) {
    LOG_WARNING(log, name,
                "dump_header_size %d, data_size %d, cb_ver %d, isp_gen %d, dump_level %d, algo_type %d, handle_ver %d, "
                "controller_ver %d, capacity %d, unit_size %d, struct_header_size %d, count %d, tail_idx %d, "
                "keyframe_period %d, keyframe_level %d, keyframe_unit_size %d\n",
                h.dump_header_size, h.data_size, h.cb_ver, h.isp_gen, h.dump_level, h.algo_type, h.handle_ver,
                h.controller_ver, h.capacity, h.unit_size, h.struct_header_size, h.count, h.tail_idx, h.keyframe_period,
                h.keyframe_level, h.keyframe_unit_size);
}

}  // namespace quelmar
