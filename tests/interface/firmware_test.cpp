/*
 * Drives the two firmware entry points, the LTMS part and the LTM part, with the packed blobs of a
 * simulated camera and checks the items or registers that arrive in that camera's outputs. caller
 * prepares one exposed frame and can run it through these parts or through init, calc and delete
 * of the newer interface, so that both results can be compared. Other tests alter single inputs,
 * such as pointers, lengths and table entries, and expect defaults or untouched outputs. The
 * FirmwareCtRefined tests work on a camera that the fixture keeps open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "simulated_firmware.h"
#include "support/environment.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

constexpr int32_t cam_id = 5;
constexpr uint64_t user_id = 77;

template <typename T>
bool same_bytes(const T& a, const T& b) {
    // Padding is compared as well, so both objects have to start from the same bytes, as the
    // outputs that caller clears do.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A camera that has exposed one frame, and that frame's blobs.
struct caller {
    explicit caller(const simulated::settings& settings = {}) : camera(simulated::make_camera(settings)) {
        simulated::expose(*camera, {});
        for (auto& hist : camera->raw_stat.blk_hist_a) {
            // The counts are capped before packing, so raw_stat and the frame made from it agree
            // even where the packed form has only 16 bits.
            for (int32_t& count : hist) count = std::min(count, UINT16_MAX);
        }
        frame = simulated::pack_frame(*camera);
        // Cleared in place, so a test sees only what its own calls write and the addresses of the
        // outputs stay the same.
        camera->out = {};
    }

    // The length can be shortened to test a caller whose structure ends early.
    void run_ltms_part(uint32_t in_length = sizeof(sw_ltms_in)) const {
        quelmar_if3_sw_ltms_fw_ltms_part(0, 0, &frame->ltms_in, in_length, &frame->ltms_out, sizeof(sw_ltms_out));
    }
    void run_ltm_part(uint32_t out_length = sizeof(sw_ltm_out)) const {
        quelmar_if3_sw_ltms_fw_ltm_part(cam_id, user_id, &frame->ltm_in, sizeof(sw_ltm_in), &frame->ltm_out,
                                        out_length);
    }
    void run_both() const {
        run_ltms_part();
        run_ltm_part();
    }

    // The same frame, unsmoothed, with the exposure as the LTM part passes it on: shorter by the HDR ratio of 8.
    void run_newer_interface() const {
        // A ratio of 8 is three stops, and ev counts 1000 per stop: 3000 more goes with an eighth
        // of the exposure time. The rows are changed in place, so this may run only once per
        // caller.
        for (quelmar_exp_row& row : camera->app_exp.rows) {
            row.ev += 3000;
            row.exposure_ns /= 8;
        }
        camera->stt_exp = camera->app_exp;
        camera->traw_stat.tle = 1;
        quelmar_if3_init(cam_id, user_id, &camera->init_list, nullptr, nullptr);
        quelmar_if3_calc(cam_id, user_id, &camera->in_list, nullptr, &camera->out_list);
        // Closes the camera again, so the next user of the same ids starts without history.
        quelmar_if3_delete(cam_id, user_id);
    }

    const simulated::camera::outputs& out() const { return camera->out; }

    // What a part writes through the pointers in frame is read back from camera->out, so the two
    // have to live together.
    std::unique_ptr<simulated::camera> camera;
    std::unique_ptr<simulated::firmware_frame> frame;
};

TEST(FirmwareLtmsPart, GivesTheItemOnGenericChipsAndWholeRegistersOnOthers) {
    const caller generic({.chip_id = QUELMAR_CHIP_3116});
    // The first word holds the same base 50 and shift 10 as 0x000a0032 below, with the bits around
    // them set, which must not leak into the result. The first item is then 2^20 / 50 = 20971, and
    // the last four words come out unchanged as items 12 to 15.
    generic.frame->ltms_reg_in = {0xffeafc32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 998, 999};  // 2^20 / 50
    generic.run_ltms_part();
    EXPECT_THAT((std::bit_cast<std::array<int32_t, 19>>(generic.out().ltms)),
                ElementsAre(20971, 2056, 1, 0, 0x3ffff, 0x3ffff, 0x2000, 1, 10, 255, 32760, 524280, 1, 2, 998, 999, 0,
                            5, 1024));

    const caller packed;
    packed.frame->ltms_reg_in[0] = 0x000a0032;
    // Preset to ones, so a register that is only partly written would keep stray bits. Some
    // registers join two of the items above: 0xff000a is 255 in the upper half and 10 in the
    // lower.
    packed.camera->out.ltms_reg.fill(0xffffffff);
    packed.run_ltms_part();
    EXPECT_THAT(packed.out().ltms_reg,
                ElementsAre(0x000a0032, 1, 0, 0x3ffff, 0x3ffff, 0x12000, 0xff000a, 32760, 524280, 0x400, 2056, 0x500));
}

TEST(FirmwareLtmsPart, TakesTheFirstValidRowAtTheBlobsRowSize) {
    test::log_capture capture;
    test::property_guard properties;
    properties.enable_log(1);
    const caller c({.chip_id = QUELMAR_CHIP_UNSET});
    c.frame->ltms_reg_in[0] = 0x00080040;
    // The blob's row size is 32 bytes, half of a row in these tables, so row n of the table is
    // read as row 2n.
    c.frame->blob.items.ae.aess = 32;
    c.camera->stt_exp = c.camera->app_exp = {};
    c.run_ltms_part();
    // With no valid row the gain is 0, and so is the last number. With a gain of 1024 it becomes
    // 2^18 / 64 = 4096, as in the next line.
    EXPECT_TRUE(capture.has("[0][0][0][0] cap_ev 0 stt_ev 0 chr 8000 shr 0 eg 1024 g 0 gct 64 8 0\n"));

    // Of the valid rows 2 and 4 in app_exp the first one counts. The log shows the row of stt_exp
    // as cap_ev and that of app_exp as stt_ev.
    c.camera->stt_exp.rows[1].valid = c.camera->app_exp.rows[4].valid = c.camera->app_exp.rows[2].valid = 1;
    c.camera->stt_exp.rows[1].ev = 111;
    c.camera->app_exp.rows[2].ev = 222;
    c.camera->stt_exp.rows[5].valid = 1;
    c.run_ltms_part();
    EXPECT_TRUE(capture.has("cap_ev 111 stt_ev 222 chr 8000 shr 8000 eg 1024 g 1024 gct 64 8 4096\n"));

    // Only ten rows are searched, so the valid row 5 is not reached and cap_ev falls back to 0.
    c.camera->stt_exp.rows[1].valid = 0;  // row 5 would be the eleventh
    capture.clear();
    c.run_ltms_part();
    EXPECT_TRUE(capture.has("cap_ev 0 stt_ev 222 "));
}

TEST(FirmwareParts, GiveTheCurvesOfTheNewerInterface) {
    for (const simulated::settings& settings : {simulated::settings{.chip_id = QUELMAR_CHIP_UNSET},
                                                {.blk_x = 7, .blk_y = 5, .chip_id = QUELMAR_CHIP_3116},
                                                {.blk_x = 5, .blk_y = 8, .chip_id = QUELMAR_CHIP_3112},
                                                {.chip_id = QUELMAR_CHIP_3118}}) {
        SCOPED_TRACE(settings.chip_id);
        const caller firmware(settings);
        const caller newer(settings);
        firmware.run_both();
        // The firmware parts leave no camera behind, so the newer interface below opens the same
        // ids afresh.
        EXPECT_EQ(quelmar_memory_select(cam_id, user_id), nullptr);
        newer.run_newer_interface();

        const auto& curves = newer.out().ltm.ltm_curve_grid_a.curves;
        // If all blocks had the same curve, a mixed-up block order would go unnoticed in the
        // comparisons below.
        ASSERT_FALSE(same_bytes(curves[0], curves[settings.blk_x - 1]));
        EXPECT_TRUE(same_bytes(firmware.out().ltm_pipe, newer.out().ltm_pipe));
        EXPECT_EQ(firmware.out().ltm_reg1, newer.out().ltm_reg1);
        EXPECT_EQ(firmware.out().ltm_reg2, newer.out().ltm_reg2);
        // Only the generic chips get the ltm item from both interfaces; on the others it differs
        // and the registers carry the result.
        const bool generic = settings.chip_id == QUELMAR_CHIP_UNSET || settings.chip_id == QUELMAR_CHIP_3116;
        EXPECT_EQ(same_bytes(firmware.out().ltm, newer.out().ltm), generic);
    }
}

TEST(FirmwareLtmPart, ComputesTheFrameWhateverTheBlobAsksFor) {
    test::tuning_guard tuning;
    tuning.set(1435, 1);  // online sync is allowed
    const caller plain;
    plain.run_both();

    // Each change is made to a fresh caller, and the registers have to stay those of the unchanged
    // blob.
    const std::function<void(sw_ltm_fixed_blob&)> changes[] = {
        [](auto& blob) { blob.common.chip_id = QUELMAR_CHIP_3116; },
        [](auto& blob) { blob.common.igls = blob.common.reuse_last_result = blob.common.inzc = 1; },
        [](auto& blob) { blob.common.sync_mode = blob.common.sync_follower = 1; },
        [](auto& blob) { blob.common.bx = blob.common.by = 4000; },
        [](auto& blob) { blob.ae.se = blob.ae.ach = 1; },
        [](auto& blob) {
            blob.ltms = {1, 2, 3};
        },
        [](auto& blob) { blob.db.key.flash = 2; },
    };
    for (const auto& change : changes) {
        const caller c;
        change(c.frame->blob.items);
        c.run_both();
        EXPECT_TRUE(c.out().ltm_reg1 == plain.out().ltm_reg1) << "change " << &change - changes;
    }
    // Looks at the latest query, so the flash change has to stay the last entry of changes.
    EXPECT_EQ(standin::calls_so_far().last_query.ids[5], 2U);  // the flash still chooses the tuning
}

TEST(FirmwareLtmPart, HandsOnTheFirstValidExposureAndTheDatabasePaths) {
    const test::tuning_guard tuning;
    const test::log_capture capture;
    test::property_guard properties;
    properties.enable_log(2);
    const caller c;
    // With row 0 invalid, row 1 is taken, and the gains of the calculation table come from the
    // same row number.
    c.camera->app_exp.rows[0].valid = 0;
    c.camera->app_exp.rows[1].afe_gain = 3000;
    c.camera->app_calc.rows[1].dcg_gain = 2048;
    c.frame->ltm_in.hdr_ratio = 4000;
    c.frame->ltm_in.db_arg1 = "second";
    c.run_both();
    const char* exposure = "exposure_ns: 500000, afe_gain: 3000, dcg_gain: 2048, isp_gain: 4096, hdr_ratio: 4000\n";
    EXPECT_EQ(capture.lines_with(exposure).size(), 2U);
    EXPECT_STREQ(standin::calls_so_far().last_init.paths[1], "second");
}

TEST(FirmwareParts, SkipBadSubRecordsAndReportThem) {
    const test::log_capture capture;
    test::property_guard properties;
    properties.enable_log(2);
    const caller c;
    // The size in the table has to equal that of the record: 100 is refused where 128 is expected.
    // A negative offset is refused even if the size fits.
    c.frame->blob.table.size[QUELMAR_SW_LTM_AE] = 100;
    c.frame->blob.table.size[QUELMAR_SW_LTM_COMMON] = INT32_MAX;
    c.frame->blob.table.offset[QUELMAR_SW_LTM_HLC] = -4;
    c.run_both();
    EXPECT_TRUE(capture.has("_ltms_part][0][0][0][0] item mismatch, type:3, size:100/128\n"));
    EXPECT_TRUE(capture.has("_ltm_part][0][0][0][0] item mismatch, type:0, size:2147483647/184\n"));
    EXPECT_TRUE(capture.has("offset or size invalid, offset:-4, size:12\n"));
    // The grid is still 9 rows (0x09) by 12 columns (0x0c), although the COMMON record was
    // skipped.
    EXPECT_EQ(c.out().ltm_reg1[1], 0x090cU);
}

TEST(FirmwareLtmsPart, ReadsTheBlobsTableNoFurtherThanTheAeEntry) {
    const caller plain;
    plain.run_ltms_part();

    const caller c;
    // 24 words are 96 bytes, just enough for the table up to the AE entry; a read beyond them
    // would leave the allocation. Their zeros describe no record, and the result has to equal that
    // of the full blob.
    const std::vector<int32_t> no_items(24);  // the address sanitizer guards its end
    c.frame->ltms_in.stat_info = no_items.data();
    c.run_ltms_part();
    EXPECT_TRUE(same_bytes(c.out(), plain.out()));
}

TEST(FirmwareParts, WriteNothingWithoutANeededPointerOrTuning) {
    const test::log_capture capture;
    const test::tuning_guard tuning;
    // One chip that gets items and one that gets registers, so both ways of writing are covered.
    for (const int32_t chip : {QUELMAR_CHIP_3116, QUELMAR_CHIP_3118}) {
        const caller c({.chip_id = chip});
        // The pattern makes any write visible, even one of zeros.
        std::memset(&c.camera->out, 0x5a, sizeof c.camera->out);
        const auto before = std::make_unique<simulated::camera::outputs>(c.out());

        sw_ltms_in& ltms = c.frame->ltms_in;
        for (const void** pointer : {&ltms.ltms_reg_in, &ltms.stat_info, &ltms.exp_tbl_stat, &ltms.calc_tbl_stat,
                                     &ltms.exp_tbl_app, &ltms.calc_tbl_app}) {
            // One pointer at a time is taken away and put back, so each run fails for that pointer
            // alone.
            const void* kept = std::exchange(*pointer, nullptr);
            c.run_ltms_part();
            *pointer = kept;
        }
        sw_ltm_in& ltm = c.frame->ltm_in;
        for (const void** pointer : {&ltm.blob, &ltm.exp_tbl, &ltm.calc_tbl, &ltm.glb_stat, &ltm.blk_stat}) {
            const void* kept = std::exchange(*pointer, nullptr);
            c.run_ltm_part();
            *pointer = kept;
        }
        c.run_ltms_part(44);  // both lengths cut a pointer in half
        c.run_ltm_part(12);
        quelmar_if3_sw_ltms_fw_ltms_part(0, 0, nullptr, 80, &c.frame->ltms_out, 8);
        quelmar_if3_sw_ltms_fw_ltm_part(cam_id, user_id, &ltm, 88, nullptr, 16);
        standin::set_no_tuning();
        c.run_ltm_part();
        standin::reset_curvekit();

        EXPECT_TRUE(same_bytes(c.out(), *before)) << chip;
        EXPECT_EQ(quelmar_memory_select(cam_id, user_id), nullptr);
    }
}

class FirmwareCtRefined : public testing::Test {
  protected:
    // The temporary camera is destroyed when this statement ends, so its init_list serves only
    // during the call.
    FirmwareCtRefined() { quelmar_if3_init(cam_id, user_id, &simulated::make_camera()->init_list, nullptr, nullptr); }
    ~FirmwareCtRefined() override { quelmar_if3_delete(cam_id, user_id); }

    void refine(int32_t camera, uint32_t gain, uint32_t item_size = sizeof(quelmar_ct_refined)) {
        quelmar_ct_refined request{gain, 0, &values[0], &values[1], &values[2]};
        // The unrelated first item makes the lookup go by type and not by position.
        const item items[] = {{9, 4, &gain}, {QUELMAR_IF3_LTM_CT_REFINED_IN_COMMON, item_size, &request}};
        const item_list list{2, items};
        quelmar_if3_ltm_ct_refined(camera, user_id, &list);
    }

    std::array<uint32_t, 3> values{64, 8, 4096};  // base, shift, hw_ct
};

TEST_F(FirmwareCtRefined, MultipliesByTheWholeGainIn64Bits) {
    // hw_ct is 2^(10 + shift) / base, so 64 and 8 give 2^18 / 64 = 4096. The gain has 1024 as one,
    // and a gain of 1 leaves everything as it was. In the last case 2^24 * 2048 = 2^35 exceeds 32
    // bits: hw_ct stops at UINT32_MAX, while base and shift still describe the full product, since
    // 2^41 / 2^35 = 64.
    const struct {
        std::array<uint32_t, 3> before;
        uint32_t gain;
        std::array<uint32_t, 3> after;
    } cases[] = {
        {{64, 8, 4096}, 1, {64, 8, 4096}},
        {{64, 8, 4096}, 1536, {43, 18, 6291456}},  // 2^28 / 6291456 = 42.7
        {{64, 8, 4096}, 0, {1023, 0, 0}},
        {{64, 20, 1 << 24}, 2048, {64, 31, UINT32_MAX}},  // 2^35
    };
    for (const auto& c : cases) {
        values = c.before;
        refine(cam_id, c.gain);
        EXPECT_EQ(values, c.after) << c.gain;
    }
}

TEST_F(FirmwareCtRefined, NeedsACameraAndAllThreePointers) {
    const test::log_capture capture;
    refine(cam_id + 1, 2048);
    // The pointers start at byte 8 of the request. 12 bytes end inside the first one and 24 bytes
    // end just before the third; in both cases none of the values may change.
    refine(cam_id, 2048, 12);
    refine(cam_id, 2048, 24);
    EXPECT_THAT(values, ElementsAre(64, 8, 4096));
    EXPECT_THAT(capture.lines(),
                ElementsAre("[quelmar_if3_ltm_ct_refined][0][0][0][0] error, not found data\n",
                            testing::EndsWith("error, not found clip_th_base\n"), testing::HasSubstr("error")));
}

TEST(FirmwareInfo, ReportsTheRegisterSizesOfTheChip) {
    for (const auto& [chip, packed] : {std::pair{0, false}, {3116, false}, {3112, true}, {3118, true}, {1, true}}) {
        const auto camera = simulated::make_camera({.chip_id = chip});
        quelmar_if3_get_fw_info(&camera->init_list, nullptr, &camera->out_list);
        // Chips without packed registers report 0 bytes. A chip number that is not known, such as
        // 1, counts as packed.
        const uint32_t ltm_bytes = packed ? 7944 : 0;
        EXPECT_TRUE(same_bytes(camera->ltm_meta, {{nullptr, ltm_bytes, 0}, {nullptr, ltm_bytes, 0}})) << chip;
        // 48 bytes are the 12 registers of the LTMS part.
        EXPECT_TRUE(same_bytes(camera->ltms_meta, {{nullptr, packed ? 48U : 0U, 0}})) << chip;
    }
    // Neither call has anything to work on here; they only have to return.
    quelmar_if3_get_fw_info(nullptr, nullptr, nullptr);
    quelmar_if3_ltms_refined(cam_id, user_id);
}

}  // namespace
}  // namespace quelmar
