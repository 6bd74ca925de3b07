/*
 * Prints a span of numbers into one fixed array, so that a log line can show a whole list as a
 * single string; both overloads share a template and differ in the type they cast to.
 */
#include "diagnostics/log.h"

#include <algorithm>
#include <cstdio>

namespace quelmar {
namespace {

template <typename Printed, typename T>
joined_text join_as(std::span<const T> values, const char* format, const char* separator) {
    joined_text text{};
    size_t length = 0;
    const auto append = [&](const char* piece_format, auto piece) {
        const int added = std::snprintf(&text.chars[length], text.chars.size() - length, piece_format, piece);
        // snprintf returns the uncut length; the cap at 2047 leaves later calls one byte, for the
        // terminator.
        length = std::min(length + std::max(added, 0), text.chars.size() - 1);
    };
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) append("%s", separator);
        append(format, static_cast<Printed>(values[i]));
    }
    return text;
}

}  // namespace

joined_text joined(std::span<const int32_t> values, const char* format, const char* separator) {
    return join_as<int>(values, format, separator);
}

joined_text joined(std::span<const uint64_t> values, const char* format, const char* separator) {
    return join_as<unsigned long long>(values, format, separator);
}

}  // namespace quelmar
