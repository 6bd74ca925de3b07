// The maker's tuning library, libtcx_curvekit.so, and the records that it takes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quelmar {

constexpr size_t tuning_word_count = 1543;
constexpr uint32_t curvekit_module_ltm = 1;

struct tuning_descriptor {
    const int32_t* words;  // at least tuning_word_count
};

struct curvekit_init_record {
    std::array<uint64_t, 3> reserved_0{};
    uint64_t user_id = 0;
    uint32_t module = curvekit_module_ltm;
    uint32_t reserved_1 = 0;
    std::array<const char*, 2> paths{};
    uint64_t reserved_2 = 0;
};
static_assert(sizeof(curvekit_init_record) == 64);
static_assert(offsetof(curvekit_init_record, paths) == 40);

// The delete call takes one whose ids are all 0.
struct curvekit_key_record {
    std::array<uint32_t, 16> ids{};  // Action to FPS
    uint64_t reserved_0 = 0;
    uint32_t module = curvekit_module_ltm;
    uint32_t custom_feature2 = 0;
    uint32_t standard = 0;
    uint32_t reserved_1 = 0;
};
static_assert(sizeof(curvekit_key_record) == 88);
static_assert(offsetof(curvekit_key_record, module) == 72);

}  // namespace quelmar

extern "C" {
void curvekit_init(int32_t cam_id, const quelmar::curvekit_init_record* record, size_t size);
// Null when the key has no tuning. The result is valid until the camera's next query or its delete.
const quelmar::tuning_descriptor* curvekit_db_query(int32_t cam_id, const quelmar::curvekit_key_record* key,
                                                    size_t size, uint32_t module);
int32_t curvekit_db_param_id_by_module(int32_t cam_id, uint32_t module);
void curvekit_db_delete(int32_t cam_id, const quelmar::curvekit_key_record* record, size_t size);
}
