// Hands out handles through pointer slots. A null slot, or one that already holds a handle, is left alone.
#pragma once

#include <string>

#include "pvault/sql_handle.h"

namespace pvault {

// Lets createHandle give out the shared handle. Set at start.
inline constexpr int kShareHandleFlag = 0x20;

int handleFlags();
void setHandleFlags(int flags);

// A new read-write handle.
void createPrivateHandle(SQLHandle** slot, const std::string& path);

// A path ending in "ParameterDB.db" gets the process-wide single-mode handle, any other a private one.
// The first such path serves all later ones, even those in other directories, and even if it failed to open.
void createHandle(SQLHandle** slot, const std::string& path);

// Empties the slot. A single-mode handle is never deleted.
void destroyHandle(SQLHandle** slot);

}  // namespace pvault
