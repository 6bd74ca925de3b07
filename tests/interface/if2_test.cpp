/*
 * Tests the older interface, in which the caller owns the state memory and passes it to each call
 * of quel_mar_Init and quel_mar_Calc. host bundles a simulated camera with that state; run exposes
 * and calculates frame by frame, and the curves, log lines and dumps are then read from the
 * camera's outputs. Init normally comes first, and a few tests leave it out or change the mode in
 * between to see what the state keeps.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "diagnostics/dump_ring.h"
#include "older_camera.h"
#include "support/older_log.h"

namespace quelmar {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct host {
    std::unique_ptr<simulated::older_camera> camera = simulated::make_older_camera();

    int32_t init() const { return quel_mar_Init(camera->state, &camera->init, &camera->out); }
    int32_t calc() const { return quel_mar_Calc(camera->state, &camera->calc, &camera->out); }

    void run(int frames) const {
        for (int i = 0; i < frames; ++i) {
            simulated::expose(*camera);
            // A failed ASSERT leaves only run, not the test that called it.
            ASSERT_EQ(calc(), QUELMAR_IF2_OK);
        }
    }

    std::vector<int32_t> curve(int block = 0) const {
        // The curves lie one after another in a flat array, 33 points each.
        const int32_t* first = camera->out.ltm.ltm_curve_grid_a + 33 * block;
        return {first, first + 33};
    }

    void turn_log_on() const {
        // The id, key and log function are handed over in the init input, so this has to be called
        // before init. Init and calc each carry their own log switch.
        camera->init.cam_id = 5;
        camera->init.key = 0x2'0000'0001;
        camera->init.log_string = test::capture_older_line;
        camera->init.switches.log_en = camera->calc.switches.log_en = 1;
    }
};

// The names in the "'name' successed" and "'name' has exited" lines.
std::string steps_in(const test::log_capture& captured) {
    std::string steps;
    for (const std::string& line : captured.lines_with("] '")) {
        const size_t start = line.find('\'') + 1;
        // The name lies between the first and the last quote of the line. A step logs when it
        // ends, so an outer step follows the steps inside it.
        steps += line.substr(start, line.rfind('\'') - start) + " ";
    }
    return steps;
}

TEST(If2, StillSceneConvergesToARisingCurve) {
    // The result has 33 points per curve even where the tuning asks for 65.
    for (const auto& [bins, points] : {std::pair{65, 33}, {65, 65}, {33, 33}, {33, 65}}) {
        SCOPED_TRACE(testing::Message() << bins << " bins, " << points << " points");
        const host h;
        h.camera->tuning.curve_bin_num = bins;
        h.camera->tuning.tpf_point_num = points;
        ASSERT_EQ(h.init(), QUELMAR_IF2_OK);
        h.run(40);
        const std::vector<int32_t> settled = h.curve();
        h.run(1);

        // Block 107 is the last of 12 by 9. Comparing it after one more frame with block 0 before
        // it shows both that the curves have settled and that they are the same across the grid.
        EXPECT_EQ(h.curve(107), settled);
        EXPECT_TRUE(std::ranges::is_sorted(settled));
        EXPECT_EQ(settled.front(), 0);
        EXPECT_GT(settled[8], 1300);      // the shadows are lifted
        EXPECT_GE(settled.back(), 4000);  // not quite white: the threshold rests short of its target
        EXPECT_NEAR(h.camera->out.ltm.ltm_clipping_thd_hw, 15500, 800);  // the scene ends at 16380
    }
}

TEST(If2, ResultCodes) {
    const host h;
    simulated::older_camera& c = *h.camera;
    int32_t bytes = 0;
    EXPECT_EQ(quel_mar_GetAllocateSize(&bytes), 0);
    EXPECT_EQ(bytes, 434424);
    EXPECT_EQ(quel_mar_GetAllocateSize(nullptr), 2);
    EXPECT_EQ(quel_mar_Preprocess(nullptr, nullptr, nullptr), 0);
    // Accepted although the state was never initialised.
    EXPECT_EQ(quel_mar_Uninit(c.state), 0);

    EXPECT_EQ(quel_mar_Init(nullptr, &c.init, &c.out), 3);
    EXPECT_EQ(quel_mar_Init(c.state, &c.init, nullptr), 2);
    // With both the input and the output missing, the input decides: 1 and not 2.
    EXPECT_EQ(quel_mar_Init(c.state, nullptr, nullptr), 1);
    EXPECT_EQ(quel_mar_Calc(nullptr, &c.calc, &c.out), 3);
    EXPECT_EQ(quel_mar_Calc(c.state, &c.calc, nullptr), 2);
    EXPECT_EQ(quel_mar_Calc(c.state, nullptr, &c.out), 1);

    c.init.tuning.words = nullptr;
    EXPECT_EQ(h.init(), 4);
    c.calc.tuning.size = 0;
    EXPECT_EQ(h.calc(), 4);
    // The tuning size is still 0 here, so a missing statistics size (7) takes precedence over
    // missing tuning (4).
    c.calc.ltms.size_ltmsbo = 0;
    EXPECT_EQ(h.calc(), 7);
    // None of the refused calls wrote to the outputs.
    EXPECT_EQ(c.out.exif.revision, 0);
}

TEST(If2, EachModeKeepsItsOwnTuningAndHistory) {
    const host alone;
    const host mixed;
    for (const host* h : {&alone, &mixed}) {
        h->init();
        h->run(3);
    }

    simulated::older_camera& c = *mixed.camera;
    // The frames of mode 1 overwrite out.ltms. Putting this copy back lets mixed enter the
    // compared frame with the same settings as alone.
    const quelmar_if2_out_ltms settings = c.out.ltms;
    c.tuning.blk_x_num = 5;
    c.init.request.mode = c.calc.request.mode = 1;
    mixed.init();
    mixed.run(2);
    EXPECT_EQ(c.out.ltm.ltm_blk_x_num, 5);

    c.out.ltms = settings;
    c.calc.request.mode = 2;
    // Without tuning words in the input, the 12 columns and the matching curve can only come from
    // what the state kept for mode 2.
    c.calc.tuning.words = nullptr;
    mixed.run(1);
    alone.run(1);
    EXPECT_EQ(c.out.ltm.ltm_blk_x_num, 12);
    EXPECT_EQ(mixed.curve(), alone.curve());
}

TEST(If2, ModeThatWasNeverInitialisedRuns) {
    const host h;
    h.init();
    h.camera->calc.request.mode = 1;
    // A calc without tuning words is no error, unlike one with tuning size 0. The mode has nothing
    // stored, so the grid has 0 columns until the tuning arrives below.
    h.camera->calc.tuning.words = nullptr;
    h.run(1);
    EXPECT_EQ(h.camera->out.ltm.ltm_blk_x_num, 0);

    h.camera->calc.tuning = h.camera->init.tuning;
    h.run(30);
    EXPECT_GE(h.curve().back(), 4090);
}

TEST(If2, CacheHitSkipsPreprocessingOnceThereAreStatistics) {
    test::log_capture captured;
    const host h;
    h.turn_log_on();
    h.init();
    // The first frame has no earlier statistics to reuse, so the flag has no effect on it yet.
    h.camera->calc.ae.cache_hit = 1;
    h.run(1);
    EXPECT_TRUE(captured.has("'preproc_ltms'"));

    captured.clear();
    const int32_t white = h.curve().back();
    h.run(1);
    EXPECT_TRUE(captured.has("AE_CACECH_HIT on, ltm preproc cache on\n"));
    EXPECT_FALSE(captured.has("'preproc_"));
    // The curve still moves towards its target on the kept statistics, so only the preprocessing
    // is skipped, not the algorithm.
    EXPECT_GT(h.curve().back(), white);
}

TEST(If2, LogNamesEveryStepInOrder) {
    test::log_capture captured;
    const host h;
    h.turn_log_on();
    // Init and calc run these two groups alike; calc adds preproc_ltms and further algorithm steps
    // between them.
    const std::string items = "link_module_preproc_if2_alg1 preproc_pipe preproc_ae preproc_param preproc_ispinfo ";
    const std::string outputs =
        "link_module_postproc_if2_alg1 postproc_ltm postproc_ltms postproc_ltmpipe postproc_exif ";

    h.init();
    // 8589934593 is the 64-bit key 0x200000001, so a key cut to 32 bits would print as 1.
    EXPECT_EQ(captured.lines().back(), "[5][8589934593][2][0] 'quel_mar_Init' has exited with code: 0 \n\n");
    EXPECT_EQ(steps_in(captured),
              "adapt_auto_ltm_param_to_mobile init_handle_common quelmar_utility_update_property_info "
              "controller_if2_alg1_link_init_io controller_if2_alg1_link_worker_io " +
                  items + "init_preproc_if2_alg1 quelmar_link_alg1_module_v1 algorithm_tpf init_algorithm_alg1 " +
                  outputs + "init_postproc_if2_alg1 init_control_if2_alg1 quel_mar_Init ");

    captured.clear();
    h.run(1);
    EXPECT_TRUE(
        captured.has("[2][1] check_algo_db_ver if2_alg1: algo/param/param_db: 1/1/1 v4: algo/param/param_db: "
                     "1/1/1 param_id: 77\n"));
    EXPECT_EQ(steps_in(captured),
              "adapt_auto_ltm_param_to_mobile perframe_handle_common quelmar_utility_update_property_info "
              "controller_if2_alg1_link_calc_io controller_if2_alg1_collect_flow_info decide_flow_preproc_if2_alg1 "
              "decide_flow_algorithm_if2_alg1 decide_flow_postproc_if2_alg1 " +
                  items + "preproc_ltms calc_preproc_if2_alg1 algorithm_global algorithm_tpf algorithm_ltms " +
                  "calc_algorithm_alg1 " + outputs + "calc_postproc_if2_alg1 calc_control_if2_alg1 quel_mar_Calc ");

    captured.clear();
    quel_mar_Preprocess(h.camera->state, nullptr, nullptr);
    quel_mar_Init(h.camera->state, nullptr, nullptr);
    quel_mar_Calc(h.camera->state, nullptr, nullptr);
    EXPECT_THAT(captured.lines(),
                ElementsAre(HasSubstr("QUEL_MAR_PreProcess: handle:0x"), HasSubstr("input argument invalid, algodata:"),
                            HasSubstr("code: 1"), HasSubstr("code: 0"), HasSubstr("code: 1")));

    captured.clear();
    // Init was called with the log on, yet the switch of the calc input alone silences the frame.
    h.camera->calc.switches.log_en = 0;
    h.run(1);
    EXPECT_TRUE(captured.lines().empty());
}

TEST(If2, DumpsTakeTurnsInsideTheStateAndChangeNoResult) {
    test::log_capture captured;
    const host plain;
    const host h;
    simulated::older_camera& c = *h.camera;
    h.turn_log_on();
    c.calc.switches.pzq_en = 1;
    plain.init();
    h.init();
    plain.run(7);

    std::set<const void*> buffers;
    for (int frame = 1; frame <= 7; ++frame) {
        h.run(1);
        buffers.insert(c.out.dump.buffer);
        std::vector<int32_t> first_words;
        // The records are read right after their frame, because a later frame reuses the buffer.
        // The first three start with the frame number, which shows that they belong to this frame.
        dump_ring_unit(c.out.dump, 0).for_each_record([&](const dump_record& record) {
            first_words.push_back(load<int32_t>(record.data.data()));
        });
        EXPECT_THAT(first_words, ElementsAre(frame, frame, frame, 0, c.calc.tuning.size, 0, 5));
    }
    // Seven frames share five buffers, so the sixth and seventh return to earlier ones.
    EXPECT_EQ(buffers.size(), 5U);
    // The set is ordered by address: the lowest buffer may not start before the state, and the
    // highest may not end beyond it.
    EXPECT_GE(*buffers.begin(), c.state);
    EXPECT_LE(bytes_at(*buffers.rbegin(), c.out.dump.size), static_cast<const void*>(std::end(c.state)));

    EXPECT_EQ(plain.camera->out.dump.buffer, nullptr);
    // Compared only up to dump, which has to differ: plain has no dump buffer.
    EXPECT_EQ(std::memcmp(&c.out, &plain.camera->out, offsetof(quelmar_if2_out, dump)), 0);
}

}  // namespace
}  // namespace quelmar
