#pragma once

#include <vector>

#include "simulated_camera.h"

namespace quelmar::test {

// The items of one sync call for a slave, as a host would build them from two simulated cameras.
struct sync_call {
    sync_call(simulated::camera& master, int32_t master_ci, simulated::camera& slave, int32_t slave_ci,
              uint64_t user_id)
        : common{master_ci, 2, user_id} {
        const auto of = [](int32_t ci, uint32_t type, auto& data) { return sync_item{ci, type, sizeof data, &data}; };
        in = {of(slave_ci, QUELMAR_IF3_SYNC_CALC_IN_COMMON, common),
              of(slave_ci, QUELMAR_IF3_SYNC_CALC_IN_SYNC_INFO, info),
              of(slave_ci, QUELMAR_IF3_SYNC_CALC_IN_AE_FOV_INFO, fov_info),
              of(slave_ci, QUELMAR_IF3_SYNC_CALC_IN_LTM, slave.out.ltm),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_LTM_PIPE, master.out.ltm_pipe),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_LTM, master.out.ltm),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_LTMS, master.out.ltms),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_COMMON, master.common),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_DB, master.db),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_STAT, master.stat),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE, master.ae),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE_PIPE, master.ae_pipe),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_ISP, master.isp),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_HLC, master.hlc),
              of(master_ci, QUELMAR_IF3_SYNC_CALC_IN_MASTER_LTMS, master.ltms)};
        out = {of(slave_ci, QUELMAR_IF3_SYNC_CALC_OUT_LTM_PIPE, slave.out.ltm_pipe),
               of(slave_ci, QUELMAR_IF3_SYNC_CALC_OUT_LTM, slave.out.ltm),
               of(slave_ci, QUELMAR_IF3_SYNC_CALC_OUT_LTMS, slave.out.ltms),
               of(slave_ci, QUELMAR_IF3_SYNC_CALC_OUT_LTMS_META, slave.ltms_meta),
               of(slave_ci, QUELMAR_IF3_SYNC_CALC_OUT_LTM_META, slave.ltm_meta)};
        align.master = {master_ci, 0, 0, 1200, 900, 0, 1200, 900, {}};
        align.slave = {slave_ci, 0, 300, 900, 675, 225, 1200, 900, {}};
        fov_info.rt_fov_align_ptr = &align;
    }
    sync_call(const sync_call&) = delete;
    sync_call& operator=(const sync_call&) = delete;

    void run() const {
        const sync_item_list in_list = {uint32_t(in.size()), in.data()};
        const sync_item_list out_list = {uint32_t(out.size()), out.data()};
        quelmar_if3_sync_calc(&in_list, nullptr, &out_list);
    }

    quelmar_sync_common common;
    quelmar_sync_info info{};
    rt_fov_align align{};  // the slave sees the middle half of the master's picture
    quelmar_in_ae_fov_info fov_info{};
    std::vector<sync_item> in, out;
};

inline void reset_sync() {
    const sync_item_list no_items = {};
    quelmar_if3_sync_init(&no_items, sizeof no_items);
}

}  // namespace quelmar::test
