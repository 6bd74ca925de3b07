/*
 * Hands a master camera's results to a slave camera, so that the slave carries on from the
 * master's curves. The master's items are read from the slave's own entry in the sync area and
 * converted to the slave's HDR ratio in group.result. From there they go two ways: into the slave
 * controller's state, where its later frames find them, and into sync_out_record for the host. The
 * area and the controller are changed in place without a lock, so calls that share either must not
 * overlap.
 */
#include "sync/sync_step.h"

#include <algorithm>
#include <cstring>

#include "utility/gamma.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

// Helpers log under this name too, where __func__ would give the helper's own.
constexpr const char* remap_name = "quelmar_alg2_sync_alg_remap_calc";

// Takes the caller's name, so that the lines show which step logged them. Of the curves, only
// block 0's is printed.
void trace_results(const log_context& log, const char* name, const char* side, int32_t cam_id,
                   const camera_results& results) {
    const quelmar_out_ltms& s = results.ltms;
    const quelmar_out_ltm& l = results.ltm;
    const quelmar_ltm_pipe& p = results.ltm_pipe.pipe;
    LOG_ITEM(log, name,
             "[ltm_sync_main][%s][%d]req:%d,gct:%d,glbhist:%d/%d/%d/%d/%d,blkhist:%d/%d/%d/%d/%d,clp:%d/%d/%d/%d\n",
             side, cam_id, log.req_num, s.hw_ct, s.bin_interval, s.win_x0, s.win_y0, s.win_x1, s.win_y1, s.blkhist_lb,
             s.blkhist_mb, s.blkhist_ub, s.blkhist_int1, s.blkhist_int2, s.clp_startbin, s.clp_hlthd, s.clp_lb,
             s.clp_hb);
    LOG_ITEM(log, name, "[ltm_sync_main][%s][%d]clip_th:%d/%d,blk_num:%d/%d,map_type:%d/%d,wgt:%d/%d,node:%s\n", side,
             cam_id, l.ltm_clip_th, l.ltm_clip_th_2, l.ltm_blk_y_num, l.ltm_blk_x_num, l.ltm_nontran_map_type,
             l.ltm_tran_map_type, l.ltm_tran_wgt_type, l.ltm_tran_wgt,
             joined(l.ltm_curve_grid_a.curves[0], "%d", "/").c_str());
    LOG_ITEM(log, name, "[ltm_sync_main][%s][%d]gct:%d,curve_mode:%d,hdr_ra:%d,max_x:%d,tone:%s,thd:%s\n", side, cam_id,
             p.gct, p.gen_curve_mode, p.hdr_ra, p.mx, joined(p.at_tone, "%d", "/").c_str(),
             joined(p.at_thd, "%d", "/").c_str());
}

void quelmar_alg2_sync_preproc_master_in_calc(const log_context& log, const sync_camera& camera,
                                              const sync_in_record& in) {
    LOG_ITEM(log, __func__, "[ltm_sync_main][In] cam_num:%d, master_cam:%d, user_id:%d\n", in.common.cam_num,
             in.common.master_cam, int32_t(in.common.user_id));
    trace_results(log, __func__, "In", in.common.master_cam, camera.master);
    trace_results(log, __func__, "out", in.common.master_cam, camera.master);
}

// The camera's slot, or the first free one, which becomes its own. Null when the table is full.
fov_win_slot* claim_slot(sync_group_state& group, int32_t cam_id) {
    for (fov_win_slot& slot : group.fov_windows) {
        // One pass finds either kind as long as slots fill from the front and are freed all
        // together. A free slot ahead of the camera's own would be taken instead, and the camera
        // would then hold two.
        if (slot.cam_id != cam_id && slot.cam_id != no_camera) continue;
        slot.cam_id = cam_id;
        return &slot;
    }
    return nullptr;
}

// Files the host's window pair under the slave id in the alignment data, not under the id of the
// call. A failure is only logged: the stored windows stay as they were and the sync step goes on.
void ltm_sync_set_fov_win(const log_context& log, sync_group_state& group, const void* rt_fov_align_ptr) {
    if (rt_fov_align_ptr == nullptr) {
        LOG_ALWAYS(log, __func__, "rt_fov_align NULL \n");
        return;
    }
    const auto align = load<rt_fov_align>(rt_fov_align_ptr);
    if (is_camera_index(align.slave.cam_id) && is_camera_index(align.master.cam_id)) {
        if (fov_win_slot* slot = claim_slot(group, align.slave.cam_id)) {
            slot->windows = {.master = align.master, .slave = align.slave};
            trace_windows(log, __func__, "", slot->windows);
            return;
        }
        LOG_ALWAYS(log, __func__, "slave_data NULL \n");
    }
    LOG_ALWAYS(log, __func__, "rt_fov_align fail \n");
}

// Linear levels count in the camera's own HDR ratio.
struct hdr_ratios {
    int32_t own;
    int32_t master;

    // The product is formed in 64 bits, since a level times a ratio can pass the 32-bit range.
    // Level 4095 with own 2000 and master 1000 gives 8190.
    int32_t to_own(int32_t level) const { return int32_t(div_or_zero(int64_t{own} * level, master)); }
};

