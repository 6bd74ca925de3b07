// A simulated camera, pre-processing and one of the two drivers in a closed loop.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "algorithm/alg2/alg2_data.h"
#include "algorithm/alg2/driver.h"
#include "algorithm/alg2_full/driver.h"
#include "support/preprocessed.h"

namespace quelmar::test {

struct alg2_driver {
    alg2_data data{};

    ~alg2_driver() { free_distance_maps(data.spf); }
    void init(const alg2_input_set& in, alg2_output_set& out) { quelmar_alg2_init(data, in, out); }
    held_curves held() { return data.held(); }
    static constexpr auto calc = quelmar_alg2_calc;
    static constexpr auto calc_init_setting = quelmar_alg2_calc_init_setting;
};

struct full_driver {
    alg2_full_data data{};

    void init(const alg2_input_set& /*in*/, alg2_output_set& out) { quelmar_alg2_full_init({}, &data, out); }
    held_curves held() { return data.curves.held(); }
    static constexpr auto calc = quelmar_alg2_full_set_out_ltm_pipe;
    static constexpr auto calc_init_setting = quelmar_alg2_full_calc_init_setting;
};

template <typename Driver>
struct driver_rig : preprocessed, Driver {
    alg2_output_set out{};

    explicit driver_rig(const simulated::settings& settings) : preprocessed(settings) { Driver::init(inputs, out); }

    void run(const simulated::scene& scene = {}, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            next_frame(scene);
            Driver::calc(log, this->data, inputs, out, frame);
            camera->out.ltms.hw_ct = out.ltms.hw_ct;
            camera->out.ltms.bin_interval = out.ltms.bin_interval;
        }
    }

    void run_init_setting() {
        next_frame();
        Driver::calc_init_setting(log, this->data, inputs, out, frame);
    }

    // The output curve of a block.
    const blk_curve& curve(int row, int col) const { return out.ltm.ltms_grid.at(row, col); }

    // Every output curve rises from 0 to about white.
    testing::AssertionResult curves_rise() const {
        for (const block b : blocks_of(out.ltm.grid())) {
            const auto nodes = nodes_of(curve(b.row, b.col));
            if (nodes.front() != 0 || nodes.back() < 4000 || nodes.back() > 4095 || !std::ranges::is_sorted(nodes))
                return testing::AssertionFailure() << "block " << b.index << ": " << joined(nodes, " %d").c_str();
        }
        return testing::AssertionResult(out.ltm.grid().count() > 0);
    }

    // The largest gap between a node of the output curves and the same node of `other`.
    template <typename Grid>
    int32_t distance_to(const Grid& other) const {
        int32_t largest = 0;
        for (const block b : blocks_of(out.ltm.grid())) {
            for (int node = 0; node < curve_nodes; ++node)
                largest = std::max(largest, std::abs(curve(b.row, b.col)[node] - other.at(b.row, b.col)[node]));
        }
        return largest;
    }
};

template <typename Driver>
std::unique_ptr<driver_rig<Driver>> make_rig(const simulated::settings& settings = {}) {
    return std::make_unique<driver_rig<Driver>>(settings);
}

}  // namespace quelmar::test
