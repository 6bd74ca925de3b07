/*
 * Drives the quelmar_if3 calls as a host does and looks at what they leave behind: the handle, the
 * host's output items, the log and the records that reached the tuning library. Init fills a table
 * slot found by camera and user id, calc copies input items into that handle, runs a frame and
 * copies results out, and delete frees the slot. A test::host does the init when it is built and
 * the delete when its scope ends, so the scopes set the order of calls.
 */
#include <gmock/gmock.h>

#include <bit>

#include "support/environment.h"
#include "support/host.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The vectors are taken by value, so the arrays that both lists point into live until the call
// returns. Inputs that are not sent here keep what earlier calls stored in the handle.
void calc_with(const test::host& host, std::vector<item> in, std::vector<item> out = {}) {
    const item_list in_list = {uint32_t(in.size()), in.data()};
    const item_list out_list = {uint32_t(out.size()), out.data()};
    quelmar_if3_calc(host.cam_id, host.user_id, &in_list, nullptr, &out_list);
}

TEST(Handles, TheTableHoldsThirtyPairsAndReusesTheLowestFreeSlot) {
    const test::log_capture capture;
    // Keys 0 to 30 make 31 inits for 30 slots, so the last one finds none. The shift leaves the
    // low 32 bits of every user id at 0: a lookup that dropped the upper half would take them all
    // for one pair.
    for (uint64_t key = 0; key <= 30; ++key) quelmar_if3_init(3, key << 32, nullptr, nullptr, nullptr);
    EXPECT_EQ(quelmar_memory_select(3, 30ULL << 32), nullptr);
    EXPECT_EQ(quelmar_memory_select(4, 0), nullptr);
    quelmar_if3_calc(3, 30ULL << 32, nullptr, nullptr, nullptr);
    quelmar_if3_delete(3, 99);
    EXPECT_THAT(capture.lines(), ElementsAre("[quelmar_if3_calc][0][0][0][0] error, not found data\n",
                                             "[quelmar_if3_delete][3][99][0][0] error, not found data\n"));

    // Slot 5 is now the only free one, so the next host has to land there.
    quelmar_if3_delete(3, 5ULL << 32);
    {
        const test::host host;
        EXPECT_EQ(host.handle().log.slot_index, 5);
    }
    for (uint64_t key = 0; key < 30; ++key) quelmar_if3_delete(3, key << 32);
    EXPECT_EQ(quelmar_memory_select(3, 0), nullptr);
}

TEST(Handles, ASecondInitKeepsTheStateOfACameraThatHasRun) {
    const test::tuning_guard tuning;
    test::host host;
    host.init();
    EXPECT_EQ(standin::calls_so_far().inits, 2);
    // The run separates the two cases: before it, each init reached the tuning library; after it,
    // the count stays at 2 and the handle keeps its results.
    host.run();

    host.camera->common.chip_id = QUELMAR_CHIP_3112;
    // With ils at 1 the new chip id is stored in init_common but does not reach the log record;
    // the later init with ils at 0 takes it there.
    host.camera->common.ils = 1;
    host.init();
    EXPECT_EQ(host.handle().init_common.chip_id, 3112);
    EXPECT_EQ(host.handle().log.chip_id, 3118);

    host.camera->common.ils = 0;
    host.init();
    EXPECT_EQ(host.handle().log.chip_id, 3112);
    EXPECT_EQ(standin::calls_so_far().inits, 2);
    EXPECT_EQ(host.handle().controller.last_result_marker, 1);
}

