#include "diagnostics/callbacks.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/android.h"
#include "utility/arithmetic.h"

namespace quelmar {

constinit callback_table quelmar_callback_table;

int default_log_print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = __android_log_vprint(log_priority_debug, "VLN_3A", format, arguments);
    va_end(arguments);
    return result;
}

int default_log_print_tag(int /*level*/, const char* tag, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = __android_log_vprint(log_priority_debug, tag, format, arguments);
    va_end(arguments);
    return result;
}

int default_get_prop(const char* key, const char* default_text) {
    std::array<char, property_value_bytes> value{};
    const char* text = __system_property_get(key, value.data()) > 0 ? value.data() : default_text;
    return saturate_cast<int>(std::strtoll(text, nullptr, 10));
}

void log_property_set(const char* key, const char* value) {
    default_log_print("%s %s\n", key, value);
}

int default_set_prop(const char* key, const char* value) {
    log_property_set(key, value);
    return __system_property_set(key, value);
}

void install_host_callbacks(const host_callbacks& host) {
    if (host.get_prop != nullptr) quelmar_callback_table.get_prop = host.get_prop;
    if (host.set_prop != nullptr) quelmar_callback_table.set_prop = host.set_prop;
    const quelmar_print_fn print = host.print_logi != nullptr ? host.print_logi : host.print;
    if (print != nullptr) quelmar_callback_table.print = print;
}

int32_t get_prop_int(const char* key, int32_t default_value) {
    if (key == nullptr) return default_value;
    std::array<char, 128> default_text{};
    std::snprintf(default_text.data(), default_text.size(), "%d", default_value);
    return quelmar_callback_table.get_prop.load()(key, default_text.data());
}

}  // namespace quelmar
