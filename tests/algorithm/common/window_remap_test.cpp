#include "algorithm/common/window_remap.h"

#include <gmock/gmock.h>

#include "support/environment.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

quelmar_fov_window window(int32_t x_start, int32_t x_end, int32_t y_start, int32_t y_end, int32_t frame) {
    return {0, 0, x_start, x_end, y_end, y_start, frame, frame, {}};
}

// Every node of a block, and its spare word, is 1000 x row + 16 x column. All 16 x 16 blocks are filled.
ltms_blk_curve_grid numbered_grid() {
    ltms_blk_curve_grid grid;
    for (const block b : blocks_of({16, 16})) grid.at(b.row, b.col).fill(1000 * b.row + 16 * b.col);
    return grid;
}

ltms_blk_curve_grid remapped(const window_pair& windows, grid_size size) {
    ltms_blk_curve_grid grid = numbered_grid();
    sync_remapping_win({}, windows, size, grid);
    return grid;
}

std::vector<int32_t> row_of(const ltms_blk_curve_grid& grid, int row, int cols) {
    std::vector<int32_t> values;
    for (int col = 0; col < cols; ++col) values.push_back(grid.at(row, col)[32]);
    return values;
}

TEST(WindowRemap, EqualWindowsChangeNothingOnAnyGrid) {
    for (const block b : blocks_of({max_blk_y + 1, max_blk_x + 1})) {
        for (const int32_t frame : {1000, 4095}) {
            const quelmar_fov_window whole = window(0, frame, 0, frame, frame);
            EXPECT_TRUE(remapped({whole, whole}, {b.row, b.col}) == numbered_grid()) << b.col << " x " << b.row;
        }
    }
}

TEST(WindowRemap, ZoomingInSpreadsTheMiddleBlocks) {
    const auto grid = remapped({window(100, 300, 100, 300, 400), window(0, 400, 0, 400, 400)}, {4, 4});
    EXPECT_THAT(row_of(grid, 0, 4), ElementsAre(1016, 1016, 1032, 1032));
    EXPECT_THAT(row_of(grid, 3, 4), ElementsAre(2016, 2016, 2032, 2032));
    EXPECT_EQ(grid.at(0, 0)[33], 0);
}

TEST(WindowRemap, ABlockIsWeightedByWhatItCovers) {
    // Slave block 0 sees 75..175 of the master: 4 sixteenths of block 0 and 12 of block 1.
    const auto grid = remapped({window(75, 375, 0, 400, 400), window(0, 300, 0, 400, 400)}, {1, 4});
    EXPECT_THAT(row_of(grid, 0, 4), ElementsAre(12, 28, 44, 44));
}

TEST(WindowRemap, BlocksOutsideTheWindowCopyTheLastRemappedOne) {
    // The window ends on a block boundary, so column and row 3 were not remapped.
    const auto grid = remapped({window(0, 400, 0, 400, 400), window(100, 300, 100, 300, 400)}, {4, 4});
    EXPECT_THAT(row_of(grid, 0, 4), ElementsAre(508, 508, 540, 540));
    EXPECT_THAT(row_of(grid, 3, 4), ElementsAre(2508, 2508, 2540, 2540));
}

TEST(WindowRemap, HostileWindowsAreLimitedAndStayInTheGrid) {
    const test::log_capture capture;
    ltms_blk_curve_grid grid = numbered_grid();
    sync_remapping_win(test::verbose_log(), {window(-5, 9000, 0, 10, 5000), window(0, 3, 0, 3, 3)}, {9, 12}, grid);
    EXPECT_EQ(capture.lines().at(1),
              "[sync_remapping_win][1][2][3][4] after s 0 3 3 0 3 0 3 m 0 4096 4096 0 10 0 4096\n");
    // A frame of 3 has blocks of 1. The third sees 2731..4096: 15 sixteenths of block 8, and blocks 9 to 11.
    EXPECT_EQ(grid.at(8, 11)[0], (15 * 8 + 16 * (9 + 10 + 11)) * 16 / 63);
    EXPECT_EQ(grid.at(0, 12), numbered_grid().at(0, 12));
    EXPECT_EQ(grid.at(9, 0), numbered_grid().at(9, 0));
}

}  // namespace
}  // namespace quelmar
