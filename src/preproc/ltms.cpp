/*
 * Turns the ISP's histograms into the global clipping threshold and a summary for each block. Calc
 * first settles the statistics' own threshold, either from new data or by rescaling the one
 * already in the record, then carries it to the applied exposure. After that the block histograms
 * are reduced, summed over their neighbourhoods and summarised, and the local clipping values may
 * be forecast. The steps pass data on through the one output record, so their order matters, and
 * what a frame does not write is carried over from the last.
 */
#include "preproc/ltms.h"

#include <algorithm>
#include <cstring>

#include "preproc/exposure.h"
#include "utility/host_memory.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

constexpr const char* action = "quelmar_if3_ltms_action_normal";

// 0 to 384 in steps of 8, then to 4096 in steps of 32.
constexpr words<gtm_points> gtm_positions = [] {
    words<gtm_points> x{};
    // 48 steps of 8 reach 384 and 116 steps of 32 reach 4096, which with the leading 0 makes 165
    // points.
    for (size_t i = 1; i < x.size(); ++i) x[i] = x[i - 1] + (x[i - 1] < 384 ? 8 : 32);
    return x;
}();
static_assert(gtm_positions.back() == 4096);

void copy_raw_statistics(const log_context& log, const void* raw, alg2_in_ltms& out) {
    // The length comes from the destination, so each field must be as large as its source in
    // quelmar_raw_stat, or the copy would take in the field after it.
    const auto copy = [raw](auto& field, size_t offset) { std::memcpy(&field, bytes_at(raw, offset), sizeof field); };
    copy(out.blk_x_num, offsetof(quelmar_raw_stat, blk_x_num));
    copy(out.blk_y_num, offsetof(quelmar_raw_stat, blk_y_num));
    copy(out.glb_hist, offsetof(quelmar_raw_stat, glb_hist));
    copy(out.blk_val_a, offsetof(quelmar_raw_stat, blk_val_a));
    copy(out.blk_hist_a, offsetof(quelmar_raw_stat, blk_hist_a));
    copy(out.blk_val_b, offsetof(quelmar_raw_stat, blk_val_b));
    copy(out.blk_hist_b, offsetof(quelmar_raw_stat, blk_hist_b));
    copy(out.stat_clip_val, offsetof(quelmar_raw_stat, clip_val));

    constexpr size_t luma_histograms = std::extent_v<decltype(quelmar_raw_stat::hist_y)>;
    const auto index = load<int8_t>(raw, offsetof(quelmar_raw_stat, hist_y_idx));
    // A negative index turns into a huge size_t, so this one test refuses both ends. hist_y then
    // keeps its last content.
    if (size_t(index) < luma_histograms) {
        copy(out.hist_y, offsetof(quelmar_raw_stat, hist_y) + index * sizeof out.hist_y);
    } else {
        LOG_ALWAYS(log, action, "error, invalid aaho_data->hist_y_idx:%d\n", index);
    }
}

void read_statistics(const log_context& log, const ltms_item_in& in, alg2_in_ltms& out) {
    if (in.stat.raw_data != nullptr) {
        copy_raw_statistics(log, in.stat.raw_data, out);
    } else {
        LOG_ALWAYS(log, action, "raw_data NULL");
        // Only the grid has a substitute; the histograms stay as they were.
        out.blk_x_num = in.common.bx;
        out.blk_y_num = in.common.by;
    }
    // 0 is let through on purpose as "not known": usable_grid replaces it later.
    out.blk_x_num = std::clamp(out.blk_x_num, 0, max_blk_x);
    out.blk_y_num = std::clamp(out.blk_y_num, 0, max_blk_y);

    const int64_t hardware_ct = statistics_clipping_thd(in.settings.cab, in.settings.cabsb);
    // The divisor is Q12, so 4096 keeps the threshold and 2048 halves it. The product is formed in
    // 64 bits before the shift.
    out.ltmso_ct = int32_t(hardware_ct * uint32_t(in.pipe.curve_x_divisor) >> 12);
    out.bin_interval = in.settings.bi;
}

// The master's threshold on this camera's scale.
int32_t rescaled_master_ct(int32_t master_ct, const alg2_in_ae& ae) {
    return int32_t(
        div_or_zero(uint64_t{uint32_t(ae.app_hdr_ratio)} * uint32_t(master_ct), uint32_t(ae.sync_hdr_ratio)));
}

// The grid that the blocks are summarised on.
grid_size usable_grid(grid_size measured) {
    return {.rows = measured.rows != 0 ? measured.rows : default_grid.rows,
            .cols = measured.cols != 0 ? measured.cols : default_grid.cols};
}

struct block_span {
    int32_t first;
    int32_t last;
};

