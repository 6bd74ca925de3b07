/*
 * Checks how the dump ring hands out units, drops old ones, is trimmed, and how records are
 * written into a unit and walked. The ring's whole state is its header: dump_ring_next_unit
 * advances count and tail_idx, and the address and size of a unit are worked out from them. Unit 0
 * is the oldest one held.
 */
#include "diagnostics/dump_ring.h"

#include <gmock/gmock.h>

#include "support/environment.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

// Keyframe units of 100 bytes at level 2, the others of 40 at level 0.
struct ring {
    // The given number of units is taken at once, so a test starts with a partly filled or wrapped
    // ring.
    ring(uint32_t capacity, uint32_t period, int frames)
        : header{.capacity = capacity,
                 .unit_size = 40,
                 .keyframe_period = period,
                 .keyframe_level = 2,
                 .keyframe_unit_size = 100} {
        for (int i = 0; i < frames; ++i) dump_ring_next_unit(header);
    }

    dump_header header;
    // This must directly follow the header, because the ring functions get only the header and
    // look for the units 64 bytes after its start.
    std::array<std::byte, 1000> units{};
};

TEST(DumpRing, AFullRingDropsItsOldestKeyframeGroup) {
    // A group takes 100 + 40 + 40 = 180 bytes, and the ring holds two. The seventh unit overwrites
    // a whole group, so count falls from 6 to 6 - 3 + 1 = 4.
    ring r(6, 3, 3);
    std::vector<std::array<int64_t, 3>> taken;  // count, offset, level
    for (int i = 0; i < 6; ++i) {
        const dump_unit unit = dump_ring_next_unit(r.header);
        taken.push_back({r.header.count, unit.bytes.data() - r.units.data(), unit.level});
    }
    using row = std::array<int64_t, 3>;
    EXPECT_THAT(taken, ElementsAre(row{4, 180, 2}, row{5, 280, 0}, row{6, 320, 0}, row{4, 0, 2}, row{5, 100, 0},
                                   row{6, 140, 0}));
    EXPECT_EQ(dump_ring_unit_addr(r.header, 0), 64U + 180);
    EXPECT_EQ(dump_ring_unit_size(r.header, 0), 100U);
    EXPECT_EQ(dump_ring_unit_size(r.header, 1), 40U);
}

TEST(DumpRing, WithoutAPeriodEveryUnitIsOrdinary) {
    // Six units in four places leave the tail at 6 - 4 = 2, which is also the oldest unit.
    const ring r(4, 0, 6);
    EXPECT_EQ(r.header.count, 4U);
    EXPECT_EQ(r.header.tail_idx, 2U);
    EXPECT_EQ(dump_ring_unit_addr(r.header, 0), 64U + 2 * 40);
}

TEST(DumpRing, OnlyARingThatHasNotWrappedIsTrimmed) {
    struct row {
        int frames;
        uint32_t capacity, tail_idx, data_size;
    };
    // Four units are rounded up to two whole groups, 6 units or 360 bytes. Ten have wrapped, which
    // leaves 9 - 3 + 1 = 7 units and an untouched capacity.
    for (const row& expected : {row{3, 3, 0, 180}, row{4, 6, 4, 360}, row{10, 9, 1, 0}}) {
        ring r(9, 3, expected.frames);
        dump_ring_wrap(r.header);
        EXPECT_EQ(r.header.capacity, expected.capacity) << expected.frames;
        EXPECT_EQ(r.header.tail_idx, expected.tail_idx) << expected.frames;
        EXPECT_EQ(r.header.data_size, expected.data_size) << expected.frames;
    }
}

TEST(DumpRing, RecordsLieBackToBackAndAWalkStopsAtOneThatDoesNotFit) {
    std::array<std::byte, 40> unit{};
    std::byte* cursor = brisane_set_dump_struct(unit.data(), "ab", 2, 146);
    log_enable_raw = 1;
    testing::internal::CaptureStderr();
    // A null source still gets its header and its space, so the cursor moves on by 12 + 1 bytes.
    cursor = brisane_set_dump_struct(cursor, nullptr, 1, 7);
    log_enable_raw = 0;
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::MatchesRegex("expokit_algo: .brisane_set_dump_struct..906. src ptr null, not writing content\n"
                                      ".*912. p_struct_header 0x.* data_size 1 type_tag 7 index_tag 0\n"));
    // The two records take 12 + 2 and 12 + 1 bytes.
    EXPECT_EQ(cursor - unit.data(), 27);
    // This record would end at 27 + 12 + 2 = 41, one byte past the unit.
    const struct_header too_long = {2, 8, 0};
    std::memcpy(cursor, &too_long, sizeof too_long);

    std::vector<uint32_t> tags;
    unit_view{unit}.for_each_record([&](const dump_record& record) { tags.push_back(record.header.type_tag); });
    EXPECT_THAT(tags, ElementsAre(146, 7));
}

}  // namespace
}  // namespace quelmar
