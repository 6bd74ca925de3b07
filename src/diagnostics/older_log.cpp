/*
 * Builds a line in two steps, first the caller's message and then the prefix with that message
 * behind it, and hands it to the host's string callback. The helpers for common lines go through
 * OLDER_LOG, which tests the switch and the callback first.
 */
#include "diagnostics/older_log.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace quelmar {

// Calls log_string without a check, so on() must hold.
void write_older_line(const older_log& log, const char* format, ...) {
    using text = std::array<char, 256>;

    text message{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message.data(), message.size(), format, arguments);
    va_end(arguments);

    text line{};
    const int length =
        std::snprintf(line.data(), line.size(), "[%d][%llu][%d][%d] %s\n", log.cam_id,
                      static_cast<unsigned long long>(log.key), log.instance_idx, log.req_num, message.data());
    if (length > 0) log.log_string(line.data());
}

void log_succeeded(const older_log& log, const char* step) {
    OLDER_LOG(log, "'%s' successed \n", step);
}

int32_t log_exit(const older_log& log, const char* function, int32_t code) {
    OLDER_LOG(log, "'%s' has exited with code: %d \n", function, code);
    return code;
}

void log_flow(const older_log& log, int32_t flow) {
    OLDER_LOG(log, "flow: %d \n", flow);
}

}  // namespace quelmar
