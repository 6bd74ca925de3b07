// The entry points of multi-camera sync.
#include "quelmar/sync.h"

#include <algorithm>
#include <bit>

#include "handle/handle.h"
#include "interface/items.h"
#include "sync/sync_step.h"

namespace quelmar {
namespace {

constexpr const char* calc_name = "quelmar_if3_sync_calc";
// The number of cases in take_master_input; the two must change together, or has_master_items
// gives the wrong answer.
constexpr int master_item_count = 8;

// Outlives the calls, unlike sync_call: results and sync info from an earlier call stay here until
// new items replace them or quelmar_if3_sync_init resets the area.
constinit sync_area area{};

// Everything of one call that may hold a host pointer. Short items are padded with zeros.
struct sync_call {
    log_context log;
    int32_t cam_id;
    quelmar_sync_common common;

    quelmar_common master_common;
    quelmar_db master_db;
    quelmar_in_stat master_stat;
    quelmar_in_ae master_ae;
    quelmar_in_ae_pipe master_ae_pipe;
    quelmar_in_isp master_isp;
    quelmar_in_hlc master_hlc;
    quelmar_in_ltms master_ltms;
    uint32_t master_types;  // one bit for each of them that has come

    quelmar_in_ae_fov_info fov_info;
    // Tells a missing item from one full of zeros; slave_inputs passes null for the missing one.
    bool has_fov_info;
    quelmar_ltms_meta ltms_meta;
    quelmar_ltm_meta ltm_meta;

    // A type that comes twice sets the same bit again, so a duplicate cannot stand in for a
    // missing item. With seven of the eight types the count is 7 and neither controller pass runs.
    bool has_master_items() const { return std::popcount(master_types) == master_item_count; }
};

void take(const sync_call& call, const sync_item& entry, const char* label, auto& record) {
    take_item(call.log, calc_name, entry, record);
    LOG_ITEM(call.log, calc_name, "%s ci %d\n", label, entry.ci);
}

void take_common(sync_call& call, const sync_item_list* list) {
    for_each_item(list, [&](const sync_item& entry, uint32_t /*index*/) {
        // Runs ahead of the other passes over the list, because the camera and the master found
        // here decide which items those take.
        if (entry.type != QUELMAR_IF3_SYNC_CALC_IN_COMMON) return;
        take_item(call.log, calc_name, entry, call.common);
        call.cam_id = call.log.cam_id = std::max(entry.ci, 0);
        call.log.user_id = call.common.user_id;
        LOG_ITEM(call.log, calc_name, "QUELMAR_IF3_SYNC_CALC_IN_COMMON master %d\n", call.common.master_cam);
    });
}

// The three functions below return whether the item was of a type that they take.
#define TAKE(type, record)                \
    case type:                            \
        take(call, entry, #type, record); \
        return true

// The caller picks the master's or the slave's results in the area, so a type that does not come
// keeps its earlier value.
bool take_result(const sync_call& call, const sync_item& entry, camera_results& results) {
    switch (entry.type) {
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_LTM_PIPE, results.ltm_pipe);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_LTM, results.ltm);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_LTMS, results.ltms);
        default:
            return false;
    }
}

bool take_master_input(sync_call& call, const sync_item& entry) {
    switch (entry.type) {
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_COMMON, call.master_common);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_DB, call.master_db);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_STAT, call.master_stat);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE, call.master_ae);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE_PIPE, call.master_ae_pipe);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_ISP, call.master_isp);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_HLC, call.master_hlc);
        TAKE(QUELMAR_IF3_SYNC_CALC_IN_MASTER_LTMS, call.master_ltms);
        default:
            return false;
    }
}

bool take_meta(sync_call& call, const sync_item& entry) {
    switch (entry.type) {
        TAKE(QUELMAR_IF3_SYNC_CALC_OUT_LTMS_META, call.ltms_meta);
        TAKE(QUELMAR_IF3_SYNC_CALC_OUT_LTM_META, call.ltm_meta);
        default:
            return false;
    }
}

#undef TAKE

void take_master_items(sync_call& call, const sync_item_list* list, sync_camera& camera) {
    for_each_item(list, [&](const sync_item& entry, uint32_t index) {
        if (entry.ci != call.common.master_cam || entry.type == QUELMAR_IF3_SYNC_CALC_IN_COMMON) return;
        if (take_master_input(call, entry)) {
            // Results set no bit: has_master_items asks about the eight inputs alone.
            call.master_types |= 1U << entry.type;
        } else if (!take_result(call, entry, camera.master)) {
            warn_unknown_item(call.log, calc_name, index, entry.type);
        }
    });
}

