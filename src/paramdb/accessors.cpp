#include "pvault/accessors.h"

namespace pvault {
namespace {

std::string converted(const std::string& text, const Converter& converter) {
    if (!converter) return text;
    std::string result;
    converter(text, result);
    return result;
}

}  // namespace

void applyValues(const StrMap& values, const AccessorMap& accessors, const Converter& converter) {
    for (const auto& [name, value] : values) {
        const auto accessor = accessors.find(name);
        if (accessor != accessors.end()) accessor->second.setter(converted(value, converter));
    }
}

void collectValues(const AccessorMap& accessors, StrMap& out, const Converter& converter) {
    out.clear();
    for (const auto& [name, accessor] : accessors) {
        std::string value;
        accessor.getter(value);
        out[name] = converted(value, converter);
    }
}

}  // namespace pvault
