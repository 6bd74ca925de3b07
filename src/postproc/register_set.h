#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quelmar/outputs.h"
#include "utility/host_memory.h"

namespace quelmar {

struct reg_field {
    int word;
    int low_bit = 0;
    int high_bit = 31;

    constexpr uint32_t max() const { return UINT32_MAX >> (31 - (high_bit - low_bit)); }
    // The same bits, `count` words further on.
    constexpr reg_field plus_words(int count) const { return {word + count, low_bit, high_bit}; }
};

// Register words in the host's memory, which may be misaligned.
class register_set {
  public:
    explicit register_set(void* buffer) : bytes_(static_cast<std::byte*>(buffer)) {}

    uint32_t word(int index) const { return load<uint32_t>(bytes_, sizeof(uint32_t) * index); }
    uint32_t word_of(reg_field field) const { return word(field.word); }
    int32_t get(reg_field field) const { return int32_t((word_of(field) >> field.low_bit) & field.max()); }

    // Takes the low bits of the value. The word's other bits stay as they are.
    void set(reg_field field, int32_t value) {
        const uint32_t mask = field.max() << field.low_bit;
        set_words(field.word, (word_of(field) & ~mask) | ((uint32_t(value) << field.low_bit) & mask));
    }

    template <typename Words>
    void set_words(int first, const Words& content) {
        static_assert(sizeof content % sizeof(uint32_t) == 0);
        std::memcpy(bytes_ + sizeof(uint32_t) * first, &content, sizeof content);
    }

  private:
    std::byte* bytes_;
};

constexpr bool has_packed_registers(int32_t chip_id) {
    return chip_id == QUELMAR_CHIP_3112 || chip_id == QUELMAR_CHIP_3118;
}

// A buffer that cannot hold a whole set counts as missing.
constexpr void* buffer_if_whole(const quelmar_reg_buffer& reg, uint32_t set_bytes) {
    return reg.size >= set_bytes ? reg.buffer : nullptr;
}

}  // namespace quelmar
