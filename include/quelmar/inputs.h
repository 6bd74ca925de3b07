/* Layouts of the input items of the newer interface, and of the host memory that they point to.
 * The short field names are the labels of the input trace (log bit 4). */
#ifndef QUELMAR_INPUTS_H
#define QUELMAR_INPUTS_H

#include "abi.h"

enum quelmar_sync_mode {
    QUELMAR_SYNC_OFF = 0,
    QUELMAR_SYNC_SLAVE_MASTER_STATS = 1, /* a slave that works on the master's statistics */
    QUELMAR_SYNC_MASTER = 2,
    QUELMAR_SYNC_SLAVE_OWN_STATS = 3
};

struct quelmar_common {
    int32_t rn; /* request number */
    int32_t mn; /* magic number of the statistics frame */
    int32_t rgbn;
    int32_t tw, th;     /* sensor size, pixels */
    int32_t x, y, w, h; /* crop window, pixels */
    int32_t zrn, se, ifp;
    int32_t inzc;   /* a capture without zero shutter delay */
    int32_t ihqc;   /* a high-quality capture: gives results without moving the temporal state */
    int32_t bx, by; /* block columns (1..12) and rows (1..9) */
    int32_t sm, i6f;
    int32_t ae;  /* EV offset, permille */
    int32_t fda; /* force_do_algo */

    /* Init item only. A null callback leaves the one in force; all cameras share them. */
    quelmar_print_fn p;
    quelmar_get_prop_fn g;
    quelmar_set_prop_fn s;
    quelmar_print_fn pi; /* preferred to p */
    char gs[12];         /* a label for the input trace */

    int32_t igls;              /* ask for the last result */
    int32_t ils;               /* init item: on an open camera, only store this item */
    int32_t linear_mode;       /* non-zero: identity curves */
    int32_t reuse_last_result; /* 1: compute nothing */
    int32_t sync_mode;         /* enum quelmar_sync_mode; the sync calc sets it, a host leaves it 0 */
    int32_t chip_id;
    int32_t sync_follower; /* 1: if the tuning allows online sync, compute nothing here; the sync calc does */
    int32_t dol_fus_mode;
    int32_t hdr_en;

    /* Init item only. */
    int32_t luma_debug_en;
    int32_t act_win_x_start, act_win_x_end, act_win_y_start, act_win_y_end; /* pixels */
    int32_t load_type; /* 0 writes the test-tool lines in every frame; a product sets 1 */
};
QUELMAR_ASSERT_SIZE(quelmar_common, 184);
QUELMAR_ASSERT_OFFSET(quelmar_common, inzc, 48);
QUELMAR_ASSERT_OFFSET(quelmar_common, p, 80);
QUELMAR_ASSERT_OFFSET(quelmar_common, igls, 124);
QUELMAR_ASSERT_OFFSET(quelmar_common, chip_id, 144);
QUELMAR_ASSERT_OFFSET(quelmar_common, luma_debug_en, 160);

/* The key of the tuning database. */
struct quelmar_db_key {
    uint32_t action, app, custom, custom_feature, feature, flash, flash_device, project, sensor, sensor_feature,
        sensor_mode, yuv_size, zoom, stage, camera_module, fps, custom_feature2, standard;
};

struct quelmar_db {
    struct quelmar_db_key key;
    const char* paths[2]; /* of the tuning database; init item only */
};
QUELMAR_ASSERT_SIZE(quelmar_db, 88);
QUELMAR_ASSERT_OFFSET(quelmar_db, paths, 72);

