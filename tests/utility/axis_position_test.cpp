/*
 * Checks that locate and read_at together give what lookup gives, before, along and past an axis
 * that repeats and falls back.
 */
#include <gtest/gtest.h>

#include <array>

#include "utility/interpolation.h"

namespace quelmar {
namespace {

TEST(AxisPosition, ReadsWhatALookupReads) {
    constexpr std::array<int32_t, 6> axis = {3, 10, 10, 7, 21, 40};
    constexpr std::array<int32_t, 6> values = {5, 90, -4, 1000, -77, 13};
    for (int32_t x = 0; x < 44; ++x) EXPECT_EQ(read_at(values, locate(axis, x)), lookup({axis, values}, x)) << x;
}

}  // namespace
}  // namespace quelmar
