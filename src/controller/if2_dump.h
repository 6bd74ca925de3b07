// The older interface's one-frame dumps of its inputs. The buffers lie inside the caller's block, so that discarding
// the block leaks nothing.
#pragma once

#include <array>

#include "diagnostics/dump_ring.h"
#include "diagnostics/older_log.h"
#include "quelmar/if2.h"

namespace quelmar {

constexpr uint32_t if2_dump_unit_size = 5160;

struct if2_dump_slot {
    uint32_t size;  // of the buffer in use; 0: there is none
    struct {
        dump_header header;
        std::array<std::byte, if2_dump_unit_size> unit;
    } storage;

    dump_buff descriptor() { return {size, size != 0 ? &storage : nullptr}; }
};

// The init input's camera id, its key and the three words behind that.
using if2_camera_record = std::array<std::byte, 24>;

// Gives the slot a buffer for `capacity` units, unless it has one of that size. Returns 0, or -1 for a null slot.
int32_t quel_mar_check_dump_buff(const older_log& log, if2_dump_slot* slot, uint32_t controller_ver, uint32_t level,
                                 uint32_t capacity, uint32_t min_size);

// Fails, and leaves the slot without a buffer, when `size` is more than the slot has room for.
void quel_mar_alloc_dump_buff(const older_log& log, if2_dump_slot& slot, uint32_t size, uint32_t controller_ver,
                              uint32_t level, uint32_t capacity);

// Writes the frame's inputs into the slot, and returns its descriptor.
dump_buff dump_if2_inputs(const older_log& log, if2_dump_slot& slot, const quelmar_if2_calc_in& in,
                          const if2_camera_record& camera);

// Logs the record headers of the unit `age` places after the oldest.
void quel_mar_log_dump_unit(const older_log& log, const dump_buff& buff, uint32_t age);

}  // namespace quelmar
