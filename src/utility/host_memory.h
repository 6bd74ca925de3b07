#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quelmar {

inline const std::byte* bytes_at(const void* base, size_t offset) {
    return static_cast<const std::byte*>(base) + offset;
}

// Reads a value from memory of unknown alignment.
template <typename T>
T load(const void* base, size_t offset = 0) {
    T value;
    std::memcpy(&value, bytes_at(base, offset), sizeof value);
    return value;
}

// Writes a value to memory of unknown alignment.
template <typename T>
void store(void* destination, const T& value) {
    std::memcpy(destination, &value, sizeof value);
}

// Copies as much as both sides have; the rest of `record` stays as it is.
template <typename T>
void copy_at_most(T& record, const void* source, size_t source_size) {
    std::memcpy(&record, source, std::min(sizeof record, source_size));
}

}  // namespace quelmar
