/*
 * Pins down the edge cases of the integer helpers: division, saturating conversion, wrapping, Q10
 * blending and the clip thresholds that can be held. Inputs that a compiler could fold go through
 * opaque(), so that the run-time path is tested.
 */
#include "utility/arithmetic.h"

#include <gmock/gmock.h>

#include <cmath>

#include "utility/arrays.h"
#include "utility/clip_threshold.h"

namespace quelmar {
namespace {

// Keeps the compiler from working the answer out itself.
template <typename T>
T opaque(T value) {
    volatile T held = value;
    return held;
}

TEST(Arithmetic, DivisionNeverTraps) {
    EXPECT_EQ(div_or_zero(opaque(7), opaque(0)), 0);
    EXPECT_EQ(div_or_zero(opaque(-7), opaque(2)), -3);
    // The true quotient, 2^31, does not fit and wraps back to INT32_MIN.
    EXPECT_EQ(div_or_zero(opaque(INT32_MIN), opaque(-1)), INT32_MIN);
    EXPECT_EQ(div_or_zero(opaque(INT64_MIN), opaque(-1)), INT64_MIN);
    // UINT32_MAX has the bits of -1 but must be divided by as a large unsigned number.
    EXPECT_EQ(div_or_zero(opaque(7U), opaque(UINT32_MAX)), 0U);
}

TEST(Arithmetic, ConversionsSaturateAndNanIsZero) {
    EXPECT_EQ(to_int(opaque(-2.9)), -2);
    EXPECT_EQ(to_int(opaque(2147483648.0F)), INT32_MAX);
    EXPECT_EQ(to_int(opaque(2147483646.5)), INT32_MAX - 1);
    EXPECT_EQ(to_int(opaque(-INFINITY)), INT32_MIN);
    EXPECT_EQ(to_int(opaque(NAN)), 0);
    EXPECT_EQ(saturate_cast<uint32_t>(opaque(-1.5F)), 0U);
    EXPECT_EQ(saturate_cast<uint32_t>(opaque(3e9)), 3'000'000'000U);
    EXPECT_EQ(saturate_cast<uint64_t>(opaque(1e30)), UINT64_MAX);
    EXPECT_EQ(saturate_cast<int32_t>(opaque(int64_t{1} << 40)), INT32_MAX);
}

TEST(Arithmetic, ShiftsAndSumsWrap) {
    // The shift count is taken modulo 32, so 33 shifts by 1.
    EXPECT_EQ(shift_left(opaque(1), opaque(33)), 2);
    EXPECT_EQ(wrapping_abs(opaque(INT32_MIN)), INT32_MIN);
    EXPECT_EQ(sum_array_int(std::array{INT32_MAX, 1}), INT32_MIN);
    // With crossed limits the lower one, 9, wins.
    EXPECT_EQ(clamp_int_value(5, 9, 1), 9);
    EXPECT_EQ(get_constant_23196(), 23196);
}

TEST(Arithmetic, BlendRoundsDown) {
    std::array values = {1000, -1};
    blend_array_q10(values, std::array{3, 0}, 256, 768);
    // (1000 * 256 + 3 * 768) / 1024 = 252.25 gives 252, and -0.25 goes down to -1, not to 0.
    EXPECT_THAT(values, testing::ElementsAre(252, -1));
    add_array_int(values, std::array{8, 1});
    EXPECT_THAT(values, testing::ElementsAre(260, 0));
}

TEST(ClipThreshold, TakesTheValuesThatTheHardwareCanHold) {
    for (const auto& [asked, held] :
         {std::pair{4095, 4096}, {1023, 1024}, {0, 1}, {16777215, 16777216}, {5000, 5041}, {-1, 0}}) {
        EXPECT_EQ(cal_hw_clipping_thd(asked), held) << asked;
    }
    // 2^(shift + 10) / base gives the level held: 2^18 / 64 = 4096 here, and 2^10 / 1023 is just
    // over 1 for zero.
    EXPECT_THAT(cal_clip_th_base_shift(4095), testing::FieldsAre(64, 8));
    EXPECT_THAT(cal_clip_th_base_shift(0), testing::FieldsAre(1023, 0));
    EXPECT_THAT(cal_clip_th_base_shift(1 << 24), testing::FieldsAre(64, 20));
}

}  // namespace
}  // namespace quelmar