/* The ISP's statistics buffer. Blocks lie in rows of 12, whatever the grid. */
struct quelmar_raw_stat {
    uint8_t reserved_0[1228896];
    int32_t hist_y[4][1024];
    uint8_t reserved_1[20557];
    int8_t hist_y_idx; /* which of hist_y is valid */
    uint8_t reserved_2[32818];
    int32_t blk_val_a[QUELMAR_MAX_BLOCKS];
    int32_t blk_hist_a[QUELMAR_MAX_BLOCKS][65]; /* pixels by gamma level, up to the clipping threshold */
    int32_t blk_val_b[QUELMAR_MAX_BLOCKS];
    int32_t blk_hist_b[QUELMAR_MAX_BLOCKS][65];
    int32_t glb_hist[256]; /* pixels by linear level / bin interval */
    int32_t reserved_3;
    int32_t clip_val;
    int32_t blk_y_num, blk_x_num;
    uint8_t reserved_4[46920];
};
QUELMAR_ASSERT_SIZE(quelmar_raw_stat, 1403640);
QUELMAR_ASSERT_OFFSET(quelmar_raw_stat, hist_y_idx, 1265837);
QUELMAR_ASSERT_OFFSET(quelmar_raw_stat, blk_val_a, 1298656);
QUELMAR_ASSERT_OFFSET(quelmar_raw_stat, glb_hist, 1355680);
QUELMAR_ASSERT_OFFSET(quelmar_raw_stat, clip_val, 1356708);

struct quelmar_in_stat {
    const void* raw_data; /* struct quelmar_raw_stat */
    uint8_t reserved[8];
};
QUELMAR_ASSERT_SIZE(quelmar_in_stat, 16);

struct quelmar_exp_row {
    int32_t valid;
    int32_t ev; /* exposure value, permille */
    int64_t exposure_ns;
    int32_t reserved_0[2];
    int32_t afe_gain;
    int32_t isp_gain; /* 4096 = 1.0 */
    int32_t reserved_1[5];
    uint32_t row_override; /* read from row 4: with bit 31 set, the other bits choose the row */
    int32_t reserved_2[2];
};
QUELMAR_ASSERT_SIZE(quelmar_exp_row, 64);
QUELMAR_ASSERT_OFFSET(quelmar_exp_row, afe_gain, 24);
QUELMAR_ASSERT_OFFSET(quelmar_exp_row, row_override, 52);

struct quelmar_calc_row {
    int32_t reserved_0;
    int32_t hdr_ratio; /* permille */
    int32_t dcg_gain;  /* Q10 */
    int32_t reserved_1[10];
};
QUELMAR_ASSERT_SIZE(quelmar_calc_row, 52);

enum { QUELMAR_AE_TABLE_ROWS = 10 };

/* Both tables always have ten rows. These are their layouts with the default row sizes. */
struct quelmar_exp_table {
    int32_t count; /* exposures in a frame: 1 chooses row 4, any other count row 6 */
    int32_t hdr_ratio;
    struct quelmar_exp_row rows[QUELMAR_AE_TABLE_ROWS];
};
QUELMAR_ASSERT_SIZE(quelmar_exp_table, 648);

struct quelmar_calc_table {
    int32_t count;
    int32_t hdr_ratio; /* permille, at least 1000 */
    struct quelmar_calc_row rows[QUELMAR_AE_TABLE_ROWS];
};
QUELMAR_ASSERT_SIZE(quelmar_calc_table, 528);

/* "stt" is the exposure that the statistics were measured with, "app" the one that the curves will be applied to. */
struct quelmar_in_ae {
    int32_t cwv, cwr; /* centre-weighted value and ratio */
    int32_t s, t, fa, chr, ahr, ig, fc;
    int32_t reserved;
    const void* dump_block;     /* 900 bytes that only a full dump reads, or null */
    int32_t bv;                 /* brightness value in tenths: light value - 5.0 */
    int32_t se;                 /* non-zero: a subsample frame, which repeats the last result */
    int32_t fy;                 /* face luminance */
    int32_t ach;                /* non-zero: AE cache hit; only the temporal smoothing moves on */
    int32_t acss, aess;         /* row sizes of the calc and the exposure tables in bytes; 0: the default */
    const void* app_calc_table; /* struct quelmar_calc_table */
    const void* stt_calc_table;
    const void* app_exp_table; /* struct quelmar_exp_table */
    const void* stt_exp_table;
    int32_t brs, bra; /* binning ratios of stt and app, permille; 0 counts as 1000 */
    int32_t ec, hra, ial;
    int32_t iam; /* 1: manual exposure, which may turn the curves into the identity */
};
QUELMAR_ASSERT_SIZE(quelmar_in_ae, 128);
QUELMAR_ASSERT_OFFSET(quelmar_in_ae, dump_block, 40);
QUELMAR_ASSERT_OFFSET(quelmar_in_ae, app_calc_table, 72);
QUELMAR_ASSERT_OFFSET(quelmar_in_ae, brs, 104);