TEST(Tuning, TheLibraryGetsItsRecordsWordForWord) {
    const test::tuning_guard tuning;
    {
        test::host host;
        host.camera->db.paths[1] = "second";
        host.init();
        std::array<uint32_t, 18> ids{};
        for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = 101 + i;
        host.camera->db.key = std::bit_cast<quelmar_db_key>(ids);
        host.run();
    }
    const standin::curvekit_calls calls = standin::calls_so_far();
    const auto init = std::bit_cast<std::array<uint64_t, 8>>(calls.last_init);
    EXPECT_THAT(init, ElementsAre(0, 0, 0, 7, 1, 0, testing::Ne(0U), 0));
    const auto query = std::bit_cast<std::array<uint32_t, 22>>(calls.last_query);
    EXPECT_EQ(query[0], 101U);
    // Word i of the key is 101 + i, so 116, 117 and 118 are its words 15 to 17, with three words
    // between them that do not come from the key.
    EXPECT_THAT(std::span(query).last(7), ElementsAre(116, 0, 0, 1, 117, 118, 0));
    EXPECT_EQ(calls.deletes, 1);
    EXPECT_TRUE(test::same_bytes(calls.last_delete, curvekit_key_record{}));
}

TEST(Frames, OneThatStopsOrHasNoTuningCopiesNothingOut) {
    const test::tuning_guard tuning;
    const test::log_capture capture;
    test::host host;
    host.run();
    host.camera->out.ltm_gain = {};

    host.stop();
    standin::set_no_tuning();
    host.run();
    EXPECT_EQ(host.out().ltm_gain.gain_base, 0);
    EXPECT_THAT(capture.lines(), ElementsAre("[quelmar_if3_query_db][0][7][0][2] db query fail\n",
                                             "[quelmar_if3_calc][0][7][0][2] db query fail\n"));

    standin::reset_curvekit();
    uint32_t two = 2;
    // A stop item that holds 2 does not stop the frame: gain_base goes from the cleared 0 to 1024.
    calc_with(host, {{QUELMAR_IF3_CALC_IN_LTM_STOP, 4, &two}},
              {host.camera->out_items.begin(), host.camera->out_items.end()});
    EXPECT_EQ(host.out().ltm_gain.gain_base, 1024);
    EXPECT_EQ(host.out().exif.ltm_gain, host.out().ltm_gain.gain);
}

TEST(Items, MissingListsAndDataCountAsNothing) {
    test::host host;
    host.run();
    // Claims five items without an array, and has to count as empty, or the walk over it would
    // read through null.
    const item_list no_items = {5, nullptr};
    quelmar_if3_init(host.cam_id, host.user_id, &no_items, nullptr, &no_items);
    quelmar_if3_calc(host.cam_id, host.user_id, nullptr, nullptr, nullptr);
    quelmar_if3_calc(host.cam_id, host.user_id, &no_items, nullptr, &no_items);
    calc_with(host, {{QUELMAR_IF3_CALC_IN_STAT, 16, nullptr}}, {{QUELMAR_IF3_CALC_OUT_LTM, 30560, nullptr}});
    EXPECT_EQ(host.handle().in.calc_in_stat.raw_data, &host.camera->raw_stat);
    // One host.run and three calc calls make 4; the init between them adds nothing.
    EXPECT_EQ(host.handle().controller.alg2.tpf_out.tpf_req_ring_idx, 4) << "every call ran a frame";
}

