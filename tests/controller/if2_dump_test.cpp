/*
 * Checks the sizing and the record log of the older dump buffer, which is kept in one slot across
 * calls. The check helper asks for a level and a capacity, and the slot allocates, keeps or frees
 * its memory accordingly. Most expectations read the captured log lines, so their order follows
 * the calls.
 */
#include "controller/if2_dump.h"

#include <gmock/gmock.h>

#include "support/older_log.h"

namespace quelmar {
namespace {

class If2Dump : public testing::Test {
  protected:
    // The 24 comes back as controller_ver in the logged header.
    int32_t check(uint32_t level, uint32_t capacity) {
        return quel_mar_check_dump_buff(log, &slot, 24, level, capacity, 0);
    }

    test::log_capture captured;
    older_log log = test::verbose_older_log();
    if2_dump_slot slot{};
};

TEST_F(If2Dump, BufferIsSizedByLevelAndCapacity) {
    EXPECT_EQ(quel_mar_check_dump_buff(log, nullptr, 24, 3, 1, 0), -1);

    // The seven records logged in the next test hold 5076 bytes of data. Seven headers of 12 bytes
    // bring the unit to 5160.
    EXPECT_EQ(check(3, 1), 0);
    EXPECT_TRUE(
        captured.has("dump_header_size 64, data_size 5160, cb_ver 14678, isp_gen 3, dump_level 3, algo_type 1, "
                     "handle_ver 0, controller_ver 24, capacity 1, unit_size 5160, struct_header_size 12, "
                     "count 0, tail_idx 0\n"));
    check(3, 1);
    EXPECT_TRUE(captured.has("dump_buff memory unchangeded \n"));
    quel_mar_alloc_dump_buff(log, slot, 100, 24, 3, 1);
    EXPECT_TRUE(captured.has("Warning: dump_buff pointer unexpected"));

    // A capacity of 0 frees the 64 + 5160 = 5224 bytes and leaves room for the header alone.
    check(2, 0);
    EXPECT_TRUE(captured.has("Freeing memory of dump buff: 5224\n"));
    EXPECT_EQ(slot.descriptor().size, 64U);

    check(3, 2);
    EXPECT_TRUE(captured.has("malloc fail\n"));
    EXPECT_EQ(slot.descriptor().buffer, nullptr);
}

TEST_F(If2Dump, UnitIsLoggedRecordByRecord) {
    // The slot has no buffer yet, so nothing may be logged.
    quel_mar_log_dump_unit(log, slot.descriptor(), 0);
    EXPECT_TRUE(captured.lines().empty());

    quel_mar_log_dump_unit(log, dump_if2_inputs(log, slot, {}, {}), 0);
    using testing::HasSubstr;
    EXPECT_THAT(captured.lines_with("p_struct_header"),
                testing::ElementsAre(HasSubstr("data_size 20 type_tag 114 index_tag 0"), HasSubstr(" 776 type_tag 117"),
                                     HasSubstr(" 56 type_tag 116"), HasSubstr(" 88 type_tag 119"),
                                     HasSubstr(" 16 type_tag 115"), HasSubstr(" 4096 type_tag 118"),
                                     HasSubstr(" 24 type_tag 163")));
}

}  // namespace
}  // namespace quelmar
