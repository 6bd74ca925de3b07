// The LTM part: one frame of the newer interface, from a blob.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "handle/handle.h"
#include "interface/firmware_blob.h"
#include "records/block_curves.h"
#include "records/item_tables.h"

namespace quelmar {
namespace {

constexpr const char* name = "quelmar_if3_sw_ltms_fw_ltm_part";

// Zero-filled, or null.
template <typename T>
struct heap_record : std::unique_ptr<T, decltype(&std::free)> {
    heap_record() : heap_record::unique_ptr(static_cast<T*>(std::calloc(1, sizeof(T))), std::free) {}

    const void* address() const { return this->get(); }
};

// What is too big for the stack.
struct large_buffers {
    heap_record<quelmar_in_adv_custom> adv_custom;
    heap_record<quelmar_out_adv> adv;
    heap_record<quelmar_out_ltm> ltm;
    heap_record<quelmar_raw_stat> raw_stat;
};

// The frame's input items, and what they point to.
struct frame_inputs {
    sw_ltm_fixed_blob items;
    quelmar_in_para_cust para_cust;
    quelmar_in_traw_stat traw_stat;
    quelmar_in_ae_fov_info ae_fov_info;
    quelmar_exp_table exp_table;
    quelmar_calc_table calc_table;
    quelmar_tsf_info tsf_info;
};

struct frame_outputs {
    quelmar_out_ltms ltms;
    quelmar_out_ltm_pipe ltm_pipe;
    dump_buff dump;
    quelmar_out_gtm gtm;
    quelmar_out_exif exif;
    quelmar_out_lut lut;
    quelmar_out_ltm_gain ltm_gain;
    quelmar_ltms_meta ltms_meta;
    quelmar_ltm_meta ltm_meta;
    quelmar_out_ltm_glb ltm_glb;

