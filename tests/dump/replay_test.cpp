/*
 * Checks that a dump can be read back into a fresh handle and the frame run again from it. Dumps
 * come either from a host that ran with its ring on, or from crafted_dump, which builds single
 * records by hand. quelmar_if3_get_dump_data takes one unit and spreads its records over the
 * inputs, the controller and the outputs of the handle. Besides full dumps, the tests cover
 * reduced, older, badly sized and garbage ones.
 */
#include "dump/replay.h"

#include <gmock/gmock.h>

#include <numeric>

#include "dump/layers.h"
#include "dump_fixture.h"

namespace quelmar {
namespace {

using test::same_bytes;
using Replay = test::dump_fixture;

// A dump of one unit, made by hand.
struct crafted_dump {
    template <typename T>
    crafted_dump& add(uint32_t tag, const T& data) {
        const size_t start = bytes.size();
        bytes.resize(start + sizeof(struct_header) + sizeof data);
        brisane_set_dump_struct(&bytes[start], &data, sizeof data, tag);
        // The unit is all that lies behind the header, so its size is set again with each record.
        header.unit_size = uint32_t(bytes.size() - sizeof header);
        return *this;
    }
    void read_into(if3_handle& handle) {
        // The header is copied in last, so that changes a test makes to it after add still count.
        std::memcpy(bytes.data(), &header, sizeof header);
        quelmar_if3_get_dump_data(handle, {bytes.size(), bytes.data()}, 0);
    }