void convert_ltm(const quelmar_out_ltm& master, hdr_ratios hdr, quelmar_out_ltm& ltm) {
    // The head of the item: the curves and the settings up to the per-block values.
    std::memcpy(&ltm, &master, offsetof(quelmar_out_ltm, ltm_blk_vals));
    // These lines must follow the memcpy, which would put the master's values back over any of
    // these fields that lie in the head. Both curve grids end up with the master's grid a.
    ltm.ltm_curve_grid_b = master.ltm_curve_grid_a;
    ltm.ltm_clip_th = ltm.ltm_clip_th_copy = ltm.ltm_clip_th_2 = hdr.to_own(master.ltm_clip_th);
}

// `pipe` starts as the slave's own.
void convert_pipe(const quelmar_ltm_pipe& master, hdr_ratios hdr, quelmar_ltm_pipe& pipe) {
    std::ranges::copy(master.lxa, pipe.lxa);
    std::ranges::copy(master.at_thd, pipe.at_thd);
    pipe.gen_curve_mode = master.gen_curve_mode;
    pipe.cae_6p_en = master.cae_6p_en;
    // Set before convert_tone is first called, because the lambda divides by it.
    pipe.mx = hdr.to_own(master.mx);

    // Decodes a tone to a linear level in the slave's ratio, then encodes it against the slave's
    // mx. With master.mx 4000, own 1500 and master 1000, pipe.mx is 6000: a decoded 0.5 becomes
    // level 3000, which is 0.5 of 6000 again. Tones therefore move only by rounding.
    const auto convert_tone = [&](int32_t tone) {
        const int32_t linear = to_int(gamma_decode(tone / double{level_max}) * master.mx * hdr.own / hdr.master);
        return gamma_level(double(linear) / pipe.mx);
    };
    std::ranges::transform(master.at_tone, pipe.at_tone, convert_tone);
    std::ranges::transform(master.ant_tone, pipe.ant_tone, convert_tone);
    pipe.am = convert_tone(master.am);
}

// Works on a copy of the master's item, so whatever is not set here, hw_ct for one, stays the
// master's. The bin interval and clip bounds come from the slave's own state, and the window opens
// to the full frame in permille.
quelmar_out_ltms convert_ltms(quelmar_out_ltms ltms, const if3_alg2_controller& slave) {
    const int32_t hdr_ratio = slave.inputs.ae.app_hdr_ratio;
    ltms.bin_interval = slave.alg2.ltms_ct.bin_interval;
    ltms.clp_lb = times_permille(level_max, hdr_ratio);
    ltms.clp_hb = times_permille(65535, hdr_ratio);
    ltms.win_x0 = ltms.win_y0 = 0;
    ltms.win_x1 = ltms.win_y1 = 1000;
    return ltms;
}

void seed_curves(const quelmar_out_ltm& ltm, if3_alg2_controller& slave) {
    const grid_size size = {std::clamp(ltm.ltm_blk_y_num, 0, max_blk_y), std::clamp(ltm.ltm_blk_x_num, 0, max_blk_x)};
    // An empty grid leaves the curves and block counts alone, while seed_slave still sets the
    // other values.
    if (size.count() == 0) return;
    alg2_data& data = slave.alg2;
    alg2_out_ltm& out = slave.results.ltm;
    out.blk_y_num = size.rows;
    out.blk_x_num = size.cols;
    // The source is packed by the columns in use, but the targets have fixed strides. With 10
    // columns, row 1, column 0 is curve 10 in the source, block 16 in ltms_grid and block 12 in
    // blk_grid.
    for (const block b : blocks_of(size)) {
        for (blk_curve* curve :
             {&data.tpf.tpf_ltms_grid.at(b.row, b.col), &data.tpf_out.tpf_cur_curves.at(b.row, b.col),
              &data.tpf_out.tpf_ref_curves.at(b.row, b.col), &out.ltms_grid.at(b.row, b.col),
              &out.blk_grid.at(b.row, b.col)}) {
            std::ranges::copy(ltm.ltm_curve_grid_a.curves[b.index], curve->begin());
        }
    }
}

void seed_slave(const camera_results& master, const camera_results& converted, if3_alg2_controller& slave) {
    alg2_output_set& out = slave.results;
    seed_curves(converted.ltm, slave);
    // Takes the HDR ratio out of the level: 8190 at hdr_ra 2000 becomes 4095. Level and ratio must
    // both be the master's, since the converted level already counts in the slave's ratio.
    out.ltm.clip_th = int32_t(div_or_zero(int64_t{master.ltm.ltm_clip_th} * 1000, master.ltm_pipe.pipe.hdr_ra));
    slave.alg2.tpf_out.tpf_cur_clip_th = out.ltm.clip_th;
    out.ltm.lcl_top_gma = converted.ltm.ltm_blk_strength * 16;
    out.ltms.hw_ct = master.ltms.hw_ct;
    out.ltms.ltms_blkhist_mb = master.ltms.blkhist_mb;
    // convert_pipe leaves hdr_ra alone, so the slave keeps its own ratio here and a later sync
    // call can read it back as hdr.own.
    out.ltm_pipe = converted.ltm_pipe.pipe;
}

