/*
 * Checks that held block curves are moved between two fields of view in the right direction. Two
 * blocks with different flat levels make the direction visible, because swapping the windows would
 * leave the left block dark. Both update routines rewrite the grid in place, and the zoom variant
 * also fills a backup and changes a flag in its input.
 */
#include "algorithm/common/held_curves.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/environment.h"

namespace quelmar {
namespace {

constexpr grid_size size = {.rows = 1, .cols = 2};
constexpr quelmar_fov_window whole_frame = {0, 0, 0, 1000, 1000, 0, 1000, 1000, {}};
constexpr quelmar_fov_window right_half = {0, 0, 500, 1000, 1000, 0, 1000, 1000, {}};

std::unique_ptr<ltms_blk_curve_grid> dark_left_bright_right() {
    auto grid = std::make_unique<ltms_blk_curve_grid>();
    grid->at(0, 0).fill(100);
    grid->at(0, 1).fill(300);
    return grid;
}

TEST(WindowPairs, SyncReadsFromTheHostsSlaveWindow) {
    test::log_capture log;
    const auto grid = dark_left_bright_right();
    const rt_fov_align fov = {0, whole_frame, right_half};
    update_sync_output_curve(test::verbose_log(), &fov, size, *grid);

    // The left block of `right_half` spans 500 to 750, which lies under the right block of the
    // whole frame, hence 300.
    EXPECT_EQ(grid->at(0, 0)[5], 300);
    EXPECT_EQ(
        log.lines().front(),
        "[update_sync_output_curve][1][2][3][4] req 4 stt 500 1000 0 1000 1000 1000 app 0 1000 0 1000 1000 1000 \n");
}

TEST(WindowPairs, ZoomReadsFromTheStatisticsWindowAndKeepsTheNodes) {
    const auto grid = dark_left_bright_right();
    alg2_in_isp isp{};
    isp.isz_info = {right_half, whole_frame, 10};
    isp.isz_sync_flag = 3;
    blk_curve_grid backup{};
    update_isz_sync_output_curve({}, isp, size, *grid, backup);

    EXPECT_EQ(grid->at(0, 0)[32], 300);
    EXPECT_EQ(backup.at(0, 0)[32], 300);
    // The grid holds 300 in its spare word too, but the backup takes just the 33 nodes, 0 to 32.
    EXPECT_EQ(backup.at(0, 0)[33], 0);
    EXPECT_EQ(isp.isz_sync_flag, 1);
}

}  // namespace
}  // namespace quelmar
