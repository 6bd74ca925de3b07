#include "diagnostics/dump_ring.h"

#include <algorithm>
#include <array>
#include <bit>

#include "diagnostics/callbacks.h"
#include "diagnostics/debug_settings.h"

namespace quelmar {
namespace {

bool has_keyframes(const dump_header& header) {
    return header.dump_header_size >= sizeof header && header.keyframe_period != 0;
}

uint32_t period_of(const dump_header& header) {
    return has_keyframes(header) ? header.keyframe_period : 1;
}

bool is_keyframe(const dump_header& header, uint32_t index) {
    return has_keyframes(header) && index % header.keyframe_period == 0;
}

uint64_t groups_for(const dump_header& header, uint32_t units) {
    return (uint64_t{units} + period_of(header) - 1) / period_of(header);
}

uint32_t size_at(const dump_header& header, uint32_t index) {
    return is_keyframe(header, index) ? header.keyframe_unit_size : header.unit_size;
}

uint64_t address_at(const dump_header& header, uint32_t index) {
    return header.dump_header_size + dump_ring_bytes(header, index);
}

uint32_t index_of(const dump_header& header, uint32_t age) {
    if (header.capacity == 0) return 0;
    return uint32_t((uint64_t{header.capacity} + header.tail_idx - header.count + age) % header.capacity);
}

}  // namespace

uint64_t dump_ring_bytes(const dump_header& header, uint32_t units) {
    const uint64_t keyframes = has_keyframes(header) ? groups_for(header, units) : 0;
    return keyframes * header.keyframe_unit_size + (units - keyframes) * header.unit_size;
}

dump_unit dump_ring_next_unit(dump_header& header) {
    const uint32_t index = header.tail_idx;
    header.count += header.count < header.capacity ? 1 : 1 - period_of(header);
    header.tail_idx = (index + 1) % header.capacity;
    std::byte* start = reinterpret_cast<std::byte*>(&header) + address_at(header, index);
    return {{start, size_at(header, index)}, is_keyframe(header, index) ? header.keyframe_level : header.dump_level};
}

uint32_t dump_ring_unit_size(const dump_header& header, uint32_t age) {
    return size_at(header, index_of(header, age));
}

uint64_t dump_ring_unit_addr(const dump_header& header, uint32_t age) {
    return address_at(header, index_of(header, age));
}

void dump_ring_wrap(dump_header& header) {
    if (header.count != header.tail_idx) return;
    const uint64_t whole_groups = groups_for(header, header.count) * period_of(header);
    header.capacity = uint32_t(std::min<uint64_t>(header.capacity, whole_groups));
    if (whole_groups == header.count) header.tail_idx = 0;
    header.data_size = uint32_t(dump_ring_bytes(header, header.capacity));
}

std::byte* brisane_set_dump_struct(std::byte* cursor, const void* source, uint32_t data_size, uint32_t type_tag,
                                   uint32_t index_tag) {
    const struct_header header = {data_size, type_tag, index_tag};
    std::memcpy(cursor, &header, sizeof header);
    if (source != nullptr) std::memcpy(cursor + sizeof header, source, data_size);

    if (log_enable_raw != 0) {
        // Log readers match the two fixed line numbers.
        constexpr auto print = expokit_callback_table.print;
        if (source == nullptr) print(1, "expokit_algo", "[%s][%d] src ptr null, not writing content\n", __func__, 906);
        print(1, "expokit_algo", "[%s][%d] p_struct_header %p data_size %d type_tag %d index_tag %d\n", __func__, 912,
              static_cast<void*>(cursor), data_size, type_tag, index_tag);
    }
    return cursor + sizeof header + data_size;
}

dump_header read_dump_header(const dump_buff& buff) {
    std::array<std::byte, sizeof(dump_header)> bytes{};
    if (buff.buffer != nullptr) copy_at_most(bytes, buff.buffer, buff.size);
    return std::bit_cast<dump_header>(bytes);
}

unit_view dump_ring_unit(const dump_buff& buff, uint32_t age) {
    const dump_header header = read_dump_header(buff);
    if (age >= header.count || header.count > header.capacity) return {};
    const uint64_t address = dump_ring_unit_addr(header, age);
    const uint32_t size = dump_ring_unit_size(header, age);
    if (address > buff.size || size > buff.size - address) return {};
    return {{bytes_at(buff.buffer, address), size}, header.struct_header_size};
}

}  // namespace quelmar
