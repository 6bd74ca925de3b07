/* The newer interface: one handle per (camera id, user_id), driven by lists of typed items.
 *
 * The functions return nothing; problems are reported in the log. Calls for one handle must come from one thread at
 * a time, and different handles may run in parallel. At most 30 handles exist at once.
 */
#ifndef QUELMAR_IF3_H
#define QUELMAR_IF3_H

#include "abi.h"
#include "inputs.h"
#include "outputs.h"

/* The smaller of `size` and the size of the type's struct is copied. An item with null data is skipped. */
struct item {
    uint32_t type;
    uint32_t size; /* bytes at data */
    void* data;
};
QUELMAR_ASSERT_SIZE(item, 16);

struct item_list {
    uint32_t count;
    const struct item* items;
};
QUELMAR_ASSERT_SIZE(item_list, 16);
QUELMAR_ASSERT_OFFSET(item_list, items, 8);

enum quelmar_if3_init_in_type {
    QUELMAR_IF3_INIT_IN_COMMON = 0, /* struct quelmar_common */
    QUELMAR_IF3_INIT_IN_DB = 1      /* struct quelmar_db */
};

enum quelmar_if3_calc_in_type {
    QUELMAR_IF3_CALC_IN_COMMON = 0,       /* struct quelmar_common */
    QUELMAR_IF3_CALC_IN_DB = 1,           /* struct quelmar_db */
    QUELMAR_IF3_CALC_IN_STAT = 2,         /* struct quelmar_in_stat */
    QUELMAR_IF3_CALC_IN_AE = 3,           /* struct quelmar_in_ae */
    QUELMAR_IF3_CALC_IN_AE_PIPE = 4,      /* struct quelmar_in_ae_pipe */
    QUELMAR_IF3_CALC_IN_ISP = 5,          /* struct quelmar_in_isp */
    QUELMAR_IF3_CALC_IN_HLC = 6,          /* struct quelmar_in_hlc */
    QUELMAR_IF3_CALC_IN_PARA_CUST = 7,    /* struct quelmar_in_para_cust */
    QUELMAR_IF3_CALC_IN_ADV_CUSTOM = 8,   /* struct quelmar_in_adv_custom */
    QUELMAR_IF3_CALC_IN_ISZ = 9,          /* struct quelmar_in_isz */
    QUELMAR_IF3_CALC_IN_LTMS = 11,        /* struct quelmar_in_ltms */
    QUELMAR_IF3_CALC_IN_TRAW_STAT = 12,   /* struct quelmar_in_traw_stat */
    QUELMAR_IF3_CALC_IN_LTM_STOP = 14,    /* uint32_t; 1 skips the frame and copies no output */
    QUELMAR_IF3_CALC_IN_AE_FOV_INFO = 15, /* struct quelmar_in_ae_fov_info */
    QUELMAR_IF3_CALC_IN_CUSTOM_GLB = 16   /* struct quelmar_in_custom_glb */
};

enum quelmar_if3_calc_out_type {
    QUELMAR_IF3_CALC_OUT_LTM = 0,        /* struct quelmar_out_ltm */
    QUELMAR_IF3_CALC_OUT_LTMS = 1,       /* struct quelmar_out_ltms */
    QUELMAR_IF3_CALC_OUT_LTM_PIPE = 2,   /* struct quelmar_out_ltm_pipe */
    QUELMAR_IF3_CALC_OUT_GTM = 3,        /* struct quelmar_out_gtm */
    QUELMAR_IF3_CALC_OUT_DUMP = 4,       /* struct dump_buff; five buffers are used in turn */
    QUELMAR_IF3_CALC_OUT_EXIF = 5,       /* struct quelmar_out_exif */
    QUELMAR_IF3_CALC_OUT_ADV = 6,        /* struct quelmar_out_adv */
    QUELMAR_IF3_CALC_OUT_LUT = 10,       /* struct quelmar_out_lut */
    QUELMAR_IF3_CALC_OUT_LTM_GAIN = 11,  /* struct quelmar_out_ltm_gain */
    QUELMAR_IF3_CALC_OUT_LTMS_META = 12, /* struct quelmar_ltms_meta; the host fills it */
    QUELMAR_IF3_CALC_OUT_LTM_META = 13,  /* struct quelmar_ltm_meta; the host fills it */
    QUELMAR_IF3_CALC_OUT_LTM_GLB = 14    /* struct quelmar_out_ltm_glb */
};

/* Opens the camera, or refreshes the callbacks and debug switches of an open one. `out` may be null. */
QUELMAR_API void quelmar_if3_init(int32_t cam_id, uint64_t user_id, const struct item_list* in, const void* unused,
                                  const struct item_list* out);

/* Runs one frame. An input or META item that a frame leaves out keeps its last content, pointers included: what
 * those point to must stay valid until the item is sent again or the camera is closed. */
QUELMAR_API void quelmar_if3_calc(int32_t cam_id, uint64_t user_id, const struct item_list* in, const void* unused,
                                  const struct item_list* out);

QUELMAR_API void quelmar_if3_delete(int32_t cam_id, uint64_t user_id);

/* The opaque handle of an open camera, or null. */
QUELMAR_API void* quelmar_memory_select(int32_t cam_id, uint64_t user_id);

#endif
