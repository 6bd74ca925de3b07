// The size property with its result codes, which a conversion needs and the public functions drop.
#pragma once

#include <string>
#include <vector>

#include "pvault/sql_handle.h"

namespace pvault {

inline constexpr const char* kPropertyTable = "info_Property";

bool hasPropertyTable(const std::vector<std::string>& tables);
int readSizeProperty(SQLHandle& handle, const StrMap& types, int& size);
int writeSizeProperty(SQLHandle& handle, const StrMap& types, int size);

}  // namespace pvault
