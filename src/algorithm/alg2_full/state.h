// The state of the full-precision variant. No dump carries it, so its layout is free.
#pragma once

#include "algorithm/alg2_full/global_tone.h"
#include "algorithm/alg2_full/local_tone.h"
#include "algorithm/alg2_full/ltms_info.h"
#include "algorithm/alg2_full/smoothing.h"
#include "algorithm/alg2_full/spatial_filter.h"
#include "algorithm/common/block_histories.h"
#include "algorithm/common/held_curves.h"
#include "algorithm/common/ltms_threshold.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"

namespace quelmar {

// The inputs of the last frame whose stages ran. The stages refine the block levels and the threshold in `ltms` in
// place.
struct alg2_full_inputs {
    alg2_in_param param;
    alg2_in_pipe pipe;
    alg2_in_ae ae;
    alg2_in_isp isp;
    alg2_in_ltms ltms;
    float bin_interval;
    statistics_window window;

    // The linear level of a position in the global histogram, given in hundredths of a bin.
    int32_t level_of_bin(int32_t bin_x100) const { return to_int(bin_interval * float(bin_x100) / 100); }
};

// What the tone stages build. All but the last two start from the inputs again in every frame.
struct alg2_full_tone {
    int32_t lct_top_gma;           // where linear 4095 lies under the clipping threshold
    float gain_gma;                // the LTM gain as a factor on gamma levels
    int32_t g1;                    // the dark reference, gamma level
    int32_t central_gct;           // the linear level that is 4095 on the CAE curves' axis
    per_bin ltms_cdf;              // of the global histogram, over in.ltms.bin_axis_copy
    packed_blocks lcl_blk_curves;  // the block curves, on in.ltms.bin_axis
    int32_t gain_lnr;              // Q10
    int32_t quelmar_gain_ra;       // gain_lnr without the HDR ratio
};

// The curves that are carried from frame to frame.
struct alg2_full_curves {
    ltms_blk_curve_grid tpf_ltms_grid;  // tpf_cur_curves in the output layout
    blk_curve_grid tpf_ref_curves;      // the frame's new curves
    blk_curve_grid tpf_blk_grid;        // the same on the axis of the held ones
    blk_curve_grid tpf_cur_curves;      // the held curves
    blk_curve_grid isz_backup_curves;
    int32_t tpf_gct;          // clipping threshold of tpf_ref_curves
    int32_t tpf_cur_clip_th;  // of tpf_cur_curves
    int32_t tpf_clip_th;      // the same within 4095..2^24

    // What a kept-state frame puts back.
    blk_curve_grid sync_save_ref_curves, sync_save_cur_curves;
    int32_t sync_save_gct, sync_save_clip_th;

    held_curves held() {
        return {tpf_ltms_grid, tpf_ref_curves,   tpf_blk_grid, tpf_cur_curves,       isz_backup_curves,
                tpf_gct,       tpf_cur_clip_th,  tpf_clip_th,  sync_save_ref_curves, sync_save_cur_curves,
                sync_save_gct, sync_save_clip_th};
    }
};

// What the smoothing remembers of the last frame.
struct alg2_full_history {
    int32_t pred_gct_prev;
    int32_t pre_pline_idx_f;  // -1: there was none
    block_histories blocks;
};

// The mean of the block curves, and the input levels at which it reaches the pipe record's 24 output levels.
struct alg2_full_pipe_table {
    blk_curve tpf_joint_curve;
    words<pipe_points> tpf_pipe_gain;  // Q8
    int32_t tpf_pipe_limit;
    words<pipe_points> tpf_pipe_level;
    int32_t tpf_pipe_valid;
    words<17> tail_table;      // never written
    int32_t stored_hdr_ratio;  // never written
};

struct alg2_full_version {
    int32_t ltm_precheck, para_0, ltm_so, para_1;
    int32_t alg_revision;
};

// Its owner zero-fills it and runs quelmar_alg2_full_init() on it once.
struct alg2_full_data {
    alg2_full_version version;
    alg2_full_inputs in;

    alg2_full_tone tone;
    full_ltms_info ltms_info;
    full_hdr_gains gains;
    full_global_tone global;
    full_local_tone local;
    full_spatial_filter spatial;

    alg2_full_curves curves;

    full_smoothing smoothing;
    alg2_full_history history;
    alg2_full_pipe_table pipe_table;
};

}  // namespace quelmar
