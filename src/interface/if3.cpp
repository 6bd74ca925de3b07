// The entry points of the newer interface.
#include "quelmar/if3.h"

#include <cstring>

#include "dump/dump_file.h"
#include "dump/frame_dump.h"
#include "interface/if3_items.h"
#include "interface/items.h"
#include "utility/arithmetic.h"

namespace quelmar {
namespace {

constexpr const char* calc_name = "quelmar_if3_calc";
// Index of the tuning word that quelmar_if3_query_db keeps in the log context. sync_slave compares
// that word with 1 to choose online sync.
constexpr int word_online_sync = 1435;

// A host gives these only at init.
void keep_init_only_fields(if3_handle& handle) {
    // A frame's COMMON and DB items can overwrite these fields, so this has to run after the items
    // are taken.
    const quelmar_common& init = handle.init_common;
    quelmar_common& common = handle.in.calc_common;
    std::memcpy(common.gs, init.gs, 10);
    common.luma_debug_en = init.luma_debug_en;
    common.act_win_x_start = init.act_win_x_start;
    common.act_win_x_end = init.act_win_x_end;
    common.act_win_y_start = init.act_win_y_start;
    common.act_win_y_end = init.act_win_y_end;
    std::memcpy(handle.in.calc_db.paths, handle.init_db.paths, sizeof handle.init_db.paths);
}

void open_tuning(const if3_handle& handle) {
    const curvekit_init_record record = {.user_id = handle.log.user_id,
                                         .paths = {handle.init_db.paths[0], handle.init_db.paths[1]}};
    curvekit_init(handle.log.cam_id, &record, sizeof record);
}

bool quelmar_if3_query_db(log_context& log, const quelmar_db_key& key) {
    // ids is read as raw bytes from the start of the key, so the first fields of quelmar_db_key
    // must match it in order and size.
    const curvekit_key_record record = {
        .ids = load<decltype(record.ids)>(&key), .custom_feature2 = key.custom_feature2, .standard = key.standard};
    const tuning_descriptor* tuning = curvekit_db_query(log.cam_id, &record, sizeof record, curvekit_module_ltm);
    const bool found = tuning != nullptr && tuning->words != nullptr;
    // Cleared on failure, because sync_slave reads both fields later and takes a null record as a
    // sign that its controller passes cannot run.
    log.tuning_record = found ? tuning : nullptr;
    log.tuning_w1435 = found ? tuning->words[word_online_sync] : 0;
    if (!found) LOG_ALWAYS(log, __func__, "db query fail\n");
    return found;
}

// Logs a pass and nothing else; an init with an item missing still goes on.
void check_init_items(const log_context& log, type_set in) {
    constexpr check_point point = {"quelmar_if3_handle", "quelmar_if3_init_AutoDispatch_pre"};
    if (in.has_all({QUELMAR_IF3_INIT_IN_COMMON, QUELMAR_IF3_INIT_IN_DB})) LOG_PASS(log, point, "init input check\n");
}

void check_calc_items(const log_context& log, type_set in, type_set out) {
    constexpr check_point point = {"quelmar_if3_handle", "quelmar_if3_calc_AutoDispatch_pre"};
    constexpr type_set usual_inputs = {
        QUELMAR_IF3_CALC_IN_COMMON,     QUELMAR_IF3_CALC_IN_DB,        QUELMAR_IF3_CALC_IN_STAT,
        QUELMAR_IF3_CALC_IN_AE,         QUELMAR_IF3_CALC_IN_AE_PIPE,   QUELMAR_IF3_CALC_IN_ISP,
        QUELMAR_IF3_CALC_IN_HLC,        QUELMAR_IF3_CALC_IN_PARA_CUST, QUELMAR_IF3_CALC_IN_ADV_CUSTOM,
        QUELMAR_IF3_CALC_IN_ISZ,        QUELMAR_IF3_CALC_IN_LTMS,      QUELMAR_IF3_CALC_IN_TRAW_STAT,
        QUELMAR_IF3_CALC_IN_AE_FOV_INFO};
    constexpr type_set usual_outputs = {
        QUELMAR_IF3_CALC_OUT_LTM,      QUELMAR_IF3_CALC_OUT_LTMS,     QUELMAR_IF3_CALC_OUT_LTM_PIPE,
        QUELMAR_IF3_CALC_OUT_DUMP,     QUELMAR_IF3_CALC_OUT_EXIF,     QUELMAR_IF3_CALC_OUT_ADV,
        QUELMAR_IF3_CALC_OUT_LUT,      QUELMAR_IF3_CALC_OUT_LTM_GAIN, QUELMAR_IF3_CALC_OUT_LTMS_META,
        QUELMAR_IF3_CALC_OUT_LTM_META, QUELMAR_IF3_CALC_OUT_LTM_GLB};
    // A stop frame passes both checks with just its LTM_STOP item. CUSTOM_GLB and GTM are in
    // neither set, so a frame without them passes too.
    const bool has_stop = in.has_all({QUELMAR_IF3_CALC_IN_LTM_STOP});
    if (has_stop || in.has_all(usual_inputs)) LOG_PASS(log, point, "calc input check\n");
    if (has_stop || out.has_all(usual_outputs)) LOG_PASS(log, point, "calc output check\n");
}

void take_frame(if3_handle& handle, const item_list* in, const item_list* out) {
    log_context& log = handle.log;
    if (log.debug.perframe_prop_enable != 0) quelmar_if3_update_property_info(log.debug);
    // The handle keeps its records between calls. Without this reset one stop would also stop the
    // later frames that carry no LTM_STOP item.
    handle.in.ltm_stop = 0;
    take_calc_items(handle, in);
    take_meta_items(handle, out);
    log.req_num = handle.in.calc_common.rn;
    log.stt_mag_num = handle.in.calc_common.mn;
    keep_init_only_fields(handle);
    check_calc_items(log, types_in(in), types_in(out));
}

// Writes into handle.out, so it has to run after the controller has set the gain and before
// give_output_items copies the records to the host. The EXIF record gets the gain with or without
// a gain item.
void publish_gain(if3_handle& handle, bool has_gain_item) {
    const int32_t gain = handle.controller.alg2.ltm_gain.ltm_gain_lnr;
    if (has_gain_item) {
        handle.out.ltm_gain_out = {gain, q10_one};
        LOG_GENERAL(handle.log, calc_name, "ltm ne gain %d gain base %d\n", gain, q10_one);
    }
    handle.out.out_exif.ltm_gain = gain;
}

void run_frame(if3_handle& handle, const item_list* out) {
    const log_context& log = handle.log;
    for_each_item(out, [&](const item& entry, uint32_t /*index*/) { trace_item_header(log, calc_name, entry); });
    const int pzq_slot = log.debug.pzq_thdnum != 0 ? log.debug.pzq_slot : 0;
    const frame_dumps dumps = begin_frame_dumps(handle);

    quelmar_if3_alg2_controller_calc(log, handle.controller, table_of(handle.in), table_of(handle.out));
    publish_gain(handle, types_in(out).has_all({QUELMAR_IF3_CALC_OUT_LTM_GAIN}));
    LOG_GENERAL(log, calc_name, "type_tag %d\n", handle.controller.frame.case_tag);

    finish_frame_dumps(handle, dumps);
    give_output_items(handle, out, pzq_slot);
}

// Without a handle there is no log context to use, so an empty one with the two ids is built for
// this line.
void report_missing_handle(const char* name, int32_t cam_id, uint64_t user_id) {
    log_context log{};
    log.cam_id = cam_id;
    log.user_id = user_id;
    LOG_ALWAYS(log, name, "error, not found data\n");
}

}  // namespace
}  // namespace quelmar

