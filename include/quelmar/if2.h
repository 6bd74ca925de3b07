/* The older interface: five functions over a state block that the caller owns. It computes one global curve, which
 * every block gets.
 *
 * Allocate as many bytes as quel_mar_GetAllocateSize reports, aligned as malloc does, and fill them with zeros. Then
 * call quel_mar_Init once for each mode in use, and quel_mar_Calc for every frame, from one thread at a time. The
 * library keeps nothing outside the block, and no pointer of the caller's but the callbacks.
 */
#ifndef QUELMAR_IF2_H
#define QUELMAR_IF2_H

#include "abi.h"
#include "inputs.h"
#include "outputs.h"

enum quelmar_if2_result {
    QUELMAR_IF2_OK = 0,
    QUELMAR_IF2_NO_INPUT = 1,
    QUELMAR_IF2_NO_OUTPUT = 2,
    QUELMAR_IF2_NO_STATE = 3,
    QUELMAR_IF2_NO_TUNING = 4,
    QUELMAR_IF2_NO_STATISTICS = 7
};

enum { QUELMAR_IF2_STATE_BYTES = 434424 };

/* ---- Tuning ---- */

enum quelmar_if2_ltm_mode {
    LTM_ALGO_MODE_LINEAR = 0,
    LTM_ALGO_MODE_GLOBAL = 1,
    LTM_ALGO_MODE_LOCAL = 2,
    LTM_ALGO_MODE_PROTECT = 3
};

/* The start of the tuning block; nothing behind it is read. A table of 14 has one entry for each light value. */
struct quelmar_if2_tuning {
    int32_t blk_x_num, blk_y_num; /* of the output; at most 12 x 9 */
    int32_t ltm_mode;             /* enum quelmar_if2_ltm_mode */
    int32_t ltm_curve_cp_sel;     /* 1: curves have an extra node at 64 */
    int32_t reserved_0[16];

    int32_t gct_from_dma;      /* 1: the statistics bring their own clipping threshold, and none is predicted */
    int32_t pred_gct_gain[14]; /* permille, on the predicted threshold; 0: off */
    int32_t ct_perc;           /* permille of the pixels whose mean is the next clipping threshold */
    int32_t lct_tail_perc;     /* the same for a block's own threshold */
    int32_t lct_cap_ratio[14]; /* permille */
    int32_t pred_gct_en;       /* 1: the threshold follows the change of exposure */
    int32_t pred_lct_en;       /* 1: so do the blocks' */
    int32_t curve_bin_num;     /* 2..65; 0 counts as 65 */
    int32_t roi_en;            /* non-zero: measure this window only; pixels */
    int32_t roi_width, roi_height, roi_x, roi_y;
    int32_t reserved_1[27];

    int32_t tuning_w86;
    int32_t g1_floor_level; /* linear level that the dark control point is drawn to */
    int32_t g1_floor_blend; /* Q10: how far */
    int32_t tuning_w89[10];
    int32_t tuning_w99[65];
    int32_t reserved_2[256];

    int32_t gct_speed;          /* percent a frame */
    int32_t curve_speed;        /* percent a frame */
    int32_t speed_ev_knots[3];  /* how far auto exposure is from its target, thousandths of an EV */
    int32_t speed_ev_ratios[3]; /* percent of curve_speed */
    int32_t tpf_point_num;      /* points of the smoothed curve, 2..65; 0 counts as 33 */
    int32_t reserved_3[64];

    int32_t tnc_env_en;
    int32_t ltm_crv_x_axis_binnum; /* entries of the pipe record's lxa; at most 24 */
    int32_t ltm_crv_x_axis_base;   /* the value that stands for 4095 there */
};
QUELMAR_ASSERT_SIZE(quelmar_if2_tuning, 4 * 496);
QUELMAR_ASSERT_OFFSET(quelmar_if2_tuning, gct_from_dma, 4 * 20);
QUELMAR_ASSERT_OFFSET(quelmar_if2_tuning, curve_bin_num, 4 * 53);
QUELMAR_ASSERT_OFFSET(quelmar_if2_tuning, g1_floor_level, 4 * 87);
QUELMAR_ASSERT_OFFSET(quelmar_if2_tuning, gct_speed, 4 * 420);
QUELMAR_ASSERT_OFFSET(quelmar_if2_tuning, tnc_env_en, 4 * 493);

