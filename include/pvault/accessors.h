// Binds parameter names to the code that stores and reads their values.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "pvault/types.h"

namespace pvault {

struct Accessor {
    std::function<void(const std::string&)> setter;
    std::function<void(std::string&)> getter;
};

using AccessorMap = std::map<std::string, Accessor>;

// Hands each value, converted, to the setter of its name. Names without an accessor are skipped.
void applyValues(const StrMap& values, const AccessorMap& accessors, const Converter& converter);

// Replaces `out` with the converted value of every getter.
void collectValues(const AccessorMap& accessors, StrMap& out, const Converter& converter);

}  // namespace pvault