// The blocks under a stretch of pixels along one axis; all of them where the size of a block is not known.
block_span blocks_under(int32_t start, int32_t length, int32_t block_size, int32_t blocks) {
    if (block_size <= 0) return {0, blocks - 1};
    const int32_t first = std::clamp(start / block_size, 0, blocks - 1);
    // Both ends are inclusive. With 12 blocks of 341 pixels, start 1000 and length 2000 give
    // blocks 2 to 8; the full 4096 would give 12 and is held to 11. The sum is taken in 64 bits so
    // that it cannot overflow.
    return {first, int32_t(std::clamp<int64_t>((int64_t{start} + length) / block_size, first, blocks - 1))};
}

// Block sizes come from the measured grid and the range from the usable one, so an unknown axis
// covers all its default blocks.
block_window fov_window(const alg2_in_isp& isp, grid_size measured) {
    const grid_size grid = usable_grid(measured);
    const block_span x =
        blocks_under(isp.crop_x, isp.crop_w, div_round_or_zero(isp.tg_width, measured.cols), grid.cols);
    const block_span y =
        blocks_under(isp.crop_y, isp.crop_h, div_round_or_zero(isp.tg_height, measured.rows), grid.rows);
    return {x.first, x.last, y.first, y.last};
}

// threshold x gain_q10, rounded, and no more than the hardware can hold.
int32_t scaled_threshold(int32_t threshold, int32_t gain_q10) {
    const int64_t scaled = (int64_t{threshold} * gain_q10 + q10_one / 2) >> 10;
    return std::min(saturate_cast<int32_t>(scaled), statistics_ct_max);
}

// The least global threshold. With `plbfe` the tuned gain is applied to the result instead.
int32_t least_threshold(const alg2_in_param& param) {
    // The gain is Q10: 2048 makes the least threshold 8190.
    return param.plbfe != 0 ? level_max : int32_t(int64_t{param.ct_hb_gain} * level_max >> 10);
}

// The threshold with the HDR ratio taken out, within the tuning's bounds.
int32_t single_hdr_threshold(const log_context& log, const alg2_in_param& param, int32_t hdr_ratio, int32_t unbounded) {
    // A ratio of 4000 gives a gain of 256, which takes 16384 down to 4096.
    const int32_t at_unit_ratio = scaled_threshold(unbounded, div_or_zero(1000 * q10_one, hdr_ratio));
    int32_t threshold = std::max(at_unit_ratio, least_threshold(param));
    // Comes after the maximum because least_threshold left the gain out in this mode; otherwise it
    // would be missing or count twice.
    if (param.plbfe != 0) threshold = int32_t(int64_t{threshold} * param.ct_hb_gain >> 10);
    if (param.gct_hb_en == 0) return threshold;

    const uint32_t share = lookup({param.gct_hb_knots, param.gct_hb_values}, hdr_ratio);
    // The looked-up share applies at 4096 and shrinks as the threshold grows: a share of 8000 at
    // 8192 gives a bound of 4000.
    const auto bound = saturate_cast<int32_t>(div_or_zero(uint64_t{share} * 4096, uint32_t(at_unit_ratio)));
    LOG_WARNING(log, action, " gct high bound %d %d\n", threshold, bound);
    return std::min(threshold, bound);
}

// `ev_gain` (Q10) carries the statistics' threshold over to the applied exposure.
void cal_glb_clipping_thd(const log_context& log, ltms_item_state& state, const ltms_item_in& in, int32_t ev_gain,
                          alg2_in_ltms& out) {
    // Kept apart from `threshold` because the ratio below is taken against it: 4096 out of 16384
    // gives 256. With neither mode on, gct_ratio_q10 keeps its last value.
    const int32_t unbounded = std::max(scaled_threshold(base_clipping_thd(out), ev_gain), least_threshold(in.param));
    int32_t threshold = unbounded;
    if (in.param.ct_by_curve_en != 0) {
        threshold = level_max;
        out.gct_ratio_q10 = q10_one;
    } else if (in.param.single_hdr_plus_en != 0) {
        threshold = single_hdr_threshold(log, in.param, in.ae.app_hdr_ratio, unbounded);
        out.gct_ratio_q10 = div_round_or_zero(int64_t{threshold} * q10_one, unbounded);
    }
    set_glb_clipping_thd(threshold, in.pipe.pipe_w3, state, out);
}

// Needs curve_bin_num to be set and not 0, as the last sum is read at curve_bin_num - 1. The
// histograms must be reduced first, because the running sums are built from lct_glb_hist.
void reduce_histograms(const alg2_in_param& param, alg2_in_ltms& out) {
    reduce_block_histograms(out);
    write_bin_axes(shift_left(1, param.curve_bin_shift), out);
    out.gtm_x_165 = gtm_positions;
    cal_lct_glb_cdf(out, out.lct_glb_cdf);
    out.lct_glb_cdf_last = out.lct_glb_cdf[out.curve_bin_num - 1];
}

