/*
 * Checks the dump of a frame from its layout in memory to the file on disk. A test sets the ring's
 * level and length through properties, runs frames on a simulated host, and walks the units of the
 * debug ring or of the buffer handed to the host. Other tests request buffers directly, or compare
 * outputs with dumping on and off. The DumpFile tests send files to a temporary folder named by an
 * environment variable.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "dump/buffers.h"
#include "dump/layers.h"
#include "dump_fixture.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using FrameDump = test::dump_fixture;

std::vector<uint32_t> tags_in(const dump_buff& buff, uint32_t age) {
    std::vector<uint32_t> tags;
    dump_ring_unit(buff, age).for_each_record([&](const dump_record& r) { tags.push_back(r.header.type_tag); });
    return tags;
}

TEST(DumpLayout, UnitsAndLayersHaveTheirSizes) {
    // The full size at level 2 is the sum of the five layer shares below: 1523500 + 591280 + 59100
    // + 541304 + 190 = 2715374.
    const std::array<uint32_t, 5> unit_sizes = {47692, 47692, 2715374, 80576, 131512};
    for (uint32_t level = 0; level < 5; ++level) EXPECT_EQ(dump_unit_size(level), unit_sizes[level]);

    std::vector<uint32_t> full_shares;
    for (const dump_layer& layer : dump_layers) full_shares.push_back(get_dump_size(layer, 2));
    EXPECT_THAT(full_shares, ElementsAre(1523500, 591280, 59100, 541304, 190));
    // A level past the last one takes no space.
    EXPECT_EQ(get_dump_size(dump_layers[preproc_layer], 5), 0U);
}

TEST_F(FrameDump, EachLevelHasItsRecordsInOrder) {
    const std::vector<uint32_t> state = {212, 133, 135, 137, 139, 141, 221, 222, 223, 224,
                                         225, 226, 227, 145, 147, 151, 149, 153, 155};
    const std::vector<uint32_t> reduced = {212, 221, 222, 223, 224, 225, 226, 227, 114, 115, 116, 117, 118,
                                           162, 119, 163, 121, 122, 125, 186, 187, 189, 190, 191, 188};
    std::vector<uint32_t> level_4 = reduced;
    // Level 4 is the reduced list with 242 put in just before its last record, 188.
    level_4.insert(level_4.end() - 1, 242);
    std::vector<uint32_t> full = state;
    full.insert(full.end(), {114, 115, 116, 156, 117, 157, 158, 159, 160, 161, 118, 162, 119, 163, 164});
    for (uint32_t tag = 120; tag <= 131; ++tag) full.push_back(tag);
    for (uint32_t tag = 235; tag <= 253; ++tag) full.push_back(tag);
    full.insert(full.end(), {132, 134, 136, 138, 140, 228, 229, 230, 231, 232, 233, 234, 144, 146, 150, 148, 152, 154});

    // Levels 0 and 1 have the same size, and still each gets a new buffer.
    test::host host;
    for (const auto& [level, tags] : {std::pair{0, state}, {1, state}, {2, full}, {3, reduced}, {4, level_4}}) {
        set_ring(level, 2);
        host.run();
        const dump_buff& ring = host.handle().debug_ring;
        EXPECT_EQ(header_of(ring).dump_level, uint32_t(level));
        // One host runs through all levels, so a count of 1 shows that the ring was made anew and
        // not continued.
        EXPECT_EQ(header_of(ring).count, 1U);
        EXPECT_THAT(tags_in(ring, 0), ElementsAreArray(tags)) << level;
    }
}

TEST_F(FrameDump, AShorterFrameEndsBeforeWhatTheUnitHeldEarlier) {
    set_ring(2, 1);
    test::host host;
    host.run();
    std::vector<uint32_t> expected = tags_in(host.handle().debug_ring, 0);
    std::erase(expected, tag_raw_stat);
    std::erase(expected, tag_tsf_table);

    const dump_buff& ring = host.handle().debug_ring;
    // The header is kept, since the ring still needs it. The units are filled with nonzero bytes,
    // so that anything left from the first frame would be seen as a further record.
    std::memset(static_cast<char*>(ring.buffer) + sizeof(dump_header), 1, ring.size - sizeof(dump_header));
    // This frame has nothing new and no table, so it writes neither of the two records removed
    // from the expected list.
    host.camera->ae.se = 1;
    host.camera->tsf_info.table = nullptr;
    host.run();

    EXPECT_THAT(tags_in(ring, 0), ElementsAreArray(expected));
    const std::span last = record_data(ring, expected.back());
    // The word behind the last record is where the next header would begin. Its zero ends the
    // walk.
    EXPECT_EQ(load<uint32_t>(last.data(), last.size()), 0U);
}

TEST_F(FrameDump, TheHostsMemoryIsReadOnlyAsFarAsTheHostSays) {
    set_ring(2, 1);
    test::host host;
    host.camera->ae.aess = 32;
    // The size given ends right before th, so tone must be copied and th must read as zeros.
    host.camera->ae_pipe.pipe_info_size = offsetof(quelmar_pipe_info, th);
    host.run();

    const auto table = load<quelmar_exp_table>(record_data(host.handle().debug_ring, tag_app_exp_table).data());
    EXPECT_EQ(table.rows[4].isp_gain, 4096);
    EXPECT_EQ(table.rows[5].valid, 0);
    const auto pipe = load<quelmar_pipe_info>(record_data(host.handle().debug_ring, tag_pipe_info).data());
    EXPECT_THAT(pipe.tone, ElementsAreArray(host.camera->pipe_info.tone));
    EXPECT_THAT(pipe.th, testing::Each(0));
}

TEST_F(FrameDump, TheHostReceivesTheSlotThatTheFrameWasWrittenTo) {
    properties.set("vendor.debug.pzq.thdnum", 1);
    test::host host;
    // There are five slots, so seven frames also cover the return to slots 0 and 1.
    for (int frame = 0; frame < 7; ++frame) {
        host.run();
        const dump_buff& dump = host.camera->dump;
        ASSERT_EQ(dump.buffer, host.handle().pzq[frame % 5].buffer);
        EXPECT_EQ(dump.size, 64U + 80576);
        // Sixteen words of 4 bytes are exactly the 64 bytes of the header.
        EXPECT_THAT((load<std::array<uint32_t, 16>>(dump.buffer)),
                    ElementsAre(64, 80576, 14678, 3, 3, 1, 0, 24, 1, 80576, 12, 1, 0, 1, 3, 80576));
        EXPECT_EQ(load<int32_t>(record_data(dump, tag_common).data()), frame + 1);
    }
}

TEST_F(FrameDump, RingsAreRoundedUpToWholeGroupsOrRefused) {
    struct row {
        ring_request request;
        uint64_t size;
        const char* line;
    };
    // The rows share one buffer and depend on their order. The first rounds 10 up to four groups
    // of 3, 703904 bytes in all, which the second then frees. The fourth needs as many bytes as
    // the third but has another period, so it allocates again. In the sixth, 1582 units of 2715374
    // bytes are the first number to pass 2^32.
    const row rows[] = {
        {{.capacity = 10, .keyframe_period = 3, .keyframe_level = 3}, 64 + 4 * 80576 + 8 * 47692, "increased to 12\n"},
        {{.capacity = 2, .keyframe_period = -3, .keyframe_level = 2},
         64 + 2 * 47692,
         "Freeing memory of dump buff: 703904\n"},
        {{.capacity = 2}, 64 + 2 * 47692, "dump_buff memory unchanged\n"},
        {{.capacity = 2, .keyframe_period = 2}, 64 + 2 * 47692, "Allocating memory for dump data: 95448\n"},
        {{.capacity = 1, .min_size = 50000}, 50000, "data_size 49936,"},
        {{.level = 2, .capacity = 1582}, 0, "malloc fail\n"},
        {{.capacity = INT32_MAX, .keyframe_period = INT32_MAX - 1}, 0, "malloc fail\n"},
        {{.capacity = 1}, 64 + 47692, "address 0x"},
        {{.capacity = -1}, 0, "Warning: size of dump buff is 0, no memory allocated \n"},
    };
    dump_buff buff{};
    for (const row& r : rows) {
        // Without this, a line logged for an earlier row could satisfy the check of a later one.
        capture.clear();
        // A failed allocation still returns 0 and shows only in the size. The -1 is for a null
        // buffer.
        EXPECT_EQ(quelmar_if3_check_dump_buff(test::verbose_log(), &buff, r.request), 0);
        EXPECT_EQ(buff.size, r.size) << r.line;
        EXPECT_TRUE(capture.has(r.line)) << r.line;
    }
    EXPECT_EQ(quelmar_if3_check_dump_buff(test::verbose_log(), nullptr, {}), -1);
}

TEST_F(FrameDump, AFrameWithoutABufferRunsAllTheSame) {
    // A ring of no units leaves the handle without a buffer, yet the frame must still give a gain.
    set_ring(2, 0);
    test::host host;
    host.run();
    EXPECT_EQ(host.handle().debug_ring.buffer, nullptr);
    EXPECT_GT(host.out().ltm_gain.gain, 1024);
}

TEST_F(FrameDump, LogsAndDumpsChangeNoOutput) {
    const auto outputs = [&] {
        test::host host({.blk_x = 5, .blk_y = 4});
        for (int frame = 0; frame < 3; ++frame) host.run({.pan = 0.1 * frame});
        // The outputs are copied to the heap because the host ends with this call.
        return std::make_unique<simulated::camera::outputs>(host.out());
    };
    properties.set("vendor.debug.ltm.buf.enable", 0);
    const auto plain = outputs();

    set_ring(2, 2);
    properties.enable_log(0xff);
    properties.set("persist.vendor.vln.camera.log_level", 3);
    for (const char* key : {"vendor.debug.pzq.thdnum", "vendor.autotesttool.enable", "vendor.autover_luma.enable"}) {
        properties.set(key, 1);
    }
    // Some of these switches also write to standard error, which is caught and dropped here.
    testing::internal::CaptureStderr();
    const auto verbose = outputs();
    testing::internal::GetCapturedStderr();
    // This makes sure that the logs were really on. Otherwise the comparison below would prove
    // nothing.
    EXPECT_GT(capture.lines().size(), 1000U);
    EXPECT_TRUE(test::same_bytes(*plain, *verbose));
}

class DumpFile : public test::dump_fixture {
  protected:
    DumpFile() {
        // mkdtemp writes the final name over the X characters, so it needs a string that can be
        // changed.
        std::string pattern = testing::TempDir() + "quelmar_XXXXXX";
        folder = mkdtemp(pattern.data());
        // Appending an empty name ends the path with a separator.
        setenv("QUELMAR_DUMP_DIR", (folder / "").c_str(), 1);
    }
    ~DumpFile() override {
        unsetenv("QUELMAR_DUMP_DIR");
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path only_file() const {
        const std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
        // An empty path stands for no file as well as for more than one, so callers also check
        // that there is just one.
        return files.size() == 1 ? files.front() : "";
    }

    std::filesystem::path folder;
};

TEST_F(DumpFile, IsWrittenOnRequestWithTheUsedUnitsAndTheRingStartsAgain) {
    // A static local can be used by the lambda below without being captured.
    static std::string host_was_told;
    set_ring(3, 300);
    test::host host;
    host.camera->common.s = [](const char* key, const char* value) {
        host_was_told = std::string(key) + "=" + value;
        return 0;
    };
    host.init();
    host.run({}, 2);
    // Two frames are already in the ring, so the file must hold those and the one that follows.
    properties.set("vendor.debug.ltm.dump.enable", 1);
    host.run();

    const std::filesystem::path file = only_file();
    // The 300 places are cut to the 3 in use, which gives 64 + 3 * 80576 = 241792 bytes.
    ASSERT_THAT(file.filename(),
                testing::MatchesRegex("ltmdumpdata_[0-9]{14}_c0_u7_i0_s0_cnt3_cap3_sz241792_req1to3_v14678"));
    std::vector<char> bytes(std::istreambuf_iterator<char>(std::ifstream(file).rdbuf()), {});
    ASSERT_EQ(bytes.size(), 64U + 3 * 80576);
    // Units count from the oldest, so unit 2 is the third request.
    EXPECT_EQ(load<int32_t>(record_data({bytes.size(), bytes.data()}, tag_common, 2).data()), 3);
    EXPECT_EQ(host_was_told, "vendor.debug.ltm.dump.enable=0");

    // The switch was turned off through the host, so this frame writes no second file and is the
    // first in the emptied ring.
    host.run();
    EXPECT_EQ(only_file(), file);
    EXPECT_EQ(header_of(host.handle().debug_ring).count, 1U);
}

TEST_F(DumpFile, AStoppedStreamWritesItsWrappedRingWhole) {
    set_ring(3, 2);
    test::host host;
    // Five frames in two places leave requests 4 and 5. A wrapped ring has no unused units to cut
    // off.
    host.run({}, 5);
    host.stop();
    EXPECT_THAT(only_file().filename(), testing::EndsWith("_s0_cnt2_cap2_sz161216_req4to5_v14678"));
}

TEST_F(DumpFile, AFileThatCannotBeOpenedOrWrittenIsReported) {
    set_ring(0, 1);
    test::host host;
    host.run();
    host.handle().log.debug.perframe_prop_enable = 0;
    host.handle().log.debug.log_item = 1;

    // By default this signal ends the process when a file grows past its limit. Ignored, it lets
    // the write fail with an error instead.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // 1000 bytes are far less than the 64 + 47692 of this ring. Only the soft limit is lowered, so
    // it can be raised again without special rights.
    const rlimit small = {1000, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    host.stop();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_TRUE(capture.has("dump algo data fail 0x"));

    // Without its folder the file cannot be opened at all, which the log shows as (nil).
    std::filesystem::remove_all(folder);
    host.stop();
    EXPECT_TRUE(capture.has("dump algo data fail (nil) 0x"));
    // Failed attempts count as well.
    EXPECT_EQ(host.handle().log.dump_seq, 2U);
}

}  // namespace
}  // namespace quelmar
