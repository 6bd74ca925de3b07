/*
 * Checks how numbered tuning words become the parameter record, first through `map_tuning` alone
 * and then through whole frames. Most tests view the record as 318 plain words, so that positions
 * can be compared without naming fields. The frame tests cover what the mapping alone can't show:
 * words carried over from earlier frames, the reset of a bad mode, and a failed tuning query.
 * There the order of setting words and running frames decides the result.
 */
#include <gmock/gmock.h>

#include <bit>
#include <numeric>

#include "preproc/tuning_map.h"
#include "support/environment.h"
#include "support/preprocessed.h"

namespace quelmar {
namespace {

using param_words = words<318>;
using word_values = std::vector<std::pair<int, int32_t>>;

// Words that aren't listed stay 0, so the results also show the defaults for unset tuning.
param_words mapped(const word_values& tuning, int32_t bv = 0) {
    standin::tuning_words t{};
    for (const auto& [word, value] : tuning) t[word] = value;
    alg2_in_param param{};
    map_tuning(t, bv, param);
    return std::bit_cast<param_words>(param);
}

TEST(TuningMap, EveryParameterIsWrittenAndArraysStartAtTheirWords) {
    standin::tuning_words t;
    std::iota(t.begin(), t.end(), 0);
    // Negative, so it can't be mistaken for one of the positions that fill the tuning.
    constexpr int32_t untouched = -7;
    param_words before;
    before.fill(untouched);
    auto param = std::bit_cast<alg2_in_param>(before);
    // The key isn't left at the marker, or its words would look like parameters that the mapping
    // missed.
    param.db_key = {};
    map_tuning(t, 0, param);

    const auto after = std::bit_cast<param_words>(param);
    for (int word = 0; word < int{after.size()}; ++word) {
        // Words 1, 82 and 259 are the only ones the mapping leaves alone.
        EXPECT_EQ(after[word] == untouched, word == 1 || word == 82 || word == 259) << word;
    }
    const word_values copies = {{7, 893},    {20, 906},   {66, 1088},  {80, 1102},  {98, 1108},  {107, 1136},
                                {125, 1308}, {192, 1346}, {204, 1365}, {212, 1379}, {243, 1428}, {270, 1419},
                                {281, 1441}, {295, 1521}, {314, 1540}, {317, 1542}};
    for (const auto& [word, source] : copies) EXPECT_EQ(after[word], source) << word;
}

TEST(TuningMap, ConversionsAndDefaults) {
    // Each entry pairs tuning words with the parameter words they must give. Percentages and
    // thousandths turn into 1024ths: 150 percent is 1536, or 1024 where the parameter is capped,
    // and 500 thousandths are 512. Some are taken from the whole, so 25 percent gives 768. Packed
    // decimals are split by digits: 123456789 yields 12 and 345, and 20995 yields 995.
    const std::vector<std::pair<word_values, word_values>> tuning_and_parameters = {
        {{{1076, 9}, {1103, 9}, {1105, 9}, {1131, 9}},  // their groups are off
         {{53, 4095},
          {54, 8192},
          {55, 10000},
          {66, 15000},
          {80, 1024},
          {81, 0},
          {89, 1},
          {95, 0},
          {96, 50},
          {97, 1024},
          {102, 100},
          {107, 100}}},
        {{}, {{90, 65}, {91, 6}, {92, 131071}, {93, 65}, {94, 6}, {126, 1000}, {135, 70}, {136, 8192}, {170, 1024}}},
        {{{1137, 1}, {907, 1000}}, {{21, 1228}, {90, 33}, {91, 7}, {92, 262143}, {93, 33}}},
        {{{907, 1000}, {1075, 1}}, {{21, 1024}, {89, 0}, {93, 1024}, {94, 2}}},
        {{{1014, 150}, {1012, 150}, {1002, 500}}, {{44, 1024}, {45, 1536}, {49, 512}}},
        {{{1014, -5}, {1036, 50}, {1038, 100}, {1039, 25}}, {{44, 0}, {142, 512}, {144, 0}, {145, 768}}},
        {{{1326, 3000}, {1378, 1}, {1392, 2048}}, {{170, 2048}}},
        {{{1, 123456789}, {877, 20995}}, {{165, 12}, {166, 345}, {146, 995}, {2, 20995}}},
        {{{1124, 2}, {1332, 900}, {1150, 5}}, {{100, 0}, {121, 1}, {176, 1}, {177, 900}, {118, 1}}},
        {{{1149, 5}, {1150, 5}}, {{118, 0}}},
        {{{928, 700}, {884, 500}, {942, 2000}, {956, 2000}, {970, 2000}, {1114, 9}},  // the entries of light value 5
         {{36, 700}, {83, 512}, {84, 2048}, {85, 1024}, {86, 1024}, {87, 9}}},
    };
    for (const auto& [tuning, parameters] : tuning_and_parameters) {
        const param_words param = mapped(tuning);
        for (const auto& [word, value] : parameters) EXPECT_EQ(param[word], value) << word;
    }
}

TEST(TuningMap, LightValueTablesInterpolateAndHoldTheirEnds) {
    const auto ref_target_ratio = [](int32_t bv, int32_t limited) {
        // Words 1109 and 1110 are the first two entries of the table, 1121 and 1122 the last two.
        // Parameter word 87 holds the result.
        return mapped({{1109, 10}, {1110, 15}, {1121, 105}, {1122, 100}, {1146, limited}}, bv)[87];
    };
    // The position is (`bv` + 50) / 10, here 0.5, so 12.5 becomes 13. At 12.5 the entries fall
    // from 105 to 100, and 102.5 becomes 102.
    EXPECT_EQ(ref_target_ratio(-45, 0), 13);  // halves round away from the lower entry
    EXPECT_EQ(ref_target_ratio(75, 0), 102);
    EXPECT_EQ(ref_target_ratio(200, 0), 100);
    // Below the table the last entry is used, not the first, unless word 1146 is set.
    EXPECT_EQ(ref_target_ratio(-60, 0), 100);
    EXPECT_EQ(ref_target_ratio(-60, 1), 10);
}

TEST(ParamItem, CarriedWordsRememberEarlierFrames) {
    test::tuning_guard tuning;
    test::preprocessed p;
    alg2_in_param& param = p.inputs.param;
    tuning.set(1151, 4);
    // Runs a frame with word 1151 at 4, so the change to 0 below can be noticed.
    p.next_frame();

    // Written straight into the record to stand for values of earlier frames. They survive the
    // next frame and are cleared once word 1138 is set.
    param.param_w110 = param.param_w112 = 7;
    tuning.set(1151, 0);
    tuning.set(1140, 3);
    p.preprocess();
    EXPECT_EQ(param.param_w113, 1);
    EXPECT_EQ(param.param_w110, 7);

    tuning.set(1138, 1);
    p.preprocess();
    EXPECT_THAT((words<4>{param.param_w109, param.param_w110, param.param_w111, param.param_w112}),
                testing::ElementsAre(0, 0, 3, 0));
}

TEST(ParamItem, BadModeIsResetAndAFailedQueryChangesOnlyTheKey) {
    test::tuning_guard tuning;
    test::log_capture capture;
    test::preprocessed p;
    p.log = test::verbose_log();
    tuning.set(979, -1);
    p.next_frame();
    EXPECT_EQ(p.inputs.param.manual_curve_mode, 0);
    EXPECT_TRUE(capture.has("wrong manual_curve_mode"));

    alg2_in_param expected = p.inputs.param;
    // The key is taken over before the query, so it alone may differ afterwards.
    expected.db_key.sensor = p.camera->db.key.sensor = 255;
    standin::set_no_tuning();
    p.preprocess();
    // Comparing all words shows that a failed query leaves the last good parameters in use.
    EXPECT_EQ(std::bit_cast<param_words>(p.inputs.param), std::bit_cast<param_words>(expected));
    EXPECT_TRUE(capture.has("db query fail\n"));
    EXPECT_TRUE(capture.has("key:Sensor(0xff)/"));
}

}  // namespace
}  // namespace quelmar
