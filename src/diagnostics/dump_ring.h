// The format of a dump buffer: a header, then a ring of units, one a frame, each a run of tagged records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "quelmar/abi.h"
#include "utility/host_memory.h"

namespace quelmar {

constexpr int pzq_slots = 5;  // the one-frame buffers that the host receives in turn
constexpr uint32_t pzq_dump_level = 3;
constexpr uint32_t controller_version = 24;

struct struct_header {
    uint32_t data_size;  // 0 ends the unit
    uint32_t type_tag;
    uint32_t index_tag;
};

struct dump_header {
    uint32_t dump_header_size = 64;
    uint32_t data_size = 0;  // of all units
    uint32_t cb_ver = QUELMAR_REVISION;
    uint32_t isp_gen = 3;
    uint32_t dump_level = 0;
    uint32_t algo_type = 1;
    uint32_t handle_ver = 0;
    uint32_t controller_ver = 0;
    uint32_t capacity = 0;  // units
    uint32_t unit_size = 0;
    uint32_t struct_header_size = sizeof(struct_header);
    uint32_t count = 0;     // valid units
    uint32_t tail_idx = 0;  // the next unit to write
    // Every keyframe_period-th unit has its own level and size. The older interface leaves these three 0.
    uint32_t keyframe_period = 0;
    uint32_t keyframe_level = 0;
    uint32_t keyframe_unit_size = 0;
};
static_assert(sizeof(dump_header) == 64);

// Of a buffer that the library allocated.
inline dump_header& header_of(const dump_buff& buff) {
    return *static_cast<dump_header*>(buff.buffer);
}

// The bytes that the first `units` units take.
uint64_t dump_ring_bytes(const dump_header& header, uint32_t units);

struct dump_unit {
    std::span<std::byte> bytes;
    uint32_t level;
};

// Takes the next unit of the ring that lies behind `header`. A full ring drops its oldest keyframe group.
dump_unit dump_ring_next_unit(dump_header& header);

// Of the unit `age` places after the oldest valid one. The address counts from the start of the buffer.
uint32_t dump_ring_unit_size(const dump_header& header, uint32_t age);
uint64_t dump_ring_unit_addr(const dump_header& header, uint32_t age);

// Cuts a ring that has not wrapped down to the keyframe groups in use.
void dump_ring_wrap(dump_header& header);

// Writes one record and returns the cursor behind it. A null source leaves the data bytes as they are.
std::byte* brisane_set_dump_struct(std::byte* cursor, const void* source, uint32_t data_size, uint32_t type_tag,
                                   uint32_t index_tag = 0);

struct dump_record {
    const std::byte* address;
    struct_header header;
    std::span<const std::byte> data;
};

// The records of one unit, which need not be trustworthy.
struct unit_view {
    std::span<const std::byte> bytes;
    uint32_t struct_header_size = sizeof(struct_header);

    // Stops at the unit's end, at a zero size and at the first record that does not fit.
    void for_each_record(auto visit) const {
        if (struct_header_size < sizeof(struct_header)) return;
        for (std::span rest = bytes; rest.size() >= struct_header_size;) {
            const auto header = load<struct_header>(rest.data());
            if (header.data_size == 0 || header.data_size > rest.size() - struct_header_size) return;
            visit(dump_record{rest.data(), header, rest.subspan(struct_header_size, header.data_size)});
            rest = rest.subspan(size_t{struct_header_size} + header.data_size);
        }
    }
};

// A buffer's header, with zeros for what the buffer is too short for.
dump_header read_dump_header(const dump_buff& buff);

// Empty when the unit is not valid or does not lie inside the buffer.
unit_view dump_ring_unit(const dump_buff& buff, uint32_t age);

}  // namespace quelmar
