// Runs a fixed series of frames through the shared library and writes every output byte to the file named on the
// command line. The files of different compilers and machines must be equal.
#include <cstdio>
#include <random>

#include "curvekit_control.h"
#include "simulated_camera.h"
#include "support/sync_call.h"

namespace {

// The generator's sequence is the same everywhere; that of the standard distributions is not.
std::mt19937 generator;

int32_t between(int32_t lo, int32_t hi) {
    return lo + int32_t(generator() % uint32_t(hi - lo + 1));
}

int drop_line(const char* /*format*/, ...) {
    return 0;
}

// Turns switches and modes of the default tuning, and in a hostile run puts anything into some words.
standin::tuning_words varied_tuning(int run, bool hostile) {
    standin::tuning_words words = standin::default_tuning();
    words[1435] = 1;
    if (run == 0) return words;
    for (const int word :
         {921,  1124, 1137, 1147, 1153, 1193, 1322, 1324, 1325, 1329, 1330, 1331, 1334, 1347, 1351, 1352,
          1353, 1355, 1356, 1357, 1363, 1364, 1373, 1374, 1375, 1377, 1378, 1390, 1391, 1442, 1541, 1542}) {
        if (between(0, 4) == 0) words[word] = between(0, 2);
    }
    words[996] = between(0, 600);
    words[1004] = between(1, 7);
    for (int word = 1524; word <= 1540; ++word) words[word] = between(0, 1000);
    for (int i = 0; hostile && i < 60; ++i) words[between(877, 1542)] = int32_t(generator()) >> between(0, 31);
    return words;
}

void take_picture(simulated::camera& camera, const simulated::scene& scene, bool hostile) {
    simulated::expose(camera, scene);
    camera.stt_exp = camera.app_exp;
    for (quelmar_exp_row& row : camera.app_exp.rows) row.ev = 8000 + between(0, 300);
    for (quelmar_exp_row& row : camera.app_exp.rows) row.exposure_ns = between(1'800'000, 2'200'000);
    if (!hostile) return;
    for (int i = 0; i < 20; ++i) camera.raw_stat.blk_hist_a[between(0, 107)][between(0, 32)] = int32_t(generator());
    camera.pipe_info.tone[between(0, 2)] = int32_t(generator()) >> between(0, 31);
}

std::unique_ptr<simulated::camera> open_camera(int32_t cam_id, const simulated::settings& settings) {
    auto camera = simulated::make_camera(settings);
    camera->common.p = drop_line;
    quelmar_if3_init(cam_id, 0, &camera->init_list, nullptr, nullptr);
    return camera;
}

// A master and a sync slave.
void record_run(int run, std::FILE* file) {
    const bool hostile = run % 4 == 3;
    standin::set_tuning(varied_tuning(run, hostile));
    simulated::settings settings;
    if (run % 2 == 1) settings = {.blk_x = between(1, 12), .blk_y = between(1, 9), .hdr_ratio = between(1000, 32000)};
    const auto master = open_camera(0, settings);
    const auto slave = open_camera(1, settings);
    slave->common.sync_follower = 1;
    quelmar::test::reset_sync();
    quelmar::test::sync_call sync(*master, 0, *slave, 1, 0);
    sync.info.master_stats = between(0, 1);

    simulated::scene scene = {.stops = double(between(6, 18))};
    for (int frame = 0; frame < (run == 0 ? 30 : 4); ++frame) {
        scene.pan += 0.03;
        take_picture(*master, scene, hostile);
        take_picture(*slave, {.stops = scene.stops, .peak = 0.7, .pan = scene.pan, .zoom = 2}, hostile);
        quelmar_if3_calc(0, 0, &master->in_list, nullptr, &master->out_list);
        quelmar_if3_calc(1, 0, &slave->in_list, nullptr, &slave->out_list);
        sync.run();
        for (const auto* camera : {&master, &slave}) std::fwrite(&(*camera)->out, sizeof master->out, 1, file);
    }
    quelmar_if3_delete(0, 0);
    quelmar_if3_delete(1, 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* file = argc == 2 ? std::fopen(argv[1], "wb") : nullptr;
    if (file == nullptr) return 1;
    for (int run = 0; run < 80; ++run) record_run(run, file);
    const bool failed = std::ferror(file) != 0;
    return std::fclose(file) != 0 || failed ? 1 : 0;
}