using namespace quelmar;

void quelmar_if3_init(int32_t cam_id, uint64_t user_id, const item_list* in, const void* /*unused*/,
                      const item_list* /*out*/) {
    // Asked before quelmar_memory_create, since afterwards a handle exists in both cases.
    const bool was_open = find_handle(cam_id, user_id) != nullptr;
    if3_handle* handle = quelmar_memory_create(cam_id, user_id);
    if (handle == nullptr) return;
    log_context& log = handle->log;
    const quelmar_common& common = handle->init_common;

    // COMMON is needed first: its ils field decides whether an init of an open handle goes on.
    // With ils other than 0 such an init replaces init_common and returns; the next frame then
    // picks up the init-only fields from it.
    take_init_common(*handle, in);
    if (was_open && common.ils != 0) return;
    take_init_items(*handle, in);
    keep_init_only_fields(*handle);

    // Taken from COMMON, so this cannot move above take_init_common.
    log.callbacks = {.print = common.p, .print_logi = common.pi, .get_prop = common.g, .set_prop = common.s};
    install_host_callbacks(log.callbacks);
    read_init_properties(log.debug);

    // A repeated init after a completed frame leaves the tuning and the controller as they are and
    // renews the rest. Before that point it sets them up again.
    const bool is_fresh = !has_completed_frame(handle->controller);
    if (is_fresh) open_tuning(*handle);
    log.crossbuild_version = QUELMAR_REVISION;
    log.chip_id = common.chip_id;
    check_init_items(log, types_in(in));
    if (is_fresh) quelmar_if3_alg2_controller_init(log, handle->controller, common, handle->init_db);
}

void quelmar_if3_calc(int32_t cam_id, uint64_t user_id, const item_list* in, const void* /*unused*/,
                      const item_list* out) {
    if3_handle* handle = find_handle(cam_id, user_id);
    if (handle == nullptr) return report_missing_handle(__func__, 0, 0);
    log_context& log = handle->log;

    take_frame(*handle, in, out);
    // A stop frame ends before the database query and the controller, so its output items are not
    // written and the tuning of the last query stays.
    if (handle->in.ltm_stop == 1) {
        forget_requests(handle->controller);
        if (log.debug.buf_enable != 0) quelmar_if3_dump_dbg_buff(*handle);
        return;
    }

    const quelmar_common& common = handle->in.calc_common;
    // A chip_id of 0 in a frame keeps the one known so far, at first the one from init.
    if (common.chip_id >= 1) log.chip_id = common.chip_id;
    LOG_GENERAL(log, __func__, "chip_id %d hdr_en %d crossbuild_version %d\n", log.chip_id, common.hdr_en,
                log.crossbuild_version);
    // Returning here leaves the host's output items unwritten and the controller not run for this
    // frame.
    if (!quelmar_if3_query_db(log, handle->in.calc_db.key)) {
        LOG_ALWAYS(log, __func__, "db query fail\n");
        return;
    }
    run_frame(*handle, out);
}

void quelmar_if3_delete(int32_t cam_id, uint64_t user_id) {
    const if3_handle* handle = find_handle(cam_id, user_id);
    if (handle == nullptr) return report_missing_handle(__func__, cam_id, user_id);
    LOG_WARNING(handle->log, __func__, "+\n");
    const curvekit_key_record record;
    curvekit_db_delete(cam_id, &record, sizeof record);
    quelmar_memory_release(cam_id, user_id);
}

// Gives out the library's own handle, not a copy, and null if there is none. quelmar_if3_delete
// releases it.
void* quelmar_memory_select(int32_t cam_id, uint64_t user_id) {
    return find_handle(cam_id, user_id);
}