    // A frame that is skipped copies no item out.
    bool filled() const { return ltm_gain.gain_base != 0; }
};

struct camera_key {
    int32_t cam_id;
    uint64_t user_id;
};

template <typename T>
item item_of(uint32_t type, T& data) {
    return {type, sizeof data, &data};
}

template <size_t N>
item_list list_of(const std::array<item, N>& items) {
    return {N, items.data()};
}

void open_camera(const log_context& log, camera_key key, const sw_ltm_in& in, sw_ltm_fixed_blob& items) {
    quelmar_common& common = items.common;
    common.p = common.pi = quelmar_callback_table.print;
    common.g = quelmar_callback_table.get_prop;
    common.s = quelmar_callback_table.set_prop;
    common.ils = 0;
    common.chip_id = in.platform;
    items.db.paths[0] = in.db_arg0;
    items.db.paths[1] = in.db_arg1;

    const std::array init_items = {item_of(QUELMAR_IF3_INIT_IN_COMMON, common),
                                   item_of(QUELMAR_IF3_INIT_IN_DB, items.db)};
    const item_list init_list = list_of(init_items);
    LOG_GENERAL(log, name, "call quelmar_if3_init\n");
    quelmar_if3_init(key.cam_id, key.user_id, &init_list, nullptr, nullptr);
    if (if3_handle* handle = find_handle(key.cam_id, key.user_id)) handle->controller.is_only_frame = true;
}

// There is no earlier result to reuse or to smooth from, and no other camera to follow.
void ask_for_fresh_curves(frame_inputs& frame) {
    quelmar_common& common = frame.items.common;
    common.igls = common.reuse_last_result = common.inzc = 0;
    common.sync_mode = common.sync_follower = 0;
    frame.items.ae.se = frame.items.ae.ach = 0;
    frame.traw_stat.tle = 1;
}

void unpack_statistics(const sw_ltm_in& in, const quelmar_common& common, quelmar_raw_stat& raw) {
    raw.blk_y_num = std::clamp(common.by, 0, max_blk_y);
    raw.blk_x_num = std::clamp(common.bx, 0, max_blk_x);
    const size_t stride =
        is_generic_chip(in.platform) ? sizeof(quelmar_if2_block_stat) : size_t{QUELMAR_SW_LTM_SHORT_BLOCK_BYTES};
    for (const block b : blocks_of({raw.blk_y_num, raw.blk_x_num})) {
        quelmar_if2_block_stat packed{};
        copy_at_most(packed, bytes_at(in.blk_stat, b.index * stride), stride);
        const int slot = b.row * max_blk_x + b.col;
        raw.blk_val_a[slot] = packed.val_a;
        raw.blk_val_b[slot] = packed.val_b;
        std::ranges::copy(packed.hist_a, raw.blk_hist_a[slot]);
        std::ranges::copy(packed.hist_b, raw.blk_hist_b[slot]);
    }
    std::memcpy(raw.glb_hist, in.glb_stat, sizeof raw.glb_hist);
    raw.clip_val = load<int32_t>(in.glb_stat, offsetof(quelmar_if2_ltmsgo, clip));
}

// One exposure serves for the statistics and the applied frame, in whichever row the AE item looks.
void set_exposure(const sw_ltm_in& in, frame_inputs& frame) {
    quelmar_in_ae& ae = frame.items.ae;
    const auto selected = quelmar_if3_sw_ltms_fw_select_exposure(ae, in.exp_tbl, in.calc_tbl, in.hdr_ratio);
    frame.exp_table.count = frame.calc_table.count = 2;
    frame.exp_table.hdr_ratio = frame.calc_table.hdr_ratio = ae.ahr = int32_t(in.hdr_ratio);
    std::ranges::fill(frame.exp_table.rows, selected.exp_apply);
    std::ranges::fill(frame.calc_table.rows, selected.calc_apply);

    ae.acss = ae.aess = 0;
    ae.app_exp_table = ae.stt_exp_table = &frame.exp_table;
    ae.app_calc_table = ae.stt_calc_table = &frame.calc_table;
    ae.dump_block = nullptr;
}

void link_items(const sw_ltm_in& in, const quelmar_raw_stat& raw_stat, frame_inputs& frame) {
    frame.items.stat.raw_data = &raw_stat;
    frame.items.ltms = {sw_ltms_last_clip_base, sw_ltms_last_clip_shift, sw_ltms_last_bin_interval};
    frame.items.ae_pipe.pipe_info = in.pipe_ptr;
    frame.tsf_info.table = in.tsf_tbl;
    frame.tsf_info.grid_x = frame.tsf_info.grid_y = 17;
    frame.items.isp.tsf_info = &frame.tsf_info;
}

void calc_frame(const log_context& log, camera_key key, frame_inputs& in, frame_outputs& out,
                const large_buffers& buffers) {
    const std::array in_items = {
        item_of(QUELMAR_IF3_CALC_IN_COMMON, in.items.common),
        item_of(QUELMAR_IF3_CALC_IN_DB, in.items.db),
        item_of(QUELMAR_IF3_CALC_IN_STAT, in.items.stat),
        item_of(QUELMAR_IF3_CALC_IN_AE, in.items.ae),
        item_of(QUELMAR_IF3_CALC_IN_AE_PIPE, in.items.ae_pipe),
        item_of(QUELMAR_IF3_CALC_IN_ISP, in.items.isp),
        item_of(QUELMAR_IF3_CALC_IN_HLC, in.items.hlc),
        item_of(QUELMAR_IF3_CALC_IN_PARA_CUST, in.para_cust),
        item_of(QUELMAR_IF3_CALC_IN_ADV_CUSTOM, *buffers.adv_custom),
        item_of(QUELMAR_IF3_CALC_IN_ISZ, in.items.isz),
        item_of(QUELMAR_IF3_CALC_IN_LTMS, in.items.ltms),
        item_of(QUELMAR_IF3_CALC_IN_TRAW_STAT, in.traw_stat),
        item_of(QUELMAR_IF3_CALC_IN_AE_FOV_INFO, in.ae_fov_info),
    };
    const std::array out_items = {
        item_of(QUELMAR_IF3_CALC_OUT_LTM, *buffers.ltm),      item_of(QUELMAR_IF3_CALC_OUT_LTMS, out.ltms),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_PIPE, out.ltm_pipe), item_of(QUELMAR_IF3_CALC_OUT_DUMP, out.dump),
        item_of(QUELMAR_IF3_CALC_OUT_GTM, out.gtm),           item_of(QUELMAR_IF3_CALC_OUT_EXIF, out.exif),
        item_of(QUELMAR_IF3_CALC_OUT_ADV, *buffers.adv),      item_of(QUELMAR_IF3_CALC_OUT_LUT, out.lut),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_GAIN, out.ltm_gain), item_of(QUELMAR_IF3_CALC_OUT_LTMS_META, out.ltms_meta),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_META, out.ltm_meta), item_of(QUELMAR_IF3_CALC_OUT_LTM_GLB, out.ltm_glb),
    };
    const item_list in_list = list_of(in_items);
    const item_list out_list = list_of(out_items);
    const quelmar_common& common = in.items.common;
    LOG_GENERAL(log, name, "swltm in is_get_last_setting %d %d %d\n", common.igls, common.inzc, common.ihqc);
    LOG_GENERAL(log, name, "call quelmar_if3_calc\n");
    quelmar_if3_calc(key.cam_id, key.user_id, &in_list, nullptr, &out_list);
}