struct quelmar_if2_in_tuning {
    int32_t size; /* only has to be positive */
    int32_t param_id;
    const void* words; /* a whole struct quelmar_if2_tuning; in a calc, null keeps the last one */
};
QUELMAR_ASSERT_SIZE(quelmar_if2_in_tuning, 16);

/* ---- Inputs ---- */

struct quelmar_if2_exposure {
    int32_t reserved_0;
    int32_t ev_idx; /* exposure index; read from the first applied row */
    int64_t exposure_ns;
    int32_t reserved_1;
    int32_t afe_gain;
    int32_t isp_gain; /* 4096 = 1.0 */
    int32_t dcg_gain; /* Q10 */
    int32_t reserved_2[14];
};
QUELMAR_ASSERT_SIZE(quelmar_if2_exposure, 88);

struct quelmar_if2_exposures {
    int32_t count; /* 1..4; the last row of that many counts */
    int32_t reserved;
    struct quelmar_if2_exposure rows[4];
};

/* "stt" is the exposure that the statistics were measured with, "app" the one that the curve will be applied to. */
struct quelmar_if2_in_ae {
    int32_t req_num;
    int32_t mag_num;
    int32_t reserved_0;
    int32_t cwv, cwr; /* centre-weighted value and ratio */
    int32_t reserved_1[2];
    int32_t cache_hit; /* non-zero: the last frame's inputs hold, and only the smoothing moves on */
    int32_t reserved_2;
    int32_t app_hdr_ratio, stt_hdr_ratio; /* permille */
    int32_t lv_x10;                       /* light value in tenths */
    int32_t reserved_3[2];
    struct quelmar_if2_exposures stt, app;
};
QUELMAR_ASSERT_SIZE(quelmar_if2_in_ae, 776);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_ae, cache_hit, 4 * 7);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_ae, stt.rows[0].exposure_ns, 4 * 18);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_ae, stt.rows[0].afe_gain, 4 * 21);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_ae, app.rows[0].ev_idx, 4 * 107);

struct quelmar_if2_ltmsgo {
    int32_t glb_hist[256]; /* pixels by linear level / bin interval */
    int32_t reserved_0[2];
    uint32_t clip; /* base in the low half, shift in the high half */
    int32_t reserved_1;
};
QUELMAR_ASSERT_SIZE(quelmar_if2_ltmsgo, 1040);

struct quelmar_if2_block_stat {
    int32_t val_a;
    int32_t reserved_0;
    uint16_t hist_a[65]; /* pixels by gamma level / 64, up to the clipping threshold */
    uint16_t reserved_1[3];
    int32_t val_b;
    int32_t reserved_2;
    uint8_t hist_b[65];
    uint8_t reserved_3[7];
};
QUELMAR_ASSERT_SIZE(quelmar_if2_block_stat, 224);
QUELMAR_ASSERT_OFFSET(quelmar_if2_block_stat, val_b, 8 * 18);

/* Blocks lie in rows of 12, whatever the grid. */
struct quelmar_if2_ltmsbo {
    struct quelmar_if2_block_stat blocks[QUELMAR_MAX_BLOCKS];
};
QUELMAR_ASSERT_SIZE(quelmar_if2_ltmsbo, 24192);

/* With a buffer that is too short, the last statistics stay in use. */
struct quelmar_if2_in_ltms {
    int32_t req_num;
    int32_t blk_y_num, blk_x_num;
    int32_t bin_interval;
    int32_t clip_base, clip_shift; /* the clipping threshold of the measurement is 2^(10 + shift) / base */
    int32_t size_ltmsgo;           /* bytes */
    const void* ltmsgo;            /* struct quelmar_if2_ltmsgo */
    int32_t size_ltmsbo;
    const void* ltmsbo; /* struct quelmar_if2_ltmsbo */
};
QUELMAR_ASSERT_SIZE(quelmar_if2_in_ltms, 56);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_ltms, size_ltmsgo, 24);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_ltms, size_ltmsbo, 40);

