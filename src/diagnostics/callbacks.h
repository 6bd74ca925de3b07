// All log lines and property reads go through one table, which every camera's init may change.
#pragma once

#include <atomic>
#include <cstdint>

#include "quelmar/abi.h"

namespace quelmar {

// The system log and the system properties.
[[gnu::format(printf, 1, 2)]] int default_log_print(const char* format, ...);
[[gnu::format(printf, 3, 4)]] int default_log_print_tag(int level, const char* tag, const char* format, ...);
int default_get_prop(const char* key, const char* default_text);
int default_set_prop(const char* key, const char* value);
void log_property_set(const char* key, const char* value);

// No entry is ever null.
struct callback_table {
    std::atomic<quelmar_print_fn> print = default_log_print;
    std::atomic<quelmar_get_prop_fn> get_prop = default_get_prop;
    std::atomic<quelmar_set_prop_fn> set_prop = default_set_prop;
};
extern callback_table quelmar_callback_table;

// The dump-record writer logs through this one, which no host replaces.
struct tagged_callback_table {
    decltype(&default_log_print_tag) print;
};
inline constexpr tagged_callback_table expokit_callback_table = {default_log_print_tag};

// A null callback leaves its entry as it is.
void install_host_callbacks(const host_callbacks& host);

int32_t get_prop_int(const char* key, int32_t default_value);

}  // namespace quelmar