void run_ltm_part(const log_context& log, camera_key key, const sw_ltm_in& in, const sw_ltm_out& out,
                  const large_buffers& buffers) {
    if (needed_pointer_null(log, name,
                            {in.blob, in.exp_tbl, in.calc_tbl, in.glb_stat, in.blk_stat, out.ltm, out.ltm_pipe}))
        return;

    frame_inputs inputs{};
    inputs.items = blob_reader{log, name, in.blob, in.platform}.read_all();
    open_camera(log, key, in, inputs.items);

    ask_for_fresh_curves(inputs);
    unpack_statistics(in, inputs.items.common, *buffers.raw_stat);
    set_exposure(in, inputs);
    link_items(in, *buffers.raw_stat, inputs);

    frame_outputs outputs{};
    if (!is_generic_chip(in.platform)) outputs.ltm_meta = load<quelmar_ltm_meta>(out.ltm);
    calc_frame(log, key, inputs, outputs, buffers);
    LOG_GENERAL(log, name, "call quelmar_if3_delete\n");
    quelmar_if3_delete(key.cam_id, key.user_id);

    if (!outputs.filled()) return;
    if (is_generic_chip(in.platform)) store(out.ltm, *buffers.ltm);
    store(out.ltm_pipe, outputs.ltm_pipe);
}

}  // namespace
}  // namespace quelmar

void quelmar_if3_sw_ltms_fw_ltm_part(int32_t cam_id, uint64_t user_id, const sw_ltm_in* in, uint32_t in_length,
                                     const sw_ltm_out* out, uint32_t out_length) {
    using namespace quelmar;
    const large_buffers buffers;
    const log_context log = temporary_log();
    LOG_GENERAL(log, __func__, "+\n");
    if (!buffers.adv_custom || !buffers.adv || !buffers.ltm || !buffers.raw_stat) {
        LOG_GENERAL(log, __func__, "malloc fail %p %p %p %p\n", buffers.adv_custom.address(), buffers.adv.address(),
                    buffers.ltm.address(), buffers.raw_stat.address());
        return;
    }
    if (in_or_out_null(log, __func__, in, out)) return;
    run_ltm_part(log, {cam_id, user_id}, read_call_record(in, in_length), read_call_record(out, out_length), buffers);
    LOG_GENERAL(log, __func__, "-\n");
}
