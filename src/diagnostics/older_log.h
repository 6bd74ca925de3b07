// Log lines of the older interface. They go to the caller's string callback, under the caller's own switch.
#pragma once

#include <cstdint>

#include "diagnostics/debug_settings.h"
#include "quelmar/if2.h"

namespace quelmar {

struct older_log {
    int32_t cam_id;
    uint64_t key;
    int32_t instance_idx;
    int32_t req_num;
    quelmar_log_string_fn log_string;  // may be null
    debug_settings debug;              // the caller sets log_general and pzq_thdnum; no property is read

    bool on() const { return debug.log_general != 0 && log_string != nullptr; }
};

// Use OLDER_LOG. The line is cut at 255 characters, its prefix included.
[[gnu::format(printf, 2, 3)]] void write_older_line(const older_log& log, const char* format, ...);

void log_succeeded(const older_log& log, const char* step);

// Returns the code.
int32_t log_exit(const older_log& log, const char* function, int32_t code);

void log_flow(const older_log& log, int32_t flow);

}  // namespace quelmar

// With the log off it evaluates no argument.
#define OLDER_LOG(log, ...)                                \
    do {                                                   \
        if ((log).on()) [[unlikely]]                       \
            ::quelmar::write_older_line(log, __VA_ARGS__); \
    } while (false)