struct quelmar_if2_in_isp {
    int32_t reserved_0[2];
    int32_t blk_x_num, blk_y_num;
    int32_t reserved_1[2];
    int32_t width, height; /* pixels */
    int32_t reserved_2[2];
    const void* tsf_table; /* struct quelmar_tsf_table, or null */
    int32_t reserved_3[6];
    int32_t hlc_enable; /* 0: hlc_val is the highest clipping threshold that the library asks for */
    int32_t reserved_4;
    int32_t hlc_val;
    int32_t reserved_5;
};
QUELMAR_ASSERT_SIZE(quelmar_if2_in_isp, 88);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_isp, tsf_table, 40);
QUELMAR_ASSERT_OFFSET(quelmar_if2_in_isp, hlc_enable, 4 * 18);

struct quelmar_if2_in_pipe {
    struct quelmar_pipe_info info;
    int32_t reserved[452];
};
QUELMAR_ASSERT_SIZE(quelmar_if2_in_pipe, 4096);

struct quelmar_if2_request {
    int32_t req_num;
    int32_t reserved_0;
    int32_t mode; /* 1 has a tuning and a history of its own; all other values share the other */
    int32_t reserved_1[2];
};
QUELMAR_ASSERT_SIZE(quelmar_if2_request, 20);

struct quelmar_if2_switches {
    int32_t pzq_en; /* non-zero: every frame's inputs are dumped */
    int32_t reserved_0;
    int32_t log_en;
    int32_t reserved_1;
};

/* One call is one log line of at most 255 characters. */
typedef void (*quelmar_log_string_fn)(const char* line);

struct quelmar_if2_init_in {
    struct quelmar_if2_request request;
    int32_t cam_id;
    uint64_t key; /* its high half is also the instance index of the log lines */
    int32_t reserved_0[8];
    struct quelmar_if2_in_ae ae;
    struct quelmar_if2_in_isp isp;
    struct quelmar_if2_in_tuning tuning;
    struct quelmar_if2_in_pipe pipe;
    struct quelmar_if2_switches switches;
    quelmar_log_string_fn log_string;   /* or null */
    quelmar_log_string_fn log_string_2; /* never called */
    uint8_t reserved_1[8];
    quelmar_get_prop_fn get_prop; /* never called */
    quelmar_set_prop_fn set_prop; /* never called */
};
QUELMAR_ASSERT_SIZE(quelmar_if2_init_in, 5096);
QUELMAR_ASSERT_OFFSET(quelmar_if2_init_in, key, 24);
QUELMAR_ASSERT_OFFSET(quelmar_if2_init_in, ae, 64);
QUELMAR_ASSERT_OFFSET(quelmar_if2_init_in, tuning, 928);
QUELMAR_ASSERT_OFFSET(quelmar_if2_init_in, switches, 5040);
QUELMAR_ASSERT_OFFSET(quelmar_if2_init_in, log_string, 5056);

struct quelmar_if2_calc_in {
    struct quelmar_if2_request request;
    int32_t reserved;
    struct quelmar_if2_in_ae ae;
    struct quelmar_if2_in_ltms ltms;
    struct quelmar_if2_in_isp isp;
    struct quelmar_if2_in_tuning tuning;
    struct quelmar_if2_in_pipe pipe;
    struct quelmar_if2_switches switches;
};
QUELMAR_ASSERT_SIZE(quelmar_if2_calc_in, 5072);
QUELMAR_ASSERT_OFFSET(quelmar_if2_calc_in, ltms, 800);
QUELMAR_ASSERT_OFFSET(quelmar_if2_calc_in, tuning, 944);
QUELMAR_ASSERT_OFFSET(quelmar_if2_calc_in, switches, 5056);

/* ---- Outputs ---- */

/* The curves of a grid lie one after another, 33 nodes each (0, 128, ..., 3968, 4095), or 34 with ltm_curve_cp_sel 1
 * (0, 64, 128, ...). Node x is the gamma level that the linear level ltm_clipping_thd_hw x (x / 4095)^2.2 comes out
 * as. */