void trace_seed(const log_context& log, const sync_area& area, const sync_in_record& in, hdr_ratios hdr) {
    const camera_results& master = area.cameras[in.cam_id].master;
    const camera_results& result = area.cameras[in.cam_id].group.result;
    const quelmar_ltm_pipe& pipe = result.ltm_pipe.pipe;
    const auto triple = [](const int32_t(&values)[3]) { return joined(values, "%d", " "); };
    LOG_WARNING(log, remap_name, "at %s / %s / %s / %s max_x %d %d | %d %d %d ", triple(pipe.at_tone).c_str(),
                triple(pipe.at_thd).c_str(), triple(pipe.ant_tone).c_str(), triple(pipe.ant_thd).c_str(), pipe.mx,
                master.ltm_pipe.pipe.mx, hdr.own, hdr.master, pipe.am);
    LOG_WARNING(log, remap_name, "slave cam_id: %d clear tone mode state, current master: %d", in.cam_id,
                in.common.master_cam);
    LOG_WARNING(log, remap_name, "cam_id:%d/%d,gct:%d/%d, m/pm:%d/%d\n", in.cam_id, in.common.master_cam,
                result.ltm.ltm_clip_th, master.ltm.ltm_clip_th, in.common.master_cam, area.last_master);
}

bool claim_slots(const log_context& log, sync_group_state& group, const sync_in_record& in) {
    // A claim marks its slot at once, so the two claims share a slot only if the ids are equal.
    // With one free slot left for two new cameras, the slave takes it and keeps it, though the
    // master's claim then fails.
    fov_win_slot* slave = claim_slot(group, in.cam_id);
    fov_win_slot* master = claim_slot(group, in.common.master_cam);
    if (slave == nullptr) {
        LOG_ALWAYS(log, remap_name, "[In] error, not found slave data, cam_id:%d\n", in.cam_id);
        return false;
    }
    if (master == nullptr) {
        LOG_ALWAYS(log, remap_name, "[In] error, not found master data, cam_id:%d\n", in.common.master_cam);
        return false;
    }
    slave->user_id = master->user_id = in.common.user_id;
    return true;
}

// The windows are only recorded here: the slave's own frame remaps the curves.
void quelmar_alg2_sync_alg_remap_calc(const log_context& log, sync_area& area, const sync_in_record& in,
                                      if3_alg2_controller& slave) {
    sync_camera& camera = area.cameras[in.cam_id];
    sync_group_state& group = camera.group;
    ltm_sync_set_fov_win(log, group, in.rt_fov_align_ptr);
    if (!claim_slots(log, group, in)) return;

    const bool offline = !in.online && camera.info.offline_sync == 1;
    LOG_WARNING(log, remap_name, "%s: %d", offline ? "offline_sync" : "online_sync", camera.info.label);
    const hdr_ratios hdr = {.own = slave.results.ltm_pipe.hdr_ra, .master = camera.master.ltm_pipe.pipe.hdr_ra};
    // A zero master ratio has to stop here, because convert_tone divides by it. A call that is not
    // online goes on only when the camera's info has offline_sync at 1.
    group.sync_skip = (!in.online && !offline) || hdr.master == 0;
    if (group.sync_skip != 0) return;

    convert_ltm(camera.master.ltm, hdr, group.result.ltm);
    group.result.ltm_pipe.pipe = slave.results.ltm_pipe;
    convert_pipe(camera.master.ltm_pipe.pipe, hdr, group.result.ltm_pipe.pipe);
    group.result.ltms = convert_ltms(camera.master.ltms, slave);
    // Comes after the conversions because it overwrites slave.results.ltm_pipe, from which the
    // converted pipe starts.
    seed_slave(camera.master, group.result, slave);
    trace_seed(log, area, in, hdr);
    // Set after trace_seed, which prints the new master beside the previous one.
    area.last_master = in.common.master_cam;
}

void quelmar_if3_alg2_sync_postproc_calc(const log_context& log, sync_camera& camera, int32_t cam_id) {
    // After a skipped step the host's record keeps its earlier contents, and those are what gets
    // logged.
    if (camera.group.sync_skip == 0) camera.sync_out_record = camera.group.result;
    trace_results(log, __func__, "out", cam_id, camera.sync_out_record);
}

}  // namespace

// in.cam_id indexes the area directly, so it must satisfy is_camera_index before the call. The
// last step relies on the sync_skip and group.result that the remap step leaves behind.
void quelmar_if3_alg2_sync_calc(const log_context& log, sync_area& area, const sync_in_record& in,
                                if3_alg2_controller& slave) {
    sync_camera& camera = area.cameras[in.cam_id];
    quelmar_alg2_sync_preproc_master_in_calc(log, camera, in);
    quelmar_alg2_sync_alg_remap_calc(log, area, in, slave);
    quelmar_if3_alg2_sync_postproc_calc(log, camera, in.cam_id);
}

}  // namespace quelmar