void take_slave_items(sync_call& call, const sync_item_list* list, sync_camera& camera) {
    for_each_item(list, [&](const sync_item& entry, uint32_t index) {
        // Does not overlap with take_master_items, as quelmar_if3_sync_calc has already returned
        // when the camera is its own master.
        if (entry.ci != call.cam_id || entry.type == QUELMAR_IF3_SYNC_CALC_IN_COMMON) return;
        if (entry.type == QUELMAR_IF3_SYNC_CALC_IN_SYNC_INFO) {
            take_item(call.log, calc_name, entry, camera.info);
            LOG_ITEM(call.log, calc_name, "QUELMAR_IF3_SYNC_CALC_IN_SYNC_INFO ci %d %d\n", entry.ci,
                     camera.info.offline_sync);
        } else if (entry.type == QUELMAR_IF3_SYNC_CALC_IN_AE_FOV_INFO) {
            take(call, entry, "QUELMAR_IF3_SYNC_CALC_IN_AE_FOV_INFO", call.fov_info);
            call.has_fov_info = true;
        } else if (!take_result(call, entry, camera.slave)) {
            warn_unknown_item(call.log, calc_name, index, entry.type);
        }
    });
}

void give_results(const sync_call& call, const sync_item_list* list, const camera_results& results) {
    const log_context& log = call.log;
    for_each_item(list, [&](const sync_item& entry, uint32_t index) {
        if (entry.ci != call.cam_id) return;
        if (entry.type == QUELMAR_IF3_SYNC_CALC_OUT_LTM_PIPE) {
            give_item(log, calc_name, entry, results.ltm_pipe);
            LOG_ITEM(log, calc_name, "QUELMAR_IF3_SYNC_CALC_OUT_LTM_PIPE ci %d\n", entry.ci);
            LOG_ITEM(log, calc_name, "tevo_ltm_pipe %d %d\n", results.ltm_pipe.pipe.lxa[0],
                     results.ltm_pipe.pipe.lxa[1]);
        } else if (entry.type == QUELMAR_IF3_SYNC_CALC_OUT_LTM) {
            give_item(log, calc_name, entry, results.ltm);
            LOG_ITEM(log, calc_name, "QUELMAR_IF3_SYNC_CALC_OUT_LTM ci %d %d\n", entry.ci, results.ltm.ltm_clip_th);
        } else if (entry.type == QUELMAR_IF3_SYNC_CALC_OUT_LTMS) {
            give_item(log, calc_name, entry, results.ltms);
            LOG_ITEM(log, calc_name, "QUELMAR_IF3_SYNC_CALC_OUT_LTMS ci %d\n", entry.ci);
        } else {
            warn_unknown_item(log, calc_name, index, entry.type);
        }
    });
}

// The slave's own items, with what both passes take from this call.
if3_calc_in_table slave_inputs(sync_call& call, if3_handle& handle) {
    // Starts from the handle's own records and swaps in the master's isp and hlc. The table points
    // into `call`, which has to live until the controller returns.
    if3_calc_in_table in = table_of(handle.in);
    in.isp = &call.master_isp;
    in.hlc = &call.master_hlc;
    in.ae_fov_info = call.has_fov_info ? &call.fov_info : nullptr;
    return in;
}

void use_master_statistics(const sync_call& call, if3_calc_in_table& in) {
    in.db = &call.master_db;
    in.stat = &call.master_stat;
    in.ltms = &call.master_ltms;
}

void run_controller(const sync_call& call, if3_handle& handle, const if3_calc_in_table& in) {
    if (handle.log.debug.perframe_prop_enable != 0) quelmar_if3_update_property_info(handle.log.debug);
    if3_calc_out_table out = table_of(handle.out);
    out.ltms_meta = &call.ltms_meta;
    out.ltm_meta = &call.ltm_meta;
    quelmar_if3_alg2_controller_calc(handle.log, handle.controller, in, out);
    // The controller outlives the call, so its fov input is emptied and does not stay for a later
    // run.
    handle.controller.inputs.ae_fov = {};
}

// Pre-processes the master's frame, as a whole frame of 1000 x 1000, into the slave's input records.
void run_master_pass(sync_call& call, if3_handle& handle) {
    LOG_ITEM(call.log, calc_name, "master data copy to slave\n");
    // A reference: the 1000 x 1000 frame and the cleared sync_follower stay in the call, and
    // run_slave_pass later copies them into the handle. Of the fields changed here, that pass sets
    // sync_mode alone anew.
    quelmar_common& common = call.master_common;
    // Copied before the edits, so the handle holds the master's frame as the host gave it.
    // sync_slave reads inzc from this copy after the pass.
    handle.in.calc_common = common;
    common.sync_mode = QUELMAR_SYNC_MASTER;
    common.sync_follower = 0;
    common.tw = common.th = common.w = common.h = 1000;
    common.x = common.y = 0;

    if3_calc_in_table in = slave_inputs(call, handle);
    use_master_statistics(call, in);
    in.common = &common;
    in.ae = &call.master_ae;
    in.ae_pipe = &call.master_ae_pipe;
    run_controller(call, handle, in);
}

