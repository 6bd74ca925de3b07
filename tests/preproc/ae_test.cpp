/*
 * Preprocesses a simulated camera frame and checks the exposure relations left in `inputs.ae`.
 * Each test edits exposure rows, ratios or tuning words, calls `preprocess()` and reads the result
 * through references into the fixture. Edits stay in force for later calls in the same test, as
 * does what `state` carries over, so the order of steps matters. Gains are expected in 1024ths and
 * exposure values in thousandths of a stop.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/environment.h"
#include "support/preprocessed.h"

namespace quelmar {
namespace {

// The simulated camera has two exposures a frame, so it uses row 6.
class AeItem : public testing::Test, public test::preprocessed {
  protected:
    test::tuning_guard tuning;
    test::log_capture capture;
    quelmar_exp_row& stt = camera->stt_exp.rows[6];
    quelmar_exp_row& app = camera->app_exp.rows[6];
    const alg2_in_ae& ae = inputs.ae;
};

// Each row's `ev` is its own index, so the reported value names the row that was read. An override
// needs the top bit of `row_override`; the rest is a row number, with 12 held to 9. Chips 3116 and
// 0 ignore it.
TEST_F(AeItem, ChoosesTheRowByCountUnlessTheChipAllowsAnOverride) {
    for (int row = 0; row < QUELMAR_AE_TABLE_ROWS; ++row) camera->app_exp.rows[row].ev = row;
    const struct {
        int32_t chip_id, count;
        uint32_t row_override;
        int32_t row;
    } cases[] = {{3118, 1, 0, 4},          {3118, 3, 2, 6},          {3118, 1, 0x80000002, 2},
                 {3112, 1, 0x8000000c, 9}, {3116, 1, 0x80000002, 4}, {0, 2, 0x80000002, 6}};
    for (const auto& c : cases) {
        log.chip_id = c.chip_id;
        camera->app_exp.count = c.count;
        camera->app_exp.rows[4].row_override = c.row_override;
        preprocess();
        EXPECT_EQ(ae.pline_index_f, c.row);
    }
}

TEST_F(AeItem, ShortRowsInAMisalignedTableLeaveTheRestOfTheStoredRow) {
    constexpr size_t row_size = 48;
    // The one spare byte makes the table misaligned; 8 more bytes come before its rows.
    std::vector<std::byte> table(1 + 8 + QUELMAR_AE_TABLE_ROWS * row_size, std::byte{0xff});
    app.ev = 1234;
    std::memcpy(&table[1 + 8 + 6 * row_size], &app, row_size);
    camera->ae.app_exp_table = camera->ae.stt_exp_table = &table[1];
    // Only 48 bytes of a row are taken over, so `row_override`, which lies beyond them, keeps 77.
    camera->ae.aess = row_size;
    state.ae.exp_stat.row_override = 77;
    preprocess();
    EXPECT_EQ(state.ae.exp_stat.ev, 1234);
    EXPECT_EQ(state.ae.exp_stat.row_override, 77U);
}

TEST_F(AeItem, GainsMultiplyUpFromEveryFactor) {
    app.exposure_ns *= 2;
    app.afe_gain *= 3;
    camera->app_calc.rows[6].dcg_gain = 5 * 1024;
    camera->stt_calc.rows[6].dcg_gain = 0;  // counts as 1.0
    camera->ae.brs = 4000;
    camera->ae.bra = 0;  // counts as 1.0
    app.isp_gain = 8192;
    camera->app_calc.hdr_ratio = 2000;
    camera->common.ae = 1000;
    preprocess();
    // Factors of 2, 3 and 5 over a `brs` of 4.0 give 7680. The ISP gain then doubles it and the
    // HDR ratio quarters it to 3840, and a `common.ae` of one stop halves that to 1920.
    EXPECT_EQ(ae.se_ev_diff, 1024 * 2 * 3 * 5 / 4);
    EXPECT_EQ(ae.stat_apply_ev_gain, 7680 * 2 / 4);
    EXPECT_EQ(ae.stat_apply_ev_gain_adj, 1920);
    EXPECT_EQ(ae.isp_gain, 2048);

    tuning.set(1541, 1);  // ueie
    tuning.set(1322, 1);  // rev_dgn_en
    app.ev = stt.ev - 500;
    preprocess();
    // Half a stop is 1024 x 2^0.5 = 1448; the separate factors no longer count.
    EXPECT_EQ(ae.stat_apply_ev_gain, 1448);
    EXPECT_EQ(ae.isp_gain, 1024);
    EXPECT_EQ(ae.app_se_isp_gain, 2048);
}

TEST_F(AeItem, ASlaveOnTheMastersStatisticsMakesUpTheirExposure) {
    frame.sync_mode = QUELMAR_SYNC_SLAVE_MASTER_STATS;
    state.pipe.master = {.master_tone_mid = 100, .master_thd_mid = 200};  // twice the slave's gain
    stt.isp_gain = 4 * app.isp_gain;
    preprocess();
    // 4 from the ISP gains times 200 / 100 from the master.
    EXPECT_EQ(ae.se_ev_diff, 8 * 1024);

    tuning.set(1541, 1);
    preprocess();
    // A gain of 8 is three stops, hence 3000.
    EXPECT_EQ(state.ae.exp_stat.ev, app.ev + 3000);
    EXPECT_EQ(ae.stat_apply_ev_gain, 8 * 1024);
}

TEST_F(AeItem, ACaptureAppliesTheStatisticsExposureFromThenOn) {
    app.exposure_ns *= 2;
    // The second frame is no capture, yet the doubled exposure still doesn't show: the choice is
    // kept between frames.
    for (const int32_t capture_frame : {1, 0}) {
        frame.hqc_en = capture_frame;
        preprocess();
        EXPECT_EQ(ae.se_ev_diff, 1024);
    }
}

TEST_F(AeItem, BadRatiosAndGainsFallBackToOne) {
    camera->stt_calc.hdr_ratio = 999;
    // 3 x 1024 / 4096 truncates to 0, which can't serve as a divisor.
    stt.isp_gain = 3;
    preprocess();
    EXPECT_EQ(ae.stt_hdr_ratio, 1000);
    EXPECT_EQ(ae.stat_apply_ev_gain, 1024);
    EXPECT_EQ(ae.stt_se_isp_gain, 1024);
    EXPECT_TRUE(capture.has("Invalid stt_hdr_ratio value 999, expected not less than 1000 \n"));
    EXPECT_TRUE(capture.has("divide by zero warning, stt_se_isp_gain 0, stt_hdr_ratio 1000\n"));
}

TEST_F(AeItem, AMissingExposureTableEndsTheItem) {
    camera->ae.app_exp_table = nullptr;
    preprocess();
    EXPECT_TRUE(capture.has("Invalid app_exp_setting_tbl \n"));
    EXPECT_EQ(ae.app_hdr_ratio, 1000);
    EXPECT_EQ(ae.se_ev_diff, 0);

    camera->ae.stt_exp_table = nullptr;
    camera->ae.bv = 70;
    preprocess();
    EXPECT_TRUE(capture.has("Invalid stt_calc_setting_table \n"));
    // The light value is `bv` + 50, filled in even with both tables missing.
    EXPECT_EQ(ae.lv_x10, 120);
}

}  // namespace
}  // namespace quelmar
