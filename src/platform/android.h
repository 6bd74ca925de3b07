// The three calls that the library makes to Android. Off the device, standin/ provides them.
#pragma once

#include <cstdarg>

extern "C" {
int __android_log_vprint(int priority, const char* tag, const char* format, va_list arguments);
// Returns the length of the value: 0 when the property is unset.
int __system_property_get(const char* key, char* value);
int __system_property_set(const char* key, const char* value);
}

namespace quelmar {

constexpr int log_priority_debug = 3;
constexpr int property_value_bytes = 92;  // with the closing NUL

}  // namespace quelmar
