/*
 * Writes the debug ring, header and units in one block, to a file whose name carries the time, the
 * instance, the ring's state and the request numbers of its oldest and newest units. The header is
 * trimmed just for the write and then put back.
 */
#include "dump/dump_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "dump/layers.h"

namespace quelmar {
namespace {

constexpr const char* name = "quelmar_if3_dump_dbg_buff";

const char* dump_directory() {
#ifndef __ANDROID__
    // The file name is appended directly, so the value must end in a slash.
    if (const char* directory = std::getenv("QUELMAR_DUMP_DIR")) return directory;
#endif
    return "/data/vendor/camera_dump/";
}

// Empty when the local time cannot be had.
std::array<char, 15> timestamp() {
    // Fourteen digits and the terminator fill this exactly.
    std::array<char, 15> text{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr || std::strftime(text.data(), text.size(), "%Y%m%d%H%M%S", &local) == 0) {
        return {};
    }
    return text;
}

// 0 when the unit has no COMMON item.
int32_t request_number(const dump_buff& ring, uint32_t age) {
    int32_t rn = 0;
    dump_ring_unit(ring, age).for_each_record([&](const dump_record& record) {
        if (record.header.type_tag == tag_common) copy_at_most(rn, record.data.data(), record.data.size());
    });
    return rn;
}

void write_file(const log_context& log, const char* path, const dump_buff& ring) {
    std::FILE* file = std::fopen(path, "wb+");
    // The flush brings out errors on bytes that fwrite had merely buffered.
    const bool written = file != nullptr && std::fwrite(ring.buffer, ring.size, 1, file) == 1 && std::fflush(file) == 0;
    if (!written) LOG_ITEM(log, name, "dump algo data fail %p %p\n", static_cast<void*>(file), ring.buffer);
    if (file != nullptr) std::fclose(file);
}

}  // namespace

void quelmar_if3_dump_dbg_buff(if3_handle& handle) {
    log_context& log = handle.log;
    dump_buff& ring = handle.debug_ring;
    LOG_ITEM(log, name, "dumping algo data\n");
    if (ring.buffer == nullptr) {
        LOG_ITEM(log, name, "Null pointer detected\n");
        return;
    }

    dump_header& header = header_of(ring);
    const int32_t first_request = request_number(ring, 0);
    // With a count of 0 the age wraps to 4294967295, which is no valid unit, so the result is 0.
    const int32_t last_request = request_number(ring, header.count - 1);
    const dump_header untrimmed = header;
    dump_ring_wrap(header);
    ring.size = uint64_t{header.dump_header_size} + header.data_size;

    std::array<char, PATH_MAX> path;
    std::snprintf(path.data(), path.size(), "%sltmdumpdata_%s_c%d_u%lu_i%d_s%u_cnt%u_cap%u_sz%d_req%dto%d_v%u",
                  dump_directory(), timestamp().data(), log.cam_id, static_cast<unsigned long>(log.user_id),
                  log.slot_index, log.dump_seq, header.count, header.capacity, int32_t(ring.size), first_request,
                  last_request, header.cb_ver);
    write_file(log, path.data(), ring);

    // ring.size keeps the trimmed value on purpose: if the ring was cut, the next
    // quelmar_if3_check_dump_buff finds a size mismatch and allocates an empty ring.
    header = untrimmed;
    ++log.dump_seq;
}

}  // namespace quelmar
