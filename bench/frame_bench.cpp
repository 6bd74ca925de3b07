// A plain frame and its stages: default tuning, a moving scene, platform 3118, logs off.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "handle/handle.h"
#include "simulated_camera.h"

namespace {

using namespace quelmar;

// An open camera and a few frames of a pan, exposed beforehand and then played in a loop.
class panning_camera {
  public:
    // Opens the library's handle (0, 0) with the first camera's init list, then prepares 16
    // cameras, one a frame, with the pan growing from 0 to 0.15 frame widths. Each camera is
    // exposed and calculated in turn, so the statistics of frame i are measured with what the
    // library asked for after frame i - 1.
    explicit panning_camera(const simulated::settings& settings = {}) {
        for (int i = 0; i < frame_count; ++i) {
            frames_.push_back(simulated::make_camera(settings));
            simulated::camera& camera = *frames_.back();
            if (i == 0) quelmar_if3_init(0, 0, &camera.init_list, nullptr, nullptr);
            // Has to come before expose(), which reads these settings. Without it each camera
            // would measure with the starting values from make_camera().
            if (i > 0) camera.out.ltms = frames_[i - 1]->out.ltms;
            simulated::expose(camera, {.pan = 0.01 * i});
            calc(camera, camera);
        }
    }
    // The handle is named by fixed numbers rather than held as a member, so only one
    // panning_camera may live at a time, and a copy would delete the handle twice.
    ~panning_camera() { quelmar_if3_delete(0, 0); }
    panning_camera(const panning_camera&) = delete;
    panning_camera& operator=(const panning_camera&) = delete;

    // Like a real host, it keeps one set of output buffers.
    void next_frame() { calc(*frames_[next_++ % frame_count], *frames_.front()); }

  private:
    static constexpr int frame_count = 16;

    // Takes inputs and outputs from separate cameras. The constructor passes the same one twice,
    // so that each keeps its own settings for the next; the loop sends all results to the first
    // camera, whose recorded inputs stay as they were.
    static void calc(const simulated::camera& in, const simulated::camera& out) {
        quelmar_if3_calc(0, 0, &in.in_list, nullptr, &out.out_list);
    }

    // Held by pointer because a camera's lists contain addresses of its own members: the vector
    // may move the pointers as it grows, but the cameras must stay where they are.
    std::vector<std::unique_ptr<simulated::camera>> frames_;
    size_t next_ = 0;
};

// The yardstick.
void copy_of_statistics(benchmark::State& state) {
    const std::vector<char> from(sizeof(quelmar_raw_stat), 1);
    std::vector<char> to(from.size());
    while (state.KeepRunning()) {
        std::memcpy(to.data(), from.data(), from.size());
        // These two calls make the copy count as used, otherwise the compiler could drop the
        // memcpy from the loop.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copy_of_statistics)->Unit(benchmark::kMicrosecond);

void frame(benchmark::State& state) {
    // The two arguments are blocks across and down, from 12 x 9 = 108 blocks to 4 x 3 = 12. The
    // frames are exposed here, outside the timed loop.
    panning_camera camera({.blk_x = int32_t(state.range(0)), .blk_y = int32_t(state.range(1))});
    while (state.KeepRunning()) camera.next_frame();
}
BENCHMARK(frame)->Args({12, 9})->Args({9, 6})->Args({6, 5})->Args({4, 3})->Unit(benchmark::kMicrosecond);

// Where the last frame has left a camera.
struct parts {
    // The members are initialised in the order of declaration and each builds on earlier ones, so
    // the handle must stay first and `in` must follow `controller` and `out`.
    if3_handle& handle = *find_handle(0, 0);
    const log_context& log = handle.log;
    if3_alg2_controller& controller = handle.controller;
    const case_info& info = controller.frame;
    alg2_data& data = controller.alg2;
    alg2_output_set& out = controller.results;
    const alg2_stage_in in = stage_in_of(controller.inputs, out);
};

// One stage, again and again on that frame.
void stage(benchmark::State& state, void (*run)(const parts&)) {
    // Must be declared before `last_frame`, whose references point into the handle that this
    // object opens and, on leaving, deletes. Every stage gets a camera of its own, so nothing
    // carries over from one benchmark to another.
    const panning_camera camera;
    const parts last_frame;
    while (state.KeepRunning()) run(last_frame);
}

// The lambda captures nothing, which lets it convert to the plain function pointer that stage()
// takes. The commas of `call` sit inside the parentheses of a function call, so the macro sees
// them as one argument.
#define STAGE(name, call) BENCHMARK_CAPTURE(stage, name, [](const parts& p) { call; })->Unit(benchmark::kMicrosecond)

STAGE(preproc,
      quelmar_if3_alg2_preproc_calc(p.log, p.controller.preproc, table_of(p.handle.in), p.controller.inputs, p.info));
STAGE(1_threshold, quelmar_calc_ltms(p.log, p.data.ltms_ct, p.in, p.out.ltms_ct, p.controller.inputs.ltms.hlc_gma));
STAGE(2_cae_curve, quelmar_calc_gen_cae_curve(p.log, p.data.cae_curve, p.in, p.out.cae_curve));
STAGE(3_gain, get_ltm_gain(p.log, p.data.ltm_gain, p.in, p.out.ltm_gain));
STAGE(4_global_curve, get_global_tone_curve(p.log, p.data.glb_curve, p.in, p.out.glb_curve, p.info));
STAGE(5_block_curves, quelmar_calc_local_tone_curve(p.log, p.data.lcl_curve, p.in, p.out.lcl_curve, p.info));
STAGE(6_spatial_filter, quelmar_calc_spatial_smooth(p.log, p.data.spf, p.data.spf_blk_grid, p.in, p.out.spf));
STAGE(7_temporal, quelmar_calc_temporal_smooth(p.log, p.data.tpf, p.data.tpf_out, p.in, p.out.tpf, p.info));
STAGE(postproc, quelmar_if3_alg2_postproc_calc(p.log, p.controller.postproc, p.out, p.in.param, p.handle.in.calc_common,
                                               table_of(p.handle.out), p.info));

}  // namespace

BENCHMARK_MAIN();