void forecast_local_clipping(const log_context& log, const ltms_item_in& in, alg2_in_ltms& out) {
    // The HDR ratio is in permille, so 4000 puts the sensor's white at 16380.
    const int32_t sensor_white = times_permille(level_max, in.ae.app_hdr_ratio);
    const clip_forecast forecast = {.ev_gain = in.ae.stat_apply_ev_gain,
                                    .isp_gain = in.ae.isp_gain,
                                    .cap_ratio = in.param.lct_cap_ratio,
                                    .limit = in.param.ct_by_curve_en != 0 ? out.ltmso_ct : sensor_white};
    const local_clip_changes changes = get_lct_tpfed(forecast, in.isp.lsc_table, out);

    for (const block b : blocks_of(out.grid())) {
        const auto& [measured, capped] = changes[b.index];
        LOG_ITEM(log, "get_lct_tpfed", "[%d][%d] lct_lnr %d lct_3x3_lnr %d evd %d\n", b.row, b.col, measured.own,
                 measured.neighbourhood, forecast.ev_gain);
        LOG_ITEM(log, "get_lct_tpfed", "[%d][%d] raw clip pred lct_lnr %d lct_3x3_lnr %d evd %d", b.row, b.col,
                 capped.own, capped.neighbourhood, forecast.ev_gain);
    }
}

void process_blocks(const log_context& log, ltms_item_state& state, const ltms_item_in& in, alg2_in_ltms& out) {
    // Each pass reaches one block further, so the second covers 5 x 5 blocks. Away from the edges
    // a block's own histogram counts nine times and one two steps off diagonally counts once.
    quelmar_ltms_blk_acc_3x3(out.curve_bin_num, out.lct_hist, state.acc_once, out.grid(), out.fov_blk);
    quelmar_ltms_blk_acc_3x3(out.curve_bin_num, state.acc_once, state.acc_twice, out.grid(), out.fov_blk);
    summarise_blocks(state.acc_twice, in.param.lct_tail_perc, in.param.blk_top_ratio, out);
    // Only the value 1 turns the forecast on. It lowers clipping values that summarise_blocks has
    // just written, so it must come last.
    if (in.param.ct_ev_en == 1) forecast_local_clipping(log, in, out);
}

}  // namespace

void quelmar_if3_ltms_init(alg2_in_ltms& out) {
    constexpr int32_t black_pixels = 50;
    // A count in the first bin keeps the histogram totals above 0 before the first statistics.
    out.glb_hist[0] = black_pixels;
    for (per_bin& hist : out.blk_hist_a.blocks) hist[0] = black_pixels;
    out.hist_y[0] = black_pixels;
    out.stat_clip_val = level_max;
}

void quelmar_if3_ltms_calc(const log_context& log, ltms_item_state& state, const ltms_item_in& in, alg2_in_ltms& out,
                           const case_info& frame) {
    if (!has_statistics(frame.case_tag)) return;

    int32_t ev_gain = in.ae.stat_apply_ev_gain_adj;
    if (takes_new_statistics(frame.case_tag)) {
        read_statistics(log, in, out);
        // The AE item has taken the offset out once already; stored tuning counts on both.
        if (in.ae.ae_ev_offset > 0) ev_gain = without_ev_offset(ev_gain, in.ae.ae_ev_offset);
    } else if (frame.case_tag == case_slave_master_stats) {
        // Here ltmso_ct must already hold the master's threshold. It is rescaled in place, so a
        // second call without a fresh value would apply the ratio again.
        out.ltmso_ct = rescaled_master_ct(out.ltmso_ct, in.ae);
    }

    // Must see the grid before its zeros are replaced below, since a count of 0 tells that the
    // block size is not known.
    out.fov_blk = fov_window(in.isp, out.grid());
    LOG_WARNING(log, action, "fov %d %d %d %d\n", out.fov_blk.x0, out.fov_blk.x1, out.fov_blk.y0, out.fov_blk.y1);
    cal_glb_clipping_thd(log, state, in, ev_gain, out);

    out.curve_bin_num = in.param.curve_bin_num;
    // Without tuning the threshold, window and grid are still written, but the block summaries
    // keep their last values.
    const bool has_tuning = out.curve_bin_num != 0;
    if (has_tuning) reduce_histograms(in.param, out);
    const grid_size grid = usable_grid(out.grid());
    out.blk_x_num = grid.cols;
    out.blk_y_num = grid.rows;
    if (has_tuning) process_blocks(log, state, in, out);
    LOG_ITEM(log, action, "'%s' successed \n", action);
}

}  // namespace quelmar
