#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Holds a member of a dumped record at its place, counted in 32-bit words.
#define ASSERT_WORD(record, member, word) static_assert(offsetof(record, member) == 4 * (word))

namespace quelmar {

template <size_t N>
using words = std::array<int32_t, N>;

}  // namespace quelmar