    dump_header header = {.capacity = 1, .count = 1};
    // The vector starts with room for the header, and the records are appended behind it.
    std::vector<std::byte> bytes = std::vector<std::byte>(sizeof header);
};

TEST_F(Replay, AFullDumpBringsBackTheFrameAndTheFrameCanBeRunAgain) {
    set_ring(2, 2);
    test::host dumped;
    dumped.run({}, 2);
    // The third frame will change this area, so its state after two frames is copied first.
    const auto before = std::make_unique<alg2_tpf_output_area>(dumped.handle().controller.alg2.tpf_out);
    dumped.run({.pan = 0.2});
    const if3_handle& was = dumped.handle();

    test::host fresh({}, 1);
    if3_handle& is = fresh.handle();
    // The ring of two holds requests 2 and 3, and unit 1 is the newer.
    quelmar_if3_get_dump_data(is, was.debug_ring, 1);

    EXPECT_TRUE(same_bytes(is.in.calc_common, was.in.calc_common));
    EXPECT_TRUE(
        same_bytes(*static_cast<const quelmar_raw_stat*>(is.in.calc_in_stat.raw_data), dumped.camera->raw_stat));
    // The restored pointer must lead to the handle's own copy and not into the first host's
    // memory.
    EXPECT_NE(is.in.calc_in_stat.raw_data, was.in.calc_in_stat.raw_data);
    EXPECT_EQ(is.in.calc_in_ae.dump_block, nullptr);
    EXPECT_TRUE(same_bytes(is.controller.preproc, was.controller.preproc));
    EXPECT_TRUE(same_bytes(is.controller.inputs, was.controller.inputs));
    EXPECT_TRUE(same_bytes(is.controller.results, was.controller.results));
    EXPECT_TRUE(same_bytes(is.controller.alg2.lcl_curve, was.controller.alg2.lcl_curve));
    EXPECT_TRUE(same_bytes(is.controller.alg2.tpf, was.controller.alg2.tpf));
    EXPECT_TRUE(same_bytes(is.controller.alg2.tpf_out, *before));
    EXPECT_EQ(is.controller.alg2.spf.dist_map, nullptr);
    EXPECT_TRUE(same_bytes(is.out.out_ltm, was.out.out_ltm));

    // The held curves are those from before the frame, so the restored inputs give the same frame once more.
    is.out.out_ltm = {};
    // The null inputs make the calculation use what the dump restored.
    quelmar_if3_calc(fresh.cam_id, fresh.user_id, nullptr, nullptr, &fresh.camera->out_list);
    EXPECT_TRUE(same_bytes(fresh.out(), dumped.out()));
}

TEST_F(Replay, AReducedDumpRestoresNoPointerThatItHasNoMemoryFor) {
    set_ring(3, 1);
    test::host dumped;
    dumped.run();
    test::host fresh({}, 1);
    if3_handle& is = fresh.handle();
    is.log.debug.log_warning = 1;
    quelmar_if3_get_dump_data(is, dumped.handle().debug_ring, 0);

    // Level 3 has no records for the memory behind these pointers, and an address from the dumped
    // host would be useless here.
    EXPECT_EQ(is.in.calc_in_stat.raw_data, nullptr);
    EXPECT_EQ(is.in.calc_in_ae.app_exp_table, nullptr);
    EXPECT_EQ(load<quelmar_tsf_info>(is.in.if3_calc_in_isp.tsf_info).table, nullptr);
    EXPECT_EQ(is.controller.preproc.ae.calc_apply.hdr_ratio, 8000);
    EXPECT_EQ(is.controller.inputs.ltms.glb_hist, dumped.handle().controller.inputs.ltms.glb_hist);
    // Of 25 records, the handle knows 11 and the controller 6.
    EXPECT_EQ(capture.lines_with("type_tag unrecognized by handle\n").size(), 14U);
    EXPECT_EQ(capture.lines_with("type_tag unrecognized by controller\n").size(), 19U);
    EXPECT_TRUE(capture.has("truct_header_size 12\n"));
}

TEST_F(Replay, ARecordFillsNoMoreThanItsMemberAndNoMoreThanItHas) {
    test::host host;
    if3_alg2_controller& c = host.handle().controller;
    // Record 222 is longer than its member, so the 6 must not spill into gain_central_gct. Record
    // 146 also has more than its member takes, and only its low two bytes, 0x0201, arrive. Record
    // 228 is shorter, so bin_interval keeps its 257.
    crafted_dump().add(222, std::array{5, 6}).add(146, 0x04030201).add(228, 77).read_into(host.handle());
    EXPECT_EQ(c.alg2.cae_curve_reserved, 5);
    EXPECT_EQ(c.alg2.ltm_gain.gain_central_gct, 4095);
    EXPECT_EQ(load<int32_t>(&c.postproc.ltm), 0x0201);
    EXPECT_EQ(c.alg2.ltms_ct.ltms_ct, 77);
    EXPECT_EQ(c.alg2.ltms_ct.bin_interval, 257);
}

TEST_F(Replay, AnOlderAeStateIsRearranged) {
    std::array<int32_t, 52> old_state{};
    // Each old word is 100 plus its index, so a value tells where it came from.
    std::iota(old_state.begin(), old_state.end(), 100);
    test::host host;
    crafted_dump().add(tag_ae_state_reduced, old_state).read_into(host.handle());

    const auto state = load<std::array<int32_t, 60>>(&host.handle().controller.preproc.ae);
    // The newer state has 60 words instead of 52: four zeros are put in after old word 11 and four
    // after old word 23. Old word 24 thus moves by 8 to place 32.
    EXPECT_THAT(std::span(state).subspan(11, 6), testing::ElementsAre(111, 0, 0, 0, 0, 112));
    EXPECT_THAT(std::span(state).subspan(27, 6), testing::ElementsAre(123, 0, 0, 0, 0, 124));
    EXPECT_TRUE(capture.has("[ae_data_dn_fix_kr5_to_kr6_incompatability][53] new calc_apply shift 180\n"));
    EXPECT_TRUE(capture.has("[66] app ratio 138 stt ratio 125\n"));
    EXPECT_TRUE(capture.has("[67] app_cnt 150 stt_cnt 151\n"));
}

TEST_F(Replay, AUnitThatDoesNotFitItsBufferIsNotRead) {
    test::host host;
    for (uint32_t dump_header::*word :
         {&dump_header::dump_header_size, &dump_header::unit_size, &dump_header::struct_header_size,
          &dump_header::capacity, &dump_header::count}) {
        for (const uint32_t value : {0U, UINT32_MAX}) {
            if (word == &dump_header::capacity && value != 0) continue;
            crafted_dump dump;
            // The word is changed after add, because add sets unit_size itself.
            dump.add(212, 55).header.*word = value;
            dump.read_into(host.handle());
        }
    }
    quelmar_if3_get_dump_data(host.handle(), {}, 0);
    // Had any of these units been read, record 212 would have put 55 here.
    EXPECT_EQ(host.handle().controller.last_result_marker, -1);
}

TEST_F(Replay, ACameraRunsOnFromADumpOfGarbage) {
    set_ring(2, 1);
    test::host host;
    host.run();
    const dump_buff& ring = host.handle().debug_ring;
    // As 32-bit integers these bytes give a large positive and a negative number, so limits are
    // tried at both ends.
    for (const int garbage : {0x7f, 0x80}) {
        dump_ring_unit(ring, 0).for_each_record([&](const dump_record& record) {
            // Only the data is overwritten. The record headers stay whole, so the walk still finds
            // all records.
            std::memset(const_cast<std::byte*>(record.data.data()), garbage, record.data.size());
        });
        test::host victim({}, 1);
        victim.handle().log.debug = {};
        quelmar_if3_get_dump_data(victim.handle(), ring, 0);
        const alg2_in_ltms& ltms = victim.handle().controller.inputs.ltms;
        // The block count is limited to 12 from above and to 0 from below.
        EXPECT_EQ(ltms.blk_x_num, garbage == 0x7f ? 12 : 0);
        EXPECT_EQ(ltms.curve_bin_num, 33);

        // The frame runs on the garbage itself. After the stop, a frame with proper inputs must
        // again reach its usual case.
        quelmar_if3_calc(victim.cam_id, victim.user_id, nullptr, nullptr, nullptr);
        victim.stop();
        victim.camera->ae.ach = 1;
        victim.run();
        EXPECT_EQ(victim.handle().controller.frame.case_tag, case_ae_cache_hit);
    }
}

}  // namespace
}  // namespace quelmar
