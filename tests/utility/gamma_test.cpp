/*
 * Compares the gamma tables with the rounded power function, then checks the lookups that scale
 * into them and the spacing of the fixed axes.
 */
#include "utility/gamma.h"

#include <gmock/gmock.h>

#include "utility/axes.h"

namespace quelmar {
namespace {

TEST(Gamma, EveryTableEntryIsTheRoundedPower) {
    for (int i = 0; i <= 4095; ++i) {
        ASSERT_EQ(gamma_lut.encode[i], std::floor(4095 * std::pow(i / 4095.0, 1 / 2.2) + 0.5)) << i;
        ASSERT_EQ(gamma_lut.decode[i], std::floor(4095 * std::pow(i / 4095.0, 2.2) + 0.5)) << i;
    }
}

TEST(Gamma, LookupsScaleByTheirMaximumAndStayInTheTable) {
    EXPECT_EQ(gamma_encode_by_lut(3, 8190), 128);  // 1.5 rounds to index 2
    EXPECT_EQ(gamma_encode_by_lut(1 << 24, 1 << 24), 4095);
    EXPECT_EQ(gamma_encode_by_lut(7, 0), 0);
    EXPECT_EQ(gamma_encode_by_lut(-1, 4095), 4095);
    // 138 * 4095 / 8190 = 69, the first index whose decoded value, about 0.51, rounds to 1.
    EXPECT_EQ(gamma_decode_by_lut(138, 8190), 1);
    EXPECT_EQ(gamma_decode_by_lut(200, 100), 4095);
    EXPECT_EQ(gamma_decode_by_lut(-500, 100), 0);

    std::array<int32_t, 4> values = {0, 2, 8190, -1};
    gamma_encode_array_by_lut(values, 8190);
    // Here 0 reads entry 1 and 2 reads entry 2; the results are scaled back to the maximum, hence
    // the factor 2.
    EXPECT_THAT(values, testing::ElementsAre(2 * 93, 2 * 128, 8190, 8190));
}

TEST(Axes, ChangeStepWhereTheyShouldAndEndAtWhite) {
    // The step grows from 16 to 128 at 2048.
    EXPECT_THAT(std::span(cae_x_axis_145).subspan(127, 3), testing::ElementsAre(2032, 2048, 2176));
    EXPECT_THAT(std::span(cae_x_axis_145).last(2), testing::ElementsAre(3968, 4095));
    EXPECT_THAT(std::span(alg1_x_axis_65).last(2), testing::ElementsAre(4031, 4095));
    EXPECT_THAT(std::span(lc_axis_17).last(2), testing::ElementsAre(3840, 4095));
    // 31 * 4095 / 32, as this axis has even fractional steps.
    EXPECT_EQ(ltm_x_axis_33_float[31], 3967.03125F);
}

}  // namespace
}  // namespace quelmar