TEST(Items, TheSmallerSizeIsCopiedAndOtherTypesAreSkipped) {
    test::property_guard properties;
    properties.enable_log(6);
    test::log_capture capture;
    test::host host;
    host.run();
    capture.clear();

    // HLC claims 0x80000000 bytes but the stored record has 12, so the 4 stays out; as a signed
    // number that size would be negative and pass for the smaller one. LTMS brings 4 bytes, which
    // replace the first field and leave the other two from the frame before.
    std::array<int32_t, 4> hlc = {1, 2, 3, 4}, ltms = {5, 6, 7, 8}, gain = {9, 9, 9, 9}, short_gain = {9, 9, 9, 9};
    calc_with(host,
              {{QUELMAR_IF3_CALC_IN_HLC, 0x80000000, hlc.data()},
               {QUELMAR_IF3_CALC_IN_LTMS, 4, ltms.data()},
               {10, 4, hlc.data()}},
              {{QUELMAR_IF3_CALC_OUT_LTM_GAIN, 16, gain.data()},
               {QUELMAR_IF3_CALC_OUT_LTM_GAIN, 4, short_gain.data()},
               {7, 16, ltms.data()}});

    const stored_inputs& in = host.handle().in;
    EXPECT_THAT(in.calc_in_hlc, testing::FieldsAre(1, 2, 3));
    EXPECT_THAT(in.calc_in_ltms, testing::FieldsAre(5, host.camera->ltms.cabsb, host.camera->ltms.bi));
    // The record has 8 bytes, so the last two numbers of the 16-byte buffer stay 9. Two items of
    // one type are both served, each up to its own size.
    EXPECT_THAT(gain, ElementsAre(testing::Gt(1024), 1024, 9, 9));
    EXPECT_THAT(short_gain, ElementsAre(gain[0], 9, 9, 9));
    EXPECT_THAT(ltms, ElementsAre(5, 6, 7, 8));
    EXPECT_TRUE(capture.has("[quelmar_if3_calc][0][7][0][1] item mismatch, type:11, size:4/12\n"));
    EXPECT_TRUE(capture.has("warning, unknown main in item, idx:2, type:10\n"));
    EXPECT_TRUE(capture.has("warning, unknown main in item, idx:2, type:7\n"));
}

TEST(Items, APointerThatAShortItemCutsInHalfIsNull) {
    const test::log_capture capture;
    test::host host;
    host.camera->common.p = test::log_capture::print;
    host.camera->common.g = default_get_prop;
    host.init();
    // Only 4 of the 8 bytes of g arrive, and half an address must never be called, so it becomes
    // null. The callback p arrives whole and is kept.
    host.camera->init_items[0].size = offsetof(quelmar_common, g) + 4;
    host.init();
    EXPECT_EQ(host.handle().log.callbacks.print, &test::log_capture::print);
    EXPECT_EQ(host.handle().log.callbacks.get_prop, nullptr);

    simulated::expose(*host.camera, {});
    calc_with(host, {{QUELMAR_IF3_CALC_IN_STAT, 3, &host.camera->stat}});
    EXPECT_EQ(host.handle().in.calc_in_stat.raw_data, nullptr);
}

TEST(Items, SomeFieldsCountOnlyAtInit) {
    test::host host;
    host.camera->common.act_win_y_end = 600;
    host.init();
    host.camera->common.act_win_y_end = 1;
    host.camera->common.chip_id = 0;
    host.run();
    EXPECT_EQ(host.out().ltm_reg1[25] >> 16, 600U);
}

TEST(Logging, SwitchesAreReadEveryFrameOnlyIfTheInitAskedForIt) {
    test::property_guard properties;
    test::log_capture capture;
    test::host host;
    properties.enable_log(0x81);
    host.run();
    EXPECT_THAT(capture.lines(), IsEmpty());

    // The switch was set after the first init, so the run above stayed silent. This init sees it,
    // and from here on every frame reads it again: setting it to 0 below needs no further init.
    host.init();
    EXPECT_TRUE(
        capture.has("[PASS][I/O][quelmar_if3_handle][quelmar_if3_init_AutoDispatch_pre][0][7][1] init input check\n"));
    host.run();
    EXPECT_TRUE(capture.has("[quelmar_if3_calc][0][7][0][2] chip_id 3118 hdr_en 0 crossbuild_version 14678\n"));
    EXPECT_TRUE(capture.has("type_tag 5\n"));
    EXPECT_FALSE(capture.has("calc input check")) << "the camera sends no PARA_CUST item";
    host.stop();
    EXPECT_TRUE(capture.has("calc input check\n") && capture.has("calc output check\n"));

    properties.enable_log(0);
    capture.clear();
    host.run();
    EXPECT_THAT(capture.lines(), IsEmpty());
}

}  // namespace
}  // namespace quelmar
