/*
 * Turns the caller's two statistics buffers into the histograms, clipping thresholds and block
 * summaries that alg1 works on. Usable buffers are copied into the record first; otherwise the
 * later steps run on what the record already holds. The histograms are then reduced, accumulated
 * twice over neighbouring blocks by way of scratch, and summarised, after which an optional step
 * forecasts the local clips. The ae, param, isp and pipe records must be filled beforehand,
 * because the thresholds and the forecast read them.
 */
#include <algorithm>

#include "preproc/older_preproc.h"
#include "utility/arithmetic.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

constexpr int32_t bin_width = 64;  // gamma levels, whatever the bin count

bool buffers_are_usable(const older_log& log, const quelmar_if2_in_ltms& in) {
    constexpr int32_t global_bytes = sizeof(quelmar_if2_ltmsgo);
    constexpr int32_t block_bytes = sizeof(quelmar_if2_ltmsbo);
    if (in.ltmsgo == nullptr || in.ltmsbo == nullptr) {
        OLDER_LOG(log, "LTMS NULL, ltmsgo: %p, ltmsbo: %p\n", in.ltmsgo, in.ltmsbo);
        return false;
    }
    // has_ltms_buffers asks just for sizes above 0; here a buffer has to hold its whole structure.
    // A larger one is accepted.
    if (in.size_ltmsgo < global_bytes || in.size_ltmsbo < block_bytes) {
        OLDER_LOG(log, "LTMS buffer size mismatch, [got/expected] size ltmsgo: %d/%d, size ltmsbo %d/%d\n",
                  in.size_ltmsgo, global_bytes, in.size_ltmsbo, block_bytes);
        return false;
    }
    return true;
}

void unpack_statistics(const quelmar_if2_in_ltms& in, const alg1_in_param& param, alg1_in_ltms& ltms) {
    // Every one of the max_blocks slots is copied, even those outside the current grid. Slot i
    // starts i * sizeof(quelmar_if2_block_stat) bytes into the buffer.
    for (int i = 0; i < max_blocks; ++i) {
        const auto stat = load<quelmar_if2_block_stat>(in.ltmsbo, i * sizeof(quelmar_if2_block_stat));
        ltms.blk_val_a[i] = stat.val_a;
        ltms.blk_val_b[i] = stat.val_b;
        std::ranges::copy(stat.hist_a, ltms.blk_hist_a.blocks[i].begin());
        std::ranges::copy(stat.hist_b, ltms.blk_hist_b.blocks[i].begin());
    }

    const auto global = load<quelmar_if2_ltmsgo>(in.ltmsgo);
    ltms.glb_hist = std::to_array(global.glb_hist);
    ltms.stat_clip_val = int32_t(global.clip);
    // With gct_from_dma 1 the base and shift come packed in one word, the base in the low 16 bits:
    // 0x00020fff gives base 4095 and shift 2. Otherwise the caller passes them separately.
    // has_statistics later takes a non-zero ltmso_ct as the sign that statistics were read.
    ltms.ltmso_ct = param.gct_from_dma == 1 ? statistics_clipping_thd(global.clip & 0xffff, global.clip >> 16)
                                            : statistics_clipping_thd(in.clip_base, in.clip_shift);
    ltms.bin_interval = in.bin_interval;
}

// The statistics' threshold under the applied exposure, and at least white times the tuning's gain.
int32_t cal_glb_clipping_thd(const alg1_input_set& in) {
    // Adding 512, half of 1024, rounds the Q10 product: a base of 4095 with a gain of 2048 gives
    // 8190. The 64-bit product keeps large thresholds from overflowing before the shift.
    const int64_t applied = (int64_t{base_clipping_thd(in.ltms)} * in.ae.stat_apply_ev_gain_copy + 512) >> 10;
    const int64_t least = (int64_t{in.param.pred_gct_gain} * level_max) >> 10;
    return saturate_cast<int32_t>(std::max(applied, least));
}

void quelmar_ltms_blk_acc_3x3_if2(int bins, const packed_blocks& source, packed_blocks& sums, grid_size grid) {
    quelmar_ltms_blk_acc_3x3(bins, source, sums, grid, whole_grid(grid));
}

void predict_local_clips(const older_log& log, alg1_input_set& records) {
    const clip_forecast forecast = {.ev_gain = records.ae.stat_apply_ev_gain,
                                    .isp_gain = records.ae.isp_gain,
                                    .cap_ratio = records.param.lct_cap_ratio,
                                    .limit = times_permille(level_max, records.ae.app_hdr_ratio)};
    const local_clip_changes changes = get_lct_tpfed(forecast, records.isp.lsc_table, records.ltms);
    for (const block b : blocks_of(records.ltms.grid())) {
        const auto& [measured, capped] = changes[b.index];
        OLDER_LOG(log, "[%d][%d] lct_lnr %d lct_3x3_lnr %d evd %d", b.row, b.col, measured.own, measured.neighbourhood,
                  forecast.ev_gain);
        OLDER_LOG(log, "[%d][%d] raw clip pred lct_lnr %d lct_3x3_lnr %d evd %d", b.row, b.col, capped.own,
                  capped.neighbourhood, forecast.ev_gain);
    }
}

}  // namespace

void preproc_ltms(const older_log& log, ltms_item_state& scratch, const quelmar_if2_in_ltms& in,
                  alg1_input_set& records) {
    OLDER_LOG(log, "[%s] req:%d, ltmsgo: %p, ltmsbo: %p\n", __func__, in.req_num, in.ltmsgo, in.ltmsbo);
    const alg1_in_param& param = records.param;
    alg1_in_ltms& ltms = records.ltms;
    ltms.curve_bin_num = param.curve_bin_num;
    ltms.blk_x_num = std::clamp(in.blk_x_num, 0, max_blk_x);
    ltms.blk_y_num = std::clamp(in.blk_y_num, 0, max_blk_y);
    if (buffers_are_usable(log, in)) unpack_statistics(in, param, ltms);
    // Has to follow the unpacking, because base_clipping_thd works from the record's statistics.
    set_glb_clipping_thd(cal_glb_clipping_thd(records), records.pipe.ltm_gain_gma, scratch, ltms);

    write_bin_axes(bin_width, ltms);
    reduce_block_histograms(ltms);
    cal_lct_glb_cdf(ltms, ltms.lct_glb_cdf);
    // The index is valid because preproc_param sets curve_bin_num to at least 2 and at most
    // max_bins.
    ltms.lct_glb_cdf_last = ltms.lct_glb_cdf[ltms.curve_bin_num - 1];

    quelmar_ltms_blk_acc_3x3_if2(ltms.curve_bin_num, ltms.lct_hist, scratch.acc_once, ltms.grid());
    // The second pass takes the first one's sums as its source, so the order matters and the two
    // need separate buffers. lct_hist is a read-only source and keeps the reduced histograms.
    quelmar_ltms_blk_acc_3x3_if2(ltms.curve_bin_num, scratch.acc_once, scratch.acc_twice, ltms.grid());
    summarise_blocks(scratch.acc_twice, param.lct_tail_perc, q10_one, ltms);
    if (param.pred_lct_en == 1) predict_local_clips(log, records);
    log_succeeded(log, __func__);
}

}  // namespace quelmar