void run_slave_pass(sync_call& call, if3_handle& handle, sync_camera& camera) {
    const bool on_master_stats = camera.info.master_stats == 1;
    handle.in.calc_common = call.master_common;
    handle.in.calc_common.sync_mode = on_master_stats ? QUELMAR_SYNC_SLAVE_MASTER_STATS : QUELMAR_SYNC_SLAVE_OWN_STATS;

    if3_calc_in_table in = slave_inputs(call, handle);
    // With master_stats at 1 the database record and the statistics are the master's; otherwise
    // the slave keeps its own. ae and ae_pipe are the slave's in either case.
    if (on_master_stats) use_master_statistics(call, in);
    run_controller(call, handle, in);
    camera.sync_out_record = {handle.out.out_ltm_pipe, handle.out.out_ltm, handle.out.out_ltms};
}

void sync_slave(sync_call& call, if3_handle& handle, const sync_item_list* out) {
    sync_camera& camera = area.cameras[call.cam_id];
    // The tuning word and record date from the last database query in quelmar_if3_calc for this
    // camera, so a frame has to come before its sync. A failed query clears them, and then neither
    // pass runs.
    const bool online = handle.log.tuning_w1435 == 1;
    const bool can_run = call.has_master_items() && handle.log.tuning_record != nullptr;
    // Without online sync the meta records stay zero, even if a master pass follows.
    if (online && can_run) {
        for_each_item(out, [&](const sync_item& entry, uint32_t /*index*/) {
            if (entry.ci == call.cam_id) take_meta(call, entry);
        });
    }
    // The sync step is skipped as well, and the host's output items stay unwritten.
    if (handle.controller.frame.is_glb_only != 0) return;

    // When can_run holds, online with master_pass_only 0 runs both passes and gives results.
    // master_pass_only 1 runs the master pass without the slave pass, online or not, and offline
    // with 0 runs neither. The sync step in between does not depend on can_run.
    if (can_run && (online || camera.info.master_pass_only == 1)) run_master_pass(call, handle);
    // After a master pass this is the master's value, otherwise the one that the handle last held.
    if (handle.in.calc_common.inzc == 0) {
        const sync_in_record in = {call.cam_id, call.common, call.fov_info.rt_fov_align_ptr, online};
        quelmar_if3_alg2_sync_calc(call.log, area, in, handle.controller);
    }
    if (can_run && online && camera.info.master_pass_only == 0) {
        run_slave_pass(call, handle, camera);
        give_results(call, out, camera.sync_out_record);
    }
}

}  // namespace
}  // namespace quelmar

using namespace quelmar;

void quelmar_if3_sync_init(const sync_item_list* list, int32_t list_size) {
    constexpr const char* name = "quelmar_if3_sync_init";
    // sizeof does not read through `list`, so a null list does no harm here. A host that passes
    // another size is refused below, with the area unchanged.
    constexpr int32_t expected_size = sizeof *list;
    log_context log{};
    quelmar_if3_update_property_info(log.debug);
    if (list == nullptr || list_size != expected_size) {
        LOG_ALWAYS(log, name, " error, invalid parameters, ptr:%p, size:%d, group_size:%d\n",
                   static_cast<const void*>(list), list_size, expected_size);
        return;
    }

    quelmar_sync_reset(area);
    for_each_item(list, [&](const sync_item& entry, uint32_t /*index*/) {
        if (entry.type != QUELMAR_IF3_SYNC_INIT_EXT_FUNC) return;
        take_item(log, name, entry, log.callbacks);
        LOG_ITEM(log, name, "QUELMAR_IF3_SYNC_INIT_EXT_FUNC\n");
    });
    quelmar_sync_init_groups(area);
}

void quelmar_if3_sync_calc(const sync_item_list* in, const void* /*unused*/, const sync_item_list* out) {
    sync_call call{};
    read_log_property(call.log.debug);
    take_common(call, in);
    // A negative camera is camera 0, but a negative master would match a free window slot.
    if (!is_camera_index(call.cam_id) || !is_camera_index(call.common.master_cam)) return;

    sync_camera& camera = area.cameras[call.cam_id];
    // The master's items go into the slot of the camera being synced, so the cameras do not share
    // one copy of the master's results.
    take_master_items(call, in, camera);
    // A camera that is its own master has its results stored, but nothing is calculated and no
    // output is written.
    if (call.cam_id == call.common.master_cam) return;
    take_slave_items(call, in, camera);
    // Without an open handle the stored items stay in the area and no output is written.
    if (if3_handle* handle = find_handle(call.cam_id, call.common.user_id)) sync_slave(call, *handle, out);
}

// The area is static, so there is nothing to free here; the next quelmar_if3_sync_init resets it.
void quelmar_if3_sync_delete() {}
