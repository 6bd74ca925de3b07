/*
 * Puts the state into a neutral condition: identity curves, unit gains and thresholds at the top
 * level, with no exposure or block history. Each helper writes only the fields whose default isn't
 * zero, so the state must be zero-filled beforehand. The output records are derived from the
 * finished state and come last.
 */
#include "algorithm/alg2_full/driver.h"
#include "algorithm/alg2_full/output_records.h"
#include "algorithm/common/clip_tracking.h"
#include "algorithm/common/pipe_table.h"

namespace quelmar {
namespace {

// The blocks of the largest grid, counted in rows of the default width.
constexpr int preset_blocks = (max_blk_y - 1) * default_grid.cols + max_blk_x;

void init_inputs(alg2_full_inputs& in) {
    in.param.ltms_lcl = 1;
    in.param.ltms_blkhist_mb = 262143;
    in.param.param_w109 = in.param.param_w111 = in.param.h_limit_en = 1;

    in.pipe.anchor_thd_lnr = in.pipe.anchor_tone_lnr = in.pipe.nor_anchor_thd_lnr = {100, 200, 300};
    in.pipe.nor_anchor_tone_lnr = {100, 200, 200};
    in.pipe.am = 1000;

    in.ae.stt_hdr_ratio = 1000;
    // These share the Q10 unit, so each starts as a factor of 1.0.
    in.ae.isp_gain = in.ae.stt_se_isp_gain = in.ae.se_ev_diff = in.ae.stat_apply_ev_gain = q10_one;

    in.isp.hlc_val = level_max;
    in.isp.isz_info.first_isz_req = QUELMAR_NO_ISZ_SWITCH;
    in.window.x1 = in.window.y1 = 1000;

    in.ltms.blk_x_num = default_grid.cols;
    in.ltms.blk_y_num = default_grid.rows;
    in.ltms.glb_clipping_thd = level_max;
    in.ltms.ltmso_ct = 4096;
    in.ltms.glb_ct_ratio_q10 = q10_one;
    std::fill_n(in.ltms.lct_gma.begin(), preset_blocks, level_max);
}

void init_tone(alg2_full_tone& tone) {
    tone.lct_top_gma = tone.central_gct = level_max;
    tone.gain_gma = 1.0F;
    tone.gain_lnr = tone.quelmar_gain_ra = q10_one;
}

void init_curves(alg2_full_curves& curves) {
    // Filled for the largest grid, so the first frame starts from identity curves whatever its
    // number of blocks.
    fill_with_identity(curves.held(), {max_blk_y, max_blk_x});
    curves.tpf_gct = curves.tpf_cur_clip_th = curves.tpf_clip_th = level_max;
}

void init_history(alg2_full_history& history) {
    // Marks that there is no earlier exposure. A plain zero could be taken for a real index and
    // lead to a false exposure change on the first frame.
    history.pre_pline_idx_f = no_exposure_yet;
    forget_blocks(history.blocks, preset_blocks);
}

void init_pipe_table(alg2_full_pipe_table& table) {
    // The limits go in first, because the identity table is set up with them already in place.
    table.tpf_pipe_limit = default_pipe_limit;
    set_identity_pipe_table({table.tpf_pipe_gain, table.tpf_pipe_limit, table.tpf_pipe_level});
}

}  // namespace

void quelmar_alg2_full_init(const log_context& log, alg2_full_data* data, alg2_output_set& out) {
    // A null state is logged and the output records are left as they were.
    if (data == nullptr) {
        LOG_ALWAYS(log, __func__, " error: algo_data null\n");
        return;
    }
    data->version.alg_revision = alg2_revision;
    init_inputs(data->in);

    init_tone(data->tone);
    init_ltms_info(data->ltms_info);
    init_global_tone(data->global);

    init_curves(data->curves);

    init_smoothing(data->smoothing);
    init_history(data->history);
    init_pipe_table(data->pipe_table);
    // Takes the state as its source, so every part has to be initialised by now.
    set_default_outputs(*data, out);
}

}  // namespace quelmar
