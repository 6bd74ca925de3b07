// One camera of the newer interface, and the table of all of them.
#pragma once

#include "controller/if3_controller.h"
#include "diagnostics/dump_ring.h"

namespace quelmar {

struct replay_memory;

// One zero-filled block. It owns the dump buffers, the replay memory and the spatial filter's distance maps.
struct if3_handle {
    log_context log;
    quelmar_common init_common;
    quelmar_db init_db;
    stored_inputs in;
    stored_outputs out;
    std::array<dump_buff, pzq_slots> pzq;
    dump_buff debug_ring;
    replay_memory* replayed;  // stands for the host's memory once a dump has been read back
    if3_alg2_controller controller;
};
static_assert(sizeof(if3_handle) < 1'400'000);

constexpr int handle_slots = 30;

// Null when the pair has no handle.
if3_handle* find_handle(int32_t cam_id, uint64_t user_id);

// The pair's handle, made if need be. Null when the table is full or memory is short.
if3_handle* quelmar_memory_create(int32_t cam_id, uint64_t user_id);

// Frees the handle and all that it owns.
void quelmar_memory_release(int32_t cam_id, uint64_t user_id);

}  // namespace quelmar
