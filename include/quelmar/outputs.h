/* Layouts of the output items of the newer interface. */
#ifndef QUELMAR_OUTPUTS_H
#define QUELMAR_OUTPUTS_H

#include "abi.h"

/* Block (row, column) is curves[row * ltm_blk_x_num + column]. Node i of a curve is the gamma level that the linear
 * level ltm_clip_th x (i / 32)^2.2 comes out as. */
struct quelmar_curve_grid {
    int32_t curves[QUELMAR_MAX_BLOCKS][QUELMAR_CURVE_NODES];
    int32_t reserved[QUELMAR_MAX_BLOCKS];
};

struct quelmar_out_ltm {
    int32_t ltm_curve_cp_sel;                   /* 0 */
    struct quelmar_curve_grid ltm_curve_grid_a; /* smoothed over time; register set 1 */
    struct quelmar_curve_grid ltm_curve_grid_b; /* this frame's target; register set 2 */
    int32_t ltm_blk_y_num, ltm_blk_x_num;
    int32_t ltm_clip_th; /* of grid a; linear level, 4095..2^24 */
    int32_t ltm_clip_th_copy;
    int32_t ltm_map_log_en;
    int32_t ltm_wgt_log_en;
    int32_t ltm_nontran_map_type;
    int32_t ltm_tran_map_type;
    int32_t ltm_tran_wgt_type;
    int32_t ltm_tran_wgt;
    int32_t ltm_range_scl;
    int32_t ltm_w7356; /* 63 */
    int32_t ltm_gamma_en;
    int32_t ltm_clip_th_2; /* of grid b */
    int32_t ltm_w7359;
    int32_t ltm_blk_strength; /* 0..255 */
    int32_t ltm_w7361;
    int32_t ltm_w7362;
    int32_t ltm_blk_vals[QUELMAR_MAX_BLOCKS]; /* each block's clipping bound, gamma level */
    int32_t curve_x_divisor;
    int32_t clip_max;
    int32_t clip_lb;
    int32_t is_glb_only;
    int32_t ltm_gtm_table[165]; /* gamma levels; zeros unless the tuning asks for companding */
};
QUELMAR_ASSERT_SIZE(quelmar_out_ltm, 30560);
QUELMAR_ASSERT_OFFSET(quelmar_out_ltm, ltm_curve_grid_b, 4 * 3673);
QUELMAR_ASSERT_OFFSET(quelmar_out_ltm, ltm_blk_y_num, 4 * 7345);
QUELMAR_ASSERT_OFFSET(quelmar_out_ltm, ltm_clip_th_2, 4 * 7358);
QUELMAR_ASSERT_OFFSET(quelmar_out_ltm, ltm_blk_vals, 4 * 7363);

/* The settings to measure the next statistics with. */
struct quelmar_out_ltms {
    int32_t hw_ct;        /* clipping threshold of the block histograms, linear level */
    int32_t bin_interval; /* of the global histogram, linear levels */
    int32_t ltms_w2;      /* 1 */
    int32_t blkhist_lb, blkhist_mb, blkhist_ub;
    int32_t blkhist_int1, blkhist_int2;
    int32_t clp_startbin, clp_hlthd;
    int32_t clp_lb, clp_hb;
    int32_t win_x0, win_y0, win_x1, win_y1; /* permille of the sensor size */
    int32_t ltms_param_127;
    int32_t ltms_w17; /* 5 */
    int32_t ltms_w18; /* 1024 */
};
QUELMAR_ASSERT_SIZE(quelmar_out_ltms, 76);

/* What the rest of the camera pipeline needs to know of the tone mapping. Gamma levels unless said. */
struct quelmar_ltm_pipe {
    int32_t bn;  /* curve points: 33 */
    int32_t gct; /* global clipping threshold */
    int32_t ltm_x[QUELMAR_CURVE_NODES];
    int32_t reserved_0[32];
    int32_t ltm_x2[QUELMAR_CURVE_NODES];
    int32_t reserved_1[32];
    int32_t ece;
    int32_t lxab;
    int32_t lxa[QUELMAR_CURVE_NODES]; /* the input levels that give 24 fixed output levels; the rest is 0 */
    int32_t reserved_2;
    int32_t tail_table[17];
    int32_t reserved_3[33];
    int32_t ca;
    int32_t mx; /* the linear level that the anchors count as 4095 */
    int32_t at_tone[3], at_thd[3];
    int32_t ant_tone[3], ant_thd[3];
    int32_t am;
    int32_t lc[17];
    int32_t hdr_ra; /* HDR ratio, permille */
    int32_t gen_curve_mode;
    int32_t isz_pending; /* 1 while the ISZ item names a switch */
    int32_t cae_6p_en;
    int32_t param_echo_296;
};
QUELMAR_ASSERT_SIZE(quelmar_ltm_pipe, 1020);
QUELMAR_ASSERT_OFFSET(quelmar_ltm_pipe, lxa, 4 * 134);
QUELMAR_ASSERT_OFFSET(quelmar_ltm_pipe, mx, 4 * 219);
QUELMAR_ASSERT_OFFSET(quelmar_ltm_pipe, hdr_ra, 4 * 250);

