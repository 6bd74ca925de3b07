/*
 * Checks the values that describe a frame's pipe record: the domain of its anchors, the level axis
 * `lxa`, and the rescaling of that axis when the HDR ratio changes. The axis is first built from
 * the curve levels, or from a fixed table in linear mode, and can later be moved to another ratio,
 * provided that the one it was built for is known. Expected values are hand-worked, since
 * truncation decides the last digit.
 */
#include "algorithm/common/pipe_record.h"

#include <gmock/gmock.h>

#include "utility/axes.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(AnchorDomain, FollowsTheFirstSwitchThatIsSet) {
    struct {
        int32_t ctrl_enable, dgn_16_gain_en, by_real_gct;
        int32_t divisor, mx;
    } const cases[] = {
        {QUELMAR_CAE_CURVE, 1, 1, 9000, 9000},                                                // the AE curve's end
        {QUELMAR_CAE_ANCHORS, 2, 1, 4095, 10237},                                             // 2.5 x 4095
        {QUELMAR_CAE_ANCHORS, 1, 1, 65520, 163792}, {QUELMAR_CAE_ANCHORS, 0, 1, 3000, 7500},  // central_gct
        {QUELMAR_CAE_OFF, 0, 2, 6142, 15355},                                                 // the ISP gain of 1.5
    };
    // The first row has all three switches set, and the AE curve wins. In the third row 2.5 x 4095
    // is cut to 10237 before it is multiplied by 16, so `mx` is 163792 and not 163800.
    for (const auto& c : cases) {
        alg2_in_param param{};
        param.dgn_16_gain_en = c.dgn_16_gain_en;
        param.glb_curve_by_real_gct_en = c.by_real_gct;
        alg2_in_ae ae{};
        ae.app_hdr_ratio = 2500;
        ae.isp_gain = 1536;
        alg2_in_pipe pipe{};
        pipe.ctrl_enable = c.ctrl_enable;
        pipe.curve_x_end = 9000;

        const anchor_domain domain = frame_anchor_domain(param, ae, pipe, 3000);
        EXPECT_EQ(domain.divisor, c.divisor);
        EXPECT_EQ(domain.mx, c.mx);
        EXPECT_EQ(domain.is_central_gct, c.divisor == 3000);
    }
}

TEST(PipeAxes, LxaIsCopiedStretchedOrFixed) {
    words<curve_nodes> levels{0, 2048, 4095};
    levels.back() = 77;
    alg2_in_pipe ae_curve{};
    ae_curve.curve_x_end = 4000;
    // Captures `ae_curve` by reference, so the start that is set below takes effect in the later
    // calls.
    const auto record = [&](bool linear_mode) {
        alg2_out_ltm_pipe pipe{};
        set_frame_pipe_axes(pipe, levels, linear_mode, {}, ae_curve);
        return pipe;
    };
    // The start is still 0 here, so the levels are copied, node 32 included, although the end is
    // already 4000.
    EXPECT_THAT(record(false).lxa, ElementsAreArray(levels));

    // Gamma 2048 is linear 891, which moves to 100 + 3900 x 891 / 4000 = 969.
    ae_curve.curve_x_start = 100;
    const alg2_out_ltm_pipe stretched = record(false);
    // Black moves to linear 100, which is gamma 757. White would land near 4093 but is held at the
    // end of 4000, gamma 4051.
    EXPECT_THAT(std::vector(stretched.lxa, stretched.lxa + 3), ElementsAre(757, 2126, 4051));
    // The stretched axis leaves node 32 at 0, where the copy had 77.
    EXPECT_EQ(stretched.lxa[32], 0);

    const alg2_out_ltm_pipe linear = record(true);
    EXPECT_THAT(std::vector(linear.lxa, linear.lxa + pipe_points), ElementsAreArray(ltm_pipe_x_axis_24));
}

TEST(PipeAxes, RescaleNeedsTheRatioThatLxaWasBuiltFor) {
    alg2_out_ltm_pipe pipe{};
    pipe.lxa[1] = 4095;
    pipe.lxa[2] = 2616;
    // A ratio of 0 means that no earlier one is known, so the axis must stay as it is.
    rescale_lxa(pipe, 0, 1000, precision::float64);
    EXPECT_EQ(pipe.lxa[1], 4095);
    rescale_lxa(pipe, 2000, 1000, precision::float64);
    EXPECT_EQ(pipe.lxa[1], 2988);  // half of white
    EXPECT_EQ(pipe.lxa[2], 1908);  // 1908.99998, which single precision takes to 1909
}

}  // namespace
}  // namespace quelmar
