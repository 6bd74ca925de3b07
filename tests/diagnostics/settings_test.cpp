/*
 * Checks how debug settings are read from properties, how host callbacks are installed, and how
 * log lines are formed. Properties go through a callback table shared by the whole process, and
 * the default entries use the environment and the system log. Guards and captures are therefore
 * held as locals for as long as a test needs its own entries.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "support/environment.h"

namespace quelmar {
namespace {

using testing::ElementsAre;

TEST(DebugSettings, UnsetPropertiesGiveTheDefaults) {
    debug_settings debug{};
    quelmar_if3_update_property_info(debug);
    EXPECT_EQ(debug.buf_size, 300);
    EXPECT_EQ(debug.keyframe_level, 2);
    EXPECT_EQ(debug.log_level, -1);
    // A null name gives the fallback.
    EXPECT_EQ(get_prop_int(nullptr, 5), 5);
}

TEST(DebugSettings, PropertiesStartFromTheEnvironment) {
    setenv("vendor.test.from_environment", "-12", 1);
    EXPECT_EQ(get_prop_int("vendor.test.from_environment", 5), -12);
}

TEST(DebugSettings, TheLogSwitchIsSplitIntoItsBits) {
    test::property_guard properties;
    // 0x86 has bits 1, 2 and 7 set, which turn on log_warning, log_item and log_dispatch below.
    properties.set("vendor.debug.ltm.log.enable", 0x86);
    debug_settings debug{};
    read_init_properties(debug);
    EXPECT_EQ(debug.log_enable, 0) << "the full set is read only on request";

    properties.set("vendor.debug.ltm.perframe_prop.enable", 1);
    read_init_properties(debug);
    EXPECT_THAT((std::array{debug.log_general, debug.log_warning, debug.log_item, debug.log_input, debug.log_bit6,
                            debug.log_dispatch}),
                ElementsAre(0, 1, 1, 0, 0, 1));
    EXPECT_EQ(log_enable_raw, 0x86);
}

TEST(DebugSettings, DumpLevelsAreMappedAndOthersIgnored) {
    test::property_guard properties;
    debug_settings debug{};
    // Values 1 and 2 change places, while 4 and 0 stand for themselves. The order of the pairs
    // matters: 7 and -1 must leave the level 1 set just before them.
    for (const auto& [value, level] : {std::pair{1, 2}, {2, 1}, {7, 1}, {-1, 1}, {4, 4}, {0, 0}}) {
        properties.set("vendor.debug.ltm.dump.full", value);
        quelmar_if3_update_property_info(debug);
        EXPECT_EQ(debug.dump_level, level) << value;
    }
}

TEST(Callbacks, ANullOneLeavesItsEntryAndPrintLogiIsPreferred) {
    const test::log_capture capture;
    install_host_callbacks(
        {.print = default_log_print, .print_logi = test::log_capture::print, .get_prop = nullptr, .set_prop = nullptr});
    // All members are null here, so print must still be the function from the call before, and
    // get_prop the default.
    install_host_callbacks({});
    EXPECT_EQ(quelmar_callback_table.print.load(), &test::log_capture::print);
    EXPECT_EQ(quelmar_callback_table.get_prop.load(), &default_get_prop);
}

TEST(Callbacks, TheDefaultsWriteToTheSystemLog) {
    testing::internal::CaptureStderr();
    // The default setter logs the value and also stores it where the default getter finds it.
    default_set_prop("vendor.test.written", "3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VLN_3A: vendor.test.written 3\n");
    EXPECT_EQ(get_prop_int("vendor.test.written", 0), 3);
}

TEST(Log, LinesHaveTheirPrefixesAndAClosedGateEvaluatesNothing) {
    const test::log_capture capture;
    log_context log = test::verbose_log();
    // The largest value shows that the id is printed in full and unsigned.
    log.user_id = UINT64_MAX;
    constexpr check_point point = {"module", "point"};
    LOG_INPUT(log, "step", "values %s\n", joined(std::array{1, -2}, "%d", ",").c_str());
    LOG_PASS(log, point, "fine\n");
    LOG_FAIL(log, point, "AE algo", "bad %d\n", 5);
    log.debug.log_input = 0;
    // The increment stands in the arguments of a closed gate. If they were evaluated, req_num
    // would be 5 instead of 4.
    LOG_INPUT(log, "step", "%d\n", ++log.req_num);

    EXPECT_EQ(log.req_num, 4);
    EXPECT_THAT(capture.lines(),
                ElementsAre("[step][1][18446744073709551615][3][4] values 1,-2\n",
                            "[Tone_AUTO_DISPATCH_LTM][PASS][I/O][module][point][1][18446744073709551615][4] fine\n",
                            "[Tone_AUTO_DISPATCH_LTM][FAIL][I/O][module][point][1][18446744073709551615][4] "
                            "Dispatch to AE algo, bad 5\n"));
}

}  // namespace
}  // namespace quelmar
