/*
 * Records a frame in two passes over dump_layers, one on each side of the controller's run. The
 * first takes a unit in each buffer that is switched on and keeps a cursor; the second goes on
 * from that cursor. The second call finds its buffers again through the switches and the PZQ slot,
 * so these must not change in between.
 */
#include "dump/frame_dump.h"

#include <algorithm>

#include "dump/buffers.h"
#include "dump/dump_file.h"
#include "dump/layers.h"

namespace quelmar {
namespace {

// The period is left at 0, which counts as 1, so the single unit is a keyframe at this same level.
constexpr ring_request pzq_request = {.level = pzq_dump_level, .capacity = 1};

// buf_size counts units, not bytes.
ring_request debug_ring_request(const debug_settings& debug) {
    return {.level = uint32_t(debug.dump_level),
            .capacity = debug.buf_size,
            .keyframe_period = debug.keyframe_period,
            .keyframe_level = uint32_t(debug.keyframe_level)};
}

// How much of a record's host memory the host says it has.
uint64_t announced_bytes(const stored_inputs& in, const record_spec& record) {
    // A row size of 0 counts as not stated and gives the full record size.
    const auto table_bytes = [&](uint32_t row_size) {
        constexpr uint64_t head = offsetof(quelmar_exp_table, rows);
        return row_size != 0 ? head + uint64_t{QUELMAR_AE_TABLE_ROWS} * row_size : record.size;
    };
    switch (record.tag) {
        case tag_app_calc_table:
        case tag_stt_calc_table:
            return table_bytes(in.calc_in_ae.acss);
        case tag_app_exp_table:
        case tag_stt_exp_table:
            return table_bytes(in.calc_in_ae.aess);
        case tag_pipe_info:
            // A negative size becomes 0, so the record is all zeros. Converted to uint64_t as it
            // is, it would pass for a huge size and the full record would be read.
            return std::max(in.calc_in_ae_pipe.pipe_info_size, 0);
        default:
            return record.size;
    }
}

std::byte* write_host_record(std::byte* cursor, const if3_handle& handle, const record_spec& record) {
    const frame_case tag = handle.controller.frame.case_tag;
    if (record.tag == tag_raw_stat && (tag == case_nothing_new || tag == case_last_result)) return cursor;

    // The offset leads to a pointer inside the handle, not to the data itself.
    const auto* source = load<const void*>(&handle, record.offset);
    if (record.tag == tag_tsf_table) {
        // The table hangs one pointer further on. If either pointer is null the record is left
        // out, whereas other null sources still get a record header.
        if (source != nullptr) source = load<const void*>(source, offsetof(quelmar_tsf_info, table));
        if (source == nullptr) return cursor;
    }

    std::array<std::byte, sizeof(quelmar_pipe_info)> padded{};  // the largest record that may be short
    // Copying the announced part into zeroed bytes avoids reading past the host's memory. A new
    // case in announced_bytes must not concern a record larger than this array.
    if (const uint64_t announced = announced_bytes(handle.in, record); source != nullptr && announced < record.size) {
        copy_at_most(padded, source, announced);
        source = padded.data();
    }
    return brisane_set_dump_struct(cursor, source, record.size, record.tag);
}

// The cursor is not checked against the unit's end. Both passes together fit because
// dump_unit_size adds up the same records, provided that `level` is the unit's own, which differs
// for keyframes.
std::byte* quelmar_if3_set_dump_data(std::byte* cursor, const if3_handle& handle, uint32_t level, dump_pass pass) {
    for (const dump_layer& layer : dump_layers) {
        for (const record_spec& record : layer.records) {
            if (record.pass != pass || !record.is_at(level)) continue;
            cursor = record.is_host_memory()
                         ? write_host_record(cursor, handle, record)
                         : brisane_set_dump_struct(cursor, bytes_at(&handle, record.offset), record.size, record.tag);
        }
    }
    return cursor;
}

open_unit begin_unit(const if3_handle& handle, dump_buff& buff, const ring_request& request) {
    quelmar_if3_check_dump_buff(handle.log, &buff, request);
    if (buff.buffer == nullptr) return {};
    const dump_unit unit = dump_ring_next_unit(header_of(buff));
    return {unit, quelmar_if3_set_dump_data(unit.bytes.data(), handle, unit.level, dump_pass::before_frame)};
}

void finish_unit(const if3_handle& handle, dump_buff& buff, const ring_request& request, const open_unit& open) {
    // The switches do not change within a frame, so a buffer that gave a unit stays.
    quelmar_if3_check_dump_buff(handle.log, &buff, request);
    // The check above may have allocated a buffer that begin_unit could not get, but this frame
    // has no unit in it.
    if (open.cursor == nullptr) return;
    std::byte* end = quelmar_if3_set_dump_data(open.cursor, handle, open.unit.level, dump_pass::after_frame);

    // A reader must not walk on into what an earlier frame left in the unit.
    const size_t room = open.unit.bytes.size() - (end - open.unit.bytes.data());
    // One zero data_size is enough to stop for_each_record. A level 3 unit with all its records
    // written has 184 bytes left, of which 4 are cleared; a full unit has none and ends by its
    // size.
    std::memset(end, 0, std::min(room, sizeof(struct_header::data_size)));
}

void write_file_on_request(if3_handle& handle) {
    constexpr const char* key = "vendor.debug.ltm.dump.enable";
    log_context& log = handle.log;
    log.debug.dump_enable = get_prop_int(key, 0);
    if (log.debug.dump_enable == 0) return;
    quelmar_if3_dump_dbg_buff(handle);
    // Cleared after the dump, so that one request gives one file and not one for each frame.
    if (log.callbacks.set_prop != nullptr) log.callbacks.set_prop(key, "0");
    default_set_prop(key, "0");
}

}  // namespace

frame_dumps begin_frame_dumps(if3_handle& handle) {
    const debug_settings& debug = handle.log.debug;
    frame_dumps dumps;
    if (debug.pzq_thdnum != 0) dumps.pzq = begin_unit(handle, handle.pzq[debug.pzq_slot], pzq_request);
    if (debug.buf_enable != 0) dumps.debug_ring = begin_unit(handle, handle.debug_ring, debug_ring_request(debug));
    return dumps;
}

void finish_frame_dumps(if3_handle& handle, const frame_dumps& dumps) {
    debug_settings& debug = handle.log.debug;
    if (debug.pzq_thdnum != 0) {
        finish_unit(handle, handle.pzq[debug.pzq_slot], pzq_request, dumps.pzq);
        // Moves on after finish_unit, which needs the slot that the frame began with; slot 4 is
        // followed by 0.
        debug.pzq_slot = (debug.pzq_slot + 1) % pzq_slots;
    }
    if (debug.buf_enable != 0) {
        finish_unit(handle, handle.debug_ring, debug_ring_request(debug), dumps.debug_ring);
        // Comes after finish_unit, so that the file includes this frame's complete unit.
        write_file_on_request(handle);
    }
}

}  // namespace quelmar
