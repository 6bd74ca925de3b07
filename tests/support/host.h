#pragma once

#include <algorithm>
#include <memory>
#include <span>

#include "handle/handle.h"
#include "simulated_camera.h"

namespace quelmar::test {

// A simulated camera that is open in the library for as long as it lives.
struct host {
    explicit host(const simulated::settings& settings = {}, int32_t id = 0, uint64_t key = 7)
        : cam_id(id), user_id(key), camera(simulated::make_camera(settings)) {
        init();
    }
    ~host() {
        if (find_handle(cam_id, user_id) != nullptr) quelmar_if3_delete(cam_id, user_id);
    }
    host(const host&) = delete;
    host& operator=(const host&) = delete;

    void init() { quelmar_if3_init(cam_id, user_id, &camera->init_list, nullptr, nullptr); }
    // One frame on the items as they are.
    void calc() { quelmar_if3_calc(cam_id, user_id, &camera->in_list, nullptr, &camera->out_list); }
    void run(const simulated::scene& scene = {}, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            simulated::expose(*camera, scene);
            calc();
        }
    }
    void stop() {
        uint32_t one = 1;
        const item entry = {QUELMAR_IF3_CALC_IN_LTM_STOP, sizeof one, &one};
        const item_list list = {1, &entry};
        quelmar_if3_calc(cam_id, user_id, &list, nullptr, &camera->out_list);
    }

    if3_handle& handle() const { return *find_handle(cam_id, user_id); }
    const simulated::camera::outputs& out() const { return camera->out; }
    std::span<const int32_t> curve(int row, int col) const {
        return out().ltm.ltm_curve_grid_a.curves[row * out().ltm.ltm_blk_x_num + col];
    }

    int32_t cam_id;
    uint64_t user_id;
    std::unique_ptr<simulated::camera> camera;
};

template <typename T>
bool same_bytes(const T& a, const T& b) {
    return std::ranges::equal(std::as_bytes(std::span(&a, 1)), std::as_bytes(std::span(&b, 1)));
}

}  // namespace quelmar::test
