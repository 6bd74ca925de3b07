// Spoils a real full dump, reads it back, and then runs frames and the report on what was restored.
#include <cstdio>
#include <vector>

#include "dump/replay.h"
#include "dump/report.h"
#include "support.h"

namespace {

using namespace quelmar;

// Built on the first call and kept, so each run pays only for a copy. Building it opens and
// deletes handle (0, 0), so a run has to call this before it opens that handle itself.
const std::vector<std::byte>& real_dump() {
    static const std::vector<std::byte> bytes = [] {
        fuzz::input no_choices(nullptr, 0);
        const auto camera = fuzz::make_camera(no_choices);
        quelmar_if3_init(0, 0, &camera->init_list, nullptr, nullptr);
        if3_handle& handle = *find_handle(0, 0);
        // The dump settings live in the handle, so they go in between the init and the frame that
        // they are to record.
        handle.log.debug.buf_enable = handle.log.debug.buf_size = 1;
        handle.log.debug.dump_level = 2;
        quelmar_if3_calc(0, 0, &camera->in_list, nullptr, nullptr);
        const std::byte* start = bytes_at(handle.debug_ring.buffer, 0);
        // Copied out while the handle still exists, since the buffer is reached through it.
        std::vector<std::byte> copy(start, start + handle.debug_ring.size);
        quelmar_if3_delete(0, 0);
        return copy;
    }();
    return bytes;
}

// Mostly the data of single records: bytes chosen at random would nearly all be statistics that nothing reads.
void spoil_dump(fuzz::input& in, std::vector<std::byte>& bytes) {
    // The records are collected before anything is changed, while the headers can still be walked.
    // They point into `bytes`, which must therefore not be resized until the last change is done.
    std::vector<dump_record> records;
    dump_ring_unit({bytes.size(), bytes.data()}, 0).for_each_record([&](const dump_record& r) {
        records.push_back(r);
    });
    // Records give read-only addresses; turning them into offsets yields a writable view of the
    // same bytes.
    const auto writable = [&](const std::byte* start, size_t size) {
        return std::span(bytes).subspan(start - bytes.data(), size);
    };

    for (int changes = in.ConsumeIntegralInRange(0, 15); changes > 0; --changes) {
        // Needs at least one record, because the size minus one would wrap round for an empty
        // list.
        const dump_record& record = records[in.ConsumeIntegralInRange<size_t>(0, records.size() - 1)];
        const int part = in.ConsumeIntegralInRange(0, 15);
        // Of 16 values, 15 picks the file header, 14 the record's own header and the rest its
        // data. Data shorter than 4 bytes falls back to the record's header.
        if (part == 15) {
            fuzz::spoil_bytes(in, writable(bytes.data(), sizeof(dump_header)));
        } else if (part == 14 || record.data.size() < 4) {
            fuzz::spoil_bytes(in, writable(record.address, sizeof(struct_header)));
        } else {
            fuzz::spoil_bytes(in, writable(record.data.data(), record.data.size()));
        }
    }
    if (in.ConsumeIntegralInRange(0, 15) == 15) {
        bytes.resize(in.ConsumeIntegralInRange<size_t>(0, bytes.size()));
        // Asks the vector to give up its spare capacity, so that a sanitizer can notice reads
        // beyond the shortened end.
        bytes.shrink_to_fit();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    fuzz::input in(data, size);
    fuzz::reset_environment();
    std::vector<std::byte> bytes = real_dump();
    spoil_dump(in, bytes);

    fuzz::spoil_properties(in);
    fuzz::spoil_tuning(in);
    quelmar_if3_init(0, 0, nullptr, nullptr, nullptr);
    if3_handle& handle = *find_handle(0, 0);
    quelmar_if3_get_dump_data(handle, {bytes.size(), bytes.data()},
                              in.ConsumeIntegralInRange(0, 15) == 15 ? fuzz::hostile_word(in) : 0);
    if (in.ConsumeIntegralInRange(0, 7) == 7) quelmar_if3_dbg_for_modularization(handle, nowhere);

    // The frame cases that do not pre-process everything anew are those that work on the restored records.
    for (int frame = 0; frame < 2; ++frame) {
        // Set straight in the handle, after the restore that could overwrite them. The null lists
        // in the call below leave the frame to work on what the handle holds.
        handle.in.calc_in_ae.ach = in.ConsumeBool();
        handle.in.calc_common.igls = in.ConsumeBool();
        handle.in.calc_common.ihqc = in.ConsumeBool();
        quelmar_if3_calc(0, 0, nullptr, nullptr, nullptr);
    }
    quelmar_if3_delete(0, 0);
    return 0;
}