struct quelmar_if2_out_ltm {
    int32_t ltm_curve_cp_sel;
    int32_t ltm_curve_grid_a[QUELMAR_MAX_BLOCKS * (QUELMAR_CURVE_NODES + 1)];
    int32_t ltm_curve_grid_b[QUELMAR_MAX_BLOCKS * (QUELMAR_CURVE_NODES + 1)]; /* a copy */
    int32_t ltm_blk_y_num, ltm_blk_x_num;
    int32_t ltm_clipping_thd_sw, ltm_clipping_thd_hw; /* equal; linear level */
    int32_t ltm_dir_mode;
    int32_t ltm_w7350, ltm_w7351;
    int32_t ltm_map_type[2];
    int32_t ltm_w7354;
    int32_t ltm_weight;
    int32_t ltm_w7356;
    int32_t ltm_gamma_en;
    int32_t ltm_hde_inverse_sp; /* where 4095 lies under the threshold; gamma level / 16 */
    int32_t ltm_block_clip_en;
    int32_t ltm_block_clip[QUELMAR_MAX_BLOCKS];
    int32_t ltm_asymg_en, ltm_asymg_int_th, ltm_asymg_hor_th;
    int32_t ltm_asymg_cg_diff_en, ltm_asymg_cg_diff_th, ltm_asymg_cl_diff_th, ltm_asymg_cen_int_th;
};
QUELMAR_ASSERT_SIZE(quelmar_if2_out_ltm, 4 * 7475);
QUELMAR_ASSERT_OFFSET(quelmar_if2_out_ltm, ltm_blk_y_num, 4 * 7345);
QUELMAR_ASSERT_OFFSET(quelmar_if2_out_ltm, ltm_block_clip, 4 * 7360);

/* The settings to measure the next statistics with. */
struct quelmar_if2_out_ltms {
    int32_t ltms_glbhist_int;                                   /* bin interval of the global histogram */
    int32_t glbhist_wind_rat_x_start, glbhist_wind_rat_y_start; /* permille of the image */
    int32_t glbhist_wind_rat_x_end, glbhist_wind_rat_y_end;
    int32_t ltms_ct; /* clipping threshold of the block histograms, linear level */
    int32_t ltms_w6; /* 5 */
    int32_t gct_from_dma;
    int32_t ltms_w8; /* 1 */
    int32_t ltms_blkhist_lb, ltms_blkhist_mb, ltms_blkhist_ub;
    int32_t ltms_blkhist_int1, ltms_blkhist_int2;
    int32_t ltms_clp_hlthd, ltms_clp_startbin;
    int32_t ltms_clp_lb, ltms_clp_hb;
    int32_t pred_gct_gain; /* Q10 */
};
QUELMAR_ASSERT_SIZE(quelmar_if2_out_ltms, 4 * 19);

struct quelmar_if2_out_exif {
    int32_t platform;
    int32_t revision;
    int32_t exif_w2; /* 1 */
    int32_t req_num;
    int32_t reserved[2];
    int32_t ltm_clipping_thd;
    int32_t ltms_ct;
    int32_t bin_interval;
};
QUELMAR_ASSERT_SIZE(quelmar_if2_out_exif, 4 * 9);

/* Of the init and of a calc. */
struct quelmar_if2_out {
    struct quelmar_if2_out_ltm ltm;
    struct quelmar_if2_out_ltms ltms;
    struct quelmar_ltm_pipe pipe; /* ece and lxab are not written */
    struct quelmar_if2_out_exif exif;
    uint8_t reserved[8];
    struct dump_buff dump; /* written by a calc with pzq_en; five buffers inside the state are used in turn */
};
QUELMAR_ASSERT_SIZE(quelmar_if2_out, 31056);
QUELMAR_ASSERT_OFFSET(quelmar_if2_out, dump, 31040);

/* ---- Functions. Each returns an enum quelmar_if2_result. ---- */

QUELMAR_API int32_t quel_mar_GetAllocateSize(int32_t* bytes);

/* Only logs its arguments. */
QUELMAR_API int32_t quel_mar_Preprocess(void* state, const void* in, void* out);

QUELMAR_API int32_t quel_mar_Init(void* state, const struct quelmar_if2_init_in* in, struct quelmar_if2_out* out);

/* A frame that fails leaves `out` as it is. */
QUELMAR_API int32_t quel_mar_Calc(void* state, const struct quelmar_if2_calc_in* in, struct quelmar_if2_out* out);

/* Does nothing: freeing the block frees everything. */
QUELMAR_API int32_t quel_mar_Uninit(void* state);

#endif
