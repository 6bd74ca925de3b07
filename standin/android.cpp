// The system log and the system properties for machines that are not the device. Lines go to standard error.
// Properties live in the process and start from the environment variables of the same names.
#include "platform/android.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex properties_mutex;
std::map<std::string, std::string, std::less<>> properties;

}  // namespace

int __android_log_vprint(int /*priority*/, const char* tag, const char* format, va_list arguments) {
    std::array<char, 4096> text{};  // like the device's log, it cuts longer lines
    const int length = std::vsnprintf(text.data(), text.size(), format, arguments);
    std::fprintf(stderr, "%s: %s%s", tag, text.data(), std::string_view(text.data()).ends_with('\n') ? "" : "\n");
    return length;
}

int __system_property_get(const char* key, char* value) {
    const std::lock_guard lock(properties_mutex);
    const auto found = properties.find(key);
    const char* text = found != properties.end() ? found->second.c_str() : std::getenv(key);
    std::snprintf(value, quelmar::property_value_bytes, "%s", text != nullptr ? text : "");
    return static_cast<int>(std::strlen(value));
}

int __system_property_set(const char* key, const char* value) {
    if (std::strlen(value) >= quelmar::property_value_bytes) return -1;
    const std::lock_guard lock(properties_mutex);
    properties[key] = value;
    return 0;
}
