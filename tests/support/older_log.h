#pragma once

#include "diagnostics/older_log.h"
#include "support/environment.h"

namespace quelmar::test {

// A string callback whose lines end up in the log_capture.
inline void capture_older_line(const char* line) {
    log_capture::print("%s", line);
}

// Camera 1, key 2, instance 3, request 4, with the log on.
inline older_log verbose_older_log() {
    older_log log = {
        .cam_id = 1, .key = 2, .instance_idx = 3, .req_num = 4, .log_string = capture_older_line, .debug = {}};
    log.debug.log_general = 1;
    return log;
}

}  // namespace quelmar::test
