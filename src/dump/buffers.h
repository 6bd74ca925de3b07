// Keeps a dump buffer at the size and shape that the debug switches ask for.
#pragma once

#include "diagnostics/dump_ring.h"
#include "diagnostics/log.h"

namespace quelmar {

struct ring_request {
    uint32_t level = 0;
    int32_t capacity = 0;  // units; below 1 means no buffer
    int32_t keyframe_period = 0;
    uint32_t keyframe_level = 0;
    uint64_t min_size = 0;
};

// Afterwards `buff` has such a ring, or no buffer. Its units are kept if it had one already.
// Returns 0, or -1 for a null descriptor.
int quelmar_if3_check_dump_buff(const log_context& log, dump_buff* buff, const ring_request& request);

// `header` is the new buffer's, but for its data_size.
void quelmar_if3_alloc_dump_buff(const log_context& log, dump_buff& buff, uint64_t size, dump_header header);

void quelmar_if3_delete_dump_buff(const log_context& log, dump_buff& buff);

void trace_dump_header(const log_context& log, const char* name, const dump_header& h);

}  // namespace quelmar
