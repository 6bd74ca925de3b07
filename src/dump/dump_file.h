#pragma once

#include "handle/handle.h"

namespace quelmar {

// Writes the debug ring to a new file. A ring that has not wrapped is cut to its used part, and starts empty again
// with the next frame.
void quelmar_if3_dump_dbg_buff(if3_handle& handle);

}  // namespace quelmar