enum quelmar_cae_mode { QUELMAR_CAE_OFF = 0, QUELMAR_CAE_ANCHORS = 1, QUELMAR_CAE_CURVE = 2 };
enum { QUELMAR_DARK = 0, QUELMAR_MID = 1, QUELMAR_BRIGHT = 2 }; /* indexes of the anchor triples */
enum { QUELMAR_AE_CURVE_POINTS = 257 };

/* What auto exposure wants of the tones: three anchors (the level `tone` shall come out as `th`), or a whole curve. */
struct quelmar_pipe_info {
    int32_t reserved_0[2];
    int32_t req_num;
    int32_t tone_mode;
    int32_t cust_ae_en;
    int32_t reserved_1[4];
    int32_t w9;
    int32_t reserved_2[22];
    int32_t tone[3], th[3];
    int32_t nor_tone[3], nor_th[3]; /* the same for normal mode */
    int32_t am;
    int32_t reserved_3[4];
    int32_t ctrl_enable; /* enum quelmar_cae_mode */
    int32_t reserved_4[3];
    int32_t tone_curve_point_num;
    int32_t x[QUELMAR_AE_CURVE_POINTS]; /* may exceed 4095 */
    int32_t y[QUELMAR_AE_CURVE_POINTS];
    int32_t anchor_idx[3]; /* the anchors' points on the curve; a mid index of 0 lets the library find them */
    int32_t divisor;       /* of x; 4096 = 1.0, and the least that counts */
};
QUELMAR_ASSERT_SIZE(quelmar_pipe_info, 2288);
QUELMAR_ASSERT_OFFSET(quelmar_pipe_info, w9, 36);
QUELMAR_ASSERT_OFFSET(quelmar_pipe_info, tone, 128);
QUELMAR_ASSERT_OFFSET(quelmar_pipe_info, ctrl_enable, 196);
QUELMAR_ASSERT_OFFSET(quelmar_pipe_info, x, 216);

struct quelmar_in_ae_pipe {
    const void* pipe_info;  /* a whole struct quelmar_pipe_info */
    int32_t pipe_info_size; /* bytes */
    int32_t reserved;
};
QUELMAR_ASSERT_SIZE(quelmar_in_ae_pipe, 16);

/* A cell of the lens-shading table. Each gain is a sign (bit 27) and a magnitude (bits 8..26; 32768 = 1.0). */
struct quelmar_tsf_cell {
    uint32_t reserved_0[15];
    uint32_t gain_a;
    uint32_t reserved_1[7];
    uint32_t gain_b;
    uint32_t reserved_2[8];
};
QUELMAR_ASSERT_SIZE(quelmar_tsf_cell, 128);
QUELMAR_ASSERT_OFFSET(quelmar_tsf_cell, gain_b, 92);

/* Nothing behind the last cell's gain_b is read. */
struct quelmar_tsf_table {
    struct quelmar_tsf_cell cells[16][16];
};

struct quelmar_tsf_info {
    uint8_t reserved_0[8];
    const void* table; /* struct quelmar_tsf_table, or null */
    int32_t reserved_1;
    int32_t grid_x, grid_y;
    int32_t reserved_2[5];
};
QUELMAR_ASSERT_SIZE(quelmar_tsf_info, 48);
QUELMAR_ASSERT_OFFSET(quelmar_tsf_info, grid_x, 20);

