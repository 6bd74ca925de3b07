/*
 * Checks the lens shading gains, block counts and zoom windows that preprocessing leaves in
 * `inputs.isp`. The tests write raw shading cells or window coordinates into the simulated camera,
 * call `preprocess()`, and compare with values worked out by hand. Shading gains come out in
 * thousandths when a table is present. The zoom tests also rely on results that outlive a call.
 */
#include <gmock/gmock.h>

#include "support/environment.h"
#include "support/preprocessed.h"

namespace quelmar {
namespace {

class IspItem : public testing::Test, public test::preprocessed {
  protected:
    test::log_capture capture;
    const alg2_in_isp& isp = inputs.isp;
};

TEST_F(IspItem, ABlockGetsTheLeastGainOfItsCorners) {
    // In the top left corner, 1.0 more for each column and 0.125 more for each row.
    for (const block cell : blocks_of({5, 5})) {
        quelmar_tsf_cell& gains = camera->tsf_table.cells[cell.row][cell.col];
        // The -64 here and +64 in `gain_b` cancel, so the expected gain is the mean of the two
        // values, with 32768 as 1.0 and the number starting at bit 8.
        gains.gain_a = (32768 * (1 + cell.col) - 64) << 8;
        gains.gain_b = (32768 * (1 + cell.col) + 64 + 8192 * cell.row) << 8;
    }
    preprocess();
    // Corners are 1365 / 1024 cells apart across and 1820 / 1024 down.
    EXPECT_EQ(isp.lsc_table[0], 1000);
    // The block's left corner is 1.333 columns in, so its gain is 1 + 1.333. One block down adds
    // 1.777 x 0.125 = 0.222.
    EXPECT_EQ(isp.lsc_table[1], 2333);
    EXPECT_EQ(isp.lsc_table[12 + 1], 2333 + 222);

    camera->common.bx = 0;
    camera->common.by = 20;
    preprocess();
    // A count of 0 is raised to 1 and 20 is cut to 9.
    EXPECT_EQ(isp.blk_x_num, 1);
    EXPECT_EQ(isp.blk_y_num, 9);
    EXPECT_EQ(state.isp.tsf_grid_table[0][1], 5000);
}

TEST_F(IspItem, CellValuesAreSignAndMagnitudeAndGainsAtLeastOne) {
    auto& cells = camera->tsf_table.cells[0];
    cells[0].gain_a = cells[0].gain_b = 1000 << 8;
    // The top four bits and the low byte are noise to be ignored. Bit 27 is the sign, so the cell
    // is (4 x 65536 - 65536) / 2 = 98304, which is 3.0.
    cells[1].gain_a = 0xf00000ffU | (4 * 65536) << 8;
    cells[1].gain_b = 1U << 27 | 65536 << 8;
    preprocess();
    EXPECT_EQ(state.isp.tsf_gain_table[0][0], 1000);
    EXPECT_EQ(state.isp.tsf_gain_table[0][1], 3000);
}

TEST_F(IspItem, WithoutATableTheLastGainsStay) {
    camera->tsf_info.table = nullptr;
    preprocess();
    EXPECT_EQ(isp.tsf_table_missed, 1);
    camera->isp.tsf_info = nullptr;
    preprocess();
    // The value without a table is 1024, not the 1000 that a measured gain of 1.0 gives.
    EXPECT_THAT(isp.lsc_table, testing::Each(1024));
    EXPECT_TRUE(capture.has("input TSF table is missed\n"));
    EXPECT_TRUE(capture.has("tsf_info NULL"));
}

// Uses the same span and size on both axes.
quelmar_fov_window window(int32_t start, int32_t end, int32_t size) {
    return {0, 0, start, end, end, start, size, size, {}};
}

TEST_F(IspItem, ZoomWindowsAreNormalisedAndStayUntilTheNextSwitch) {
    camera->isz = {window(1000, 3000, 4000), window(0, 2000, 0), 7};
    camera->isz.stt.height = 3000;
    preprocess();
    camera->isz.first_isz_req = -1;
    preprocess();
    const auto& [stt, app, first_request] = isp.isz_info;
    // The values fit a rounded scale in 1024ths: 4095 x 1024 / 4000 is 1048, which takes 3000 to
    // 3070 rather than 3071. A width of 0 becomes 4095, so 2000 stays as it is.
    EXPECT_THAT((words<6>{stt.x_start, stt.x_end, stt.y_start, stt.y_end, app.x_end, app.width}),
                testing::ElementsAre(1023, 3070, 1365, 4096, 2000, 4095));
    // The -1 request left the windows of request 7 in place.
    EXPECT_EQ(first_request, 7);
    EXPECT_EQ(isp.isz_sync_flag, 3);
}

TEST_F(IspItem, UselessZoomWindowsSwitchTheSyncOff) {
    log = test::verbose_log();
    const std::pair<quelmar_fov_window, const char*> cases[] = {
        {window(-1, -1, 1000), "first_isz_req 7 detect invalid fov info, bypass isz sync\n"},
        {window(0, 0, 1000), "first_isz_req 7 warning, please check the fov info, bypass isz sync\n"},
        {window(0, 1000, 1000), "first_isz_req 7 warning, stt FOV equals to app FOV, bypass isz sync\n"}};
    for (const auto& [applied, line] : cases) {
        // Starts at 3 so that a 0 afterwards must have been written by this call.
        inputs.isp.isz_sync_flag = 3;
        camera->isz = {window(0, 1000, 1000), applied, 7};
        preprocess();
        EXPECT_EQ(isp.isz_sync_flag, 0);
        EXPECT_TRUE(capture.has(line)) << line;
    }
}

}  // namespace
}  // namespace quelmar
