// Reads a dump back, for tools that look into a frame or run on from it. No exported function comes here.
#pragma once

#include "handle/handle.h"

namespace quelmar {

// Copies the records of the unit `age` places after the oldest into the handle. The dump is not trusted: afterwards
// the handle's counts are within their arrays, and each pointer in its input items is null or points at a copy that
// the handle owns.
void quelmar_if3_get_dump_data(if3_handle& handle, const dump_buff& dump, uint32_t age);

}  // namespace quelmar
