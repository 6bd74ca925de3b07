#include "handle/handle.h"

#include <cstdlib>
#include <mutex>
#include <utility>

namespace quelmar {
namespace {

struct handle_slot {
    int32_t cam_id;
    uint64_t user_id;
    if3_handle* handle;  // null while the slot is free
};

constinit std::mutex handle_table_mutex;
constinit std::array<handle_slot, handle_slots> handle_table{};

handle_slot* slot_of(int32_t cam_id, uint64_t user_id) {
    for (handle_slot& slot : handle_table) {
        if (slot.handle != nullptr && slot.cam_id == cam_id && slot.user_id == user_id) return &slot;
    }
    return nullptr;
}

if3_handle* vacate_slot(int32_t cam_id, uint64_t user_id) {
    const std::lock_guard lock(handle_table_mutex);
    handle_slot* slot = slot_of(cam_id, user_id);
    return slot != nullptr ? std::exchange(*slot, {}).handle : nullptr;
}

}  // namespace

if3_handle* find_handle(int32_t cam_id, uint64_t user_id) {
    const std::lock_guard lock(handle_table_mutex);
    const handle_slot* slot = slot_of(cam_id, user_id);
    return slot != nullptr ? slot->handle : nullptr;
}

if3_handle* quelmar_memory_create(int32_t cam_id, uint64_t user_id) {
    const std::lock_guard lock(handle_table_mutex);
    if (const handle_slot* slot = slot_of(cam_id, user_id)) return slot->handle;

    for (int index = 0; index < handle_slots; ++index) {
        if (handle_table[index].handle != nullptr) continue;
        auto* handle = static_cast<if3_handle*>(std::calloc(1, sizeof(if3_handle)));
        if (handle == nullptr) return nullptr;
        handle->log.cam_id = cam_id;
        handle->log.user_id = user_id;
        handle->log.slot_index = index;
        handle_table[index] = {cam_id, user_id, handle};
        return handle;
    }
    return nullptr;
}

void quelmar_memory_release(int32_t cam_id, uint64_t user_id) {
    if3_handle* handle = vacate_slot(cam_id, user_id);
    if (handle == nullptr) return;
    free_distance_maps(handle->controller.alg2.spf);
    for (const dump_buff& slot : handle->pzq) std::free(slot.buffer);
    std::free(handle->debug_ring.buffer);
    std::free(handle->replayed);
    std::free(handle);
}

}  // namespace quelmar
