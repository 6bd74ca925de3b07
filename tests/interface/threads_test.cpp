/*
 * Opens, runs and closes eight cameras at the same time and compares each result, byte for byte,
 * with that of the same camera running alone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/environment.h"
#include "support/host.h"

namespace quelmar {
namespace {

int drop_line(const char* /*format*/, ...) {
    return 0;
}

quelmar_out_ltm open_run_close(int32_t cam_id) {
    test::host host({}, cam_id);
    host.camera->common.p = drop_line;
    host.camera->common.g = default_get_prop;
    host.init();
    // Each camera gets a different scene, so a result taken from another camera's handle would
    // show.
    host.run({.stops = 8.0 + cam_id}, 3);
    return host.out().ltm;
}

TEST(Threads, EightCamerasGiveWhatEachGivesAlone) {
    const test::log_capture restores_callbacks;
    install_host_callbacks({drop_line, nullptr, nullptr, nullptr});
    test::property_guard properties;
    properties.enable_log(3);

    std::vector<quelmar_out_ltm> results(8);
    {
        // A jthread joins when it is destroyed, so all results are complete once this scope ends.
        // Each thread writes only its own element.
        std::vector<std::jthread> threads;
        for (int32_t cam_id = 0; cam_id < 8; ++cam_id) {
            threads.emplace_back([&results, cam_id] {
                for (int round = 0; round < 3; ++round) results[cam_id] = open_run_close(cam_id);
            });
        }
    }
    for (int32_t cam_id = 0; cam_id < 8; ++cam_id)
        EXPECT_TRUE(test::same_bytes(results[cam_id], open_run_close(cam_id)));
}

}  // namespace
}  // namespace quelmar
