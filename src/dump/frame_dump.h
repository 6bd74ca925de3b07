// Records a frame into the current PZQ buffer and the debug ring, as far as they are switched on.
#pragma once

#include "handle/handle.h"

namespace quelmar {

// A unit between its two passes.
struct open_unit {
    dump_unit unit{};
    std::byte* cursor = nullptr;  // null when no unit was taken
};

struct frame_dumps {
    open_unit pzq;
    open_unit debug_ring;
};

// Before the controller runs.
frame_dumps begin_frame_dumps(if3_handle& handle);

// After it. Moves on to the next PZQ slot, and writes the debug ring to a file if that has been asked for.
void finish_frame_dumps(if3_handle& handle, const frame_dumps& dumps);

}  // namespace quelmar