struct quelmar_out_ltm_pipe {
    struct quelmar_ltm_pipe pipe;
    int32_t reserved;
};
QUELMAR_ASSERT_SIZE(quelmar_out_ltm_pipe, 1024);

/* Fixed defaults. */
struct quelmar_out_gtm {
    int32_t head[5]; /* 1, 4095, 4095, 4095, 12 */
    int32_t reserved_0[64];
    int32_t gtm_w69; /* 0 */
    int32_t reserved_1[192];
};
QUELMAR_ASSERT_SIZE(quelmar_out_gtm, 1048);

struct quelmar_out_exif {
    int32_t ltm_gain; /* Q10 */
    int32_t exif_w1[3];
    int32_t exif_ver;
    int32_t lv_x10;
    int32_t exif_w6;
    int32_t gct;
    int32_t exif_w8[2];
    int32_t reserved_0[178];
    int32_t exif_ver2;
    int32_t exif_six;
    int32_t para_0, para_1;
    int32_t param_version;
    int32_t reserved_1;
    int32_t ref_point_lnr;
    int32_t exif_w195;
    int32_t reserved_2[18];
    int32_t param_id;
    uint32_t db_ids[17]; /* the tuning key without its last id */
    int32_t reserved_3[13];
    int32_t quelmar_gain_ra;
    int32_t reserved_4;
    int32_t ltm_gain_lnr;
    int32_t pipe_level[24];
    int32_t reserved_5[12];
    int32_t win_x0, win_y0, win_x1, win_y1;
    int32_t dr; /* permille of a stop */
    int32_t mx;
    int32_t ltmso_ct;
    int32_t mt_gain;
    int32_t reserved_6[12];
    int32_t anchor_tone_lnr[3];
    int32_t reserved_7;
    int32_t anchor_thd_lnr[3];
    int32_t reserved_8[93];
};
QUELMAR_ASSERT_SIZE(quelmar_out_exif, 1616);
QUELMAR_ASSERT_OFFSET(quelmar_out_exif, exif_ver2, 4 * 188);
QUELMAR_ASSERT_OFFSET(quelmar_out_exif, param_id, 4 * 214);
QUELMAR_ASSERT_OFFSET(quelmar_out_exif, quelmar_gain_ra, 4 * 245);
QUELMAR_ASSERT_OFFSET(quelmar_out_exif, win_x0, 4 * 284);
QUELMAR_ASSERT_OFFSET(quelmar_out_exif, anchor_tone_lnr, 4 * 304);

/* Always zero. */
struct quelmar_out_adv {
    int32_t words[7280];
};
QUELMAR_ASSERT_SIZE(quelmar_out_adv, 29120);

/* Always zero. */
struct quelmar_out_lut {
    int32_t words[1087];
};
QUELMAR_ASSERT_SIZE(quelmar_out_lut, 4348);

struct quelmar_out_ltm_gain {
    int32_t gain;      /* on linear levels */
    int32_t gain_base; /* 1024 */
};
QUELMAR_ASSERT_SIZE(quelmar_out_ltm_gain, 8);

/* The global curve, in linear levels. */
struct quelmar_out_ltm_glb {
    int32_t enable;
    int32_t x[QUELMAR_CURVE_NODES];
    int32_t y[QUELMAR_CURVE_NODES];
    int32_t node_num;
};
QUELMAR_ASSERT_SIZE(quelmar_out_ltm_glb, 272);

enum { QUELMAR_LTM_REG_BYTES = 7944, QUELMAR_LTMS_REG_BYTES = 48 };

/* The host's buffer for one register set. Bits that the library does not own keep their values, and a buffer that is
 * smaller than a whole set is not written. */
struct quelmar_reg_buffer {
    void* buffer;
    uint32_t size; /* bytes */
    uint32_t reserved;
};

struct quelmar_ltm_meta {
    struct quelmar_reg_buffer reg1, reg2;
};
QUELMAR_ASSERT_SIZE(quelmar_ltm_meta, 32);

struct quelmar_ltms_meta {
    struct quelmar_reg_buffer reg;
};
QUELMAR_ASSERT_SIZE(quelmar_ltms_meta, 16);

#endif