struct quelmar_in_isp {
    uint8_t reserved[8];
    const void* tsf_info; /* struct quelmar_tsf_info */
};
QUELMAR_ASSERT_SIZE(quelmar_in_isp, 16);

/* Highlight control. */
struct quelmar_in_hlc {
    int32_t he; /* enable */
    int32_t rn;
    int32_t hocv; /* clip value */
};
QUELMAR_ASSERT_SIZE(quelmar_in_hlc, 12);

/* Stored and dumped only. */
struct quelmar_in_para_cust {
    int32_t reserved[29];
    int32_t blk_top_ratio[14]; /* permille, by light value */
};
QUELMAR_ASSERT_SIZE(quelmar_in_para_cust, 172);

/* Stored and dumped only. */
struct quelmar_in_adv_custom {
    int32_t words[3567];
};
QUELMAR_ASSERT_SIZE(quelmar_in_adv_custom, 14268);

/* A part of a frame of width x height, in any unit. Mind the order of the y bounds. */
struct quelmar_fov_window {
    int32_t cam_id;
    int32_t reserved_0;
    int32_t x_start, x_end; /* left, right */
    int32_t y_end, y_start; /* bottom, top */
    int32_t width, height;
    int32_t reserved_1[2];
};
QUELMAR_ASSERT_SIZE(quelmar_fov_window, 40);

enum { QUELMAR_NO_ISZ_SWITCH = -1 };

/* An in-sensor zoom switch: the two windows show the same part of the scene before and after it. */
struct quelmar_in_isz {
    struct quelmar_fov_window stt, app;
    int32_t first_isz_req; /* the first request after the switch, or QUELMAR_NO_ISZ_SWITCH */
};
QUELMAR_ASSERT_SIZE(quelmar_in_isz, 84);

/* The settings that the statistics were measured with. Their clipping threshold is 2^(10 + cabsb) / cab. */
struct quelmar_in_ltms {
    int32_t cab;   /* clip base */
    int32_t cabsb; /* clip shift */
    int32_t bi;    /* bin interval of the global histogram; 0: no new statistics */
};
QUELMAR_ASSERT_SIZE(quelmar_in_ltms, 12);

struct quelmar_in_traw_stat {
    int32_t mn, rn;
    const void* so; /* never followed */
    const void* ho; /* never followed */
    int32_t cab, cabsb, bi;
    int32_t tle; /* non-zero: jump to the new curves without smoothing */
};
QUELMAR_ASSERT_SIZE(quelmar_in_traw_stat, 40);

/* How the pictures of two cameras overlap. Mind the roles: `slave` says where the slave's picture lies in the master's
 * frame, and the curves are taken from there; `master` says where they go in the slave's frame. For a tele slave,
 * `slave` is a small window and `master` the whole frame. */
struct rt_fov_align {
    int32_t reserved;
    struct quelmar_fov_window master, slave;
};
QUELMAR_ASSERT_SIZE(rt_fov_align, 84);

struct quelmar_in_ae_fov_info {
    uint8_t reserved[8];
    const void* rt_fov_align_ptr; /* struct rt_fov_align; read in sync frames only */
};
QUELMAR_ASSERT_SIZE(quelmar_in_ae_fov_info, 16);

/* The host's own global curve, in linear levels. */
struct quelmar_in_custom_glb {
    uint32_t custom_glb_en;
    uint32_t cust_glb_only; /* non-zero: every block gets the global curve */
    uint32_t x[QUELMAR_CURVE_NODES];
    uint32_t y[QUELMAR_CURVE_NODES];
};
QUELMAR_ASSERT_SIZE(quelmar_in_custom_glb, 272);
QUELMAR_ASSERT_OFFSET(quelmar_in_custom_glb, y, 140);

#endif
