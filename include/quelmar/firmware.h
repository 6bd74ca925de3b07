/* The firmware side: a caller without an open camera hands over one frame in packed blobs.
 *
 * For each frame, call the LTMS part and then the LTM part. The first leaves the clipping threshold and the bin
 * interval for the second in values that the whole process shares, so the two calls of different frames must not
 * interleave.
 *
 * Every pointer must be valid during the call; none is kept. None may be null unless it says so: with a null pointer,
 * or without tuning, a call writes nothing. Problems are reported in the log only. Of a record that is passed with its
 * length, bytes beyond that length count as 0.
 *
 * `platform` is a chip id. Chips 0 and 3116, the generic ones, have forms of their own and get no registers.
 */
#ifndef QUELMAR_FIRMWARE_H
#define QUELMAR_FIRMWARE_H

#include "abi.h"
#include "if2.h"
#include "if3.h"

/* The blob of a generic chip. No pointer inside these items is followed. */
struct sw_ltm_fixed_blob {
    struct quelmar_common common;
    struct quelmar_db db;
    struct quelmar_in_stat stat;
    struct quelmar_in_ae ae; /* acss and aess are the row sizes of the tables that come with the blob */
    struct quelmar_in_ae_pipe ae_pipe;
    struct quelmar_in_isp isp;
    struct quelmar_in_isz isz;
    struct quelmar_in_hlc hlc;
    struct quelmar_in_ltms ltms; /* not used: what the LTMS part left takes its place */
};
QUELMAR_ASSERT_OFFSET(sw_ltm_fixed_blob, ae, 288);
QUELMAR_ASSERT_OFFSET(sw_ltm_fixed_blob, isz, 448);
QUELMAR_ASSERT_OFFSET(sw_ltm_fixed_blob, ltms, 544);

enum sw_ltm_sub_record {
    QUELMAR_SW_LTM_COMMON = 0,
    QUELMAR_SW_LTM_DB = 1,
    QUELMAR_SW_LTM_STAT = 2,
    QUELMAR_SW_LTM_AE = 3,
    QUELMAR_SW_LTM_AE_PIPE = 4,
    QUELMAR_SW_LTM_ISP = 5,
    QUELMAR_SW_LTM_ISZ = 6,
    QUELMAR_SW_LTM_HLC = 7,
    QUELMAR_SW_LTM_LTMS = 8
};

/* The blob of any other chip has the same items anywhere behind this table, which enum sw_ltm_sub_record indexes. Each
 * must lie inside the caller's memory; one whose offset or size is below 1 counts as all zeros. */
struct sw_ltm_blob {
    int32_t offset[20]; /* bytes from the start of the table */
    int32_t size[20];
};
QUELMAR_ASSERT_SIZE(sw_ltm_blob, 160);

/* Of each pair of tables, the first row whose `valid` is set counts. */
struct sw_ltms_in {
    const void* ltms_reg_in;   /* the LTMS registers in force: 1 word is read, on a generic chip 16 */
    const void* stat_info;     /* a blob; only the row sizes of its AE item count */
    const void* exp_tbl_stat;  /* struct quelmar_exp_table */
    const void* calc_tbl_stat; /* struct quelmar_calc_table */
    const void* exp_tbl_app;
    const void* calc_tbl_app;
    uint8_t reserved[24];
    uint32_t hdr_ratio; /* permille */
    int32_t platform;
};
QUELMAR_ASSERT_SIZE(sw_ltms_in, 80);
QUELMAR_ASSERT_OFFSET(sw_ltms_in, hdr_ratio, 72);

struct sw_ltms_out {
    /* Generic chips: struct quelmar_out_ltms. Others: a pointer to QUELMAR_LTMS_REG_BYTES, which are all written. */
    void* ltms;
};
QUELMAR_ASSERT_SIZE(sw_ltms_out, 8);

/* The other chips' block statistics end before val_b. */
enum { QUELMAR_SW_LTM_SHORT_BLOCK_BYTES = 144 };
QUELMAR_ASSERT_OFFSET(quelmar_if2_block_stat, val_b, QUELMAR_SW_LTM_SHORT_BLOCK_BYTES);

struct sw_ltm_in {
    const void* blob;     /* struct sw_ltm_fixed_blob or struct sw_ltm_blob */
    const void* exp_tbl;  /* struct quelmar_exp_table */
    const void* calc_tbl; /* struct quelmar_calc_table */
    const void* tsf_tbl;  /* struct quelmar_tsf_table, or null */
    uint8_t reserved[8];
    const void* pipe_ptr; /* struct quelmar_pipe_info, or null */
    const void* glb_stat; /* struct quelmar_if2_ltmsgo */
    const void* blk_stat; /* one struct quelmar_if2_block_stat a block, whole or short, in rows of common.bx */
    const char* db_arg0;  /* the paths of the tuning database, or null */
    const char* db_arg1;
    uint32_t hdr_ratio; /* permille */
    int32_t platform;
};
QUELMAR_ASSERT_SIZE(sw_ltm_in, 88);
QUELMAR_ASSERT_OFFSET(sw_ltm_in, pipe_ptr, 40);
QUELMAR_ASSERT_OFFSET(sw_ltm_in, hdr_ratio, 80);

struct sw_ltm_out {
    void* ltm;      /* generic chips: struct quelmar_out_ltm; others: a struct quelmar_ltm_meta that the caller fills */
    void* ltm_pipe; /* struct quelmar_out_ltm_pipe */
};
QUELMAR_ASSERT_SIZE(sw_ltm_out, 16);

enum quelmar_if3_ltm_ct_refined_in_type {
    QUELMAR_IF3_LTM_CT_REFINED_IN_COMMON = 0 /* struct quelmar_ct_refined */
};

/* The three values are read and replaced. */
struct quelmar_ct_refined {
    uint32_t gain; /* Q10, and not divided out: the thresholds come back in Q10 too */
    uint32_t reserved;
    uint32_t* clip_th_base;
    uint32_t* clip_th_base_shift;
    uint32_t* hw_ct;
};
QUELMAR_ASSERT_SIZE(quelmar_ct_refined, 32);

/* Gives the settings to measure the next statistics with. The ids are not read. */
QUELMAR_API void quelmar_if3_sw_ltms_fw_ltms_part(int32_t cam_id, uint64_t user_id, const struct sw_ltms_in* in,
                                                  uint32_t in_length, const struct sw_ltms_out* out,
                                                  uint32_t out_length);

/* Opens a camera, runs one frame without smoothing, and closes the camera, even one that was open before. */
QUELMAR_API void quelmar_if3_sw_ltms_fw_ltm_part(int32_t cam_id, uint64_t user_id, const struct sw_ltm_in* in,
                                                 uint32_t in_length, const struct sw_ltm_out* out, uint32_t out_length);

/* Multiplies a clipping threshold by a gain. The camera must be open. */
QUELMAR_API void quelmar_if3_ltm_ct_refined(int32_t cam_id, uint64_t user_id, const struct item_list* in);

/* Does nothing. */
QUELMAR_API void quelmar_if3_ltms_refined(int32_t cam_id, uint64_t user_id);

/* Fills the two META output items with null buffers and the sizes that the chip of the COMMON input item needs. */
QUELMAR_API void quelmar_if3_get_fw_info(const struct item_list* in, const void* unused, const struct item_list* out);

#endif
