// The last frame of a camera as plain text, for comparison with an offline simulation of the algorithm.
#pragma once

#include <cstdio>

#include "handle/handle.h"

namespace quelmar {

// Statistics, curves, tuning, results and five checks. The lcl_glb_ref tables are filled only while dumps are on.
// Returns the result of the last write, as fprintf does, and leaves the file open.
int quelmar_if3_dbg_for_modularization(const if3_handle& handle, FILE* file);

}  // namespace quelmar
