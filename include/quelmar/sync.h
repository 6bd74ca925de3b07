/* Several cameras share one master's curves.
 *
 * The cameras are opened, run and closed through the newer interface, with their camera index (0..7) as camera id.
 * In each frame the host runs quelmar_if3_calc for the master and for each slave (with sync_follower 1), and then
 * one quelmar_if3_sync_calc for each slave. All sync calls must come from one thread, and none may overlap another
 * call for the same slave.
 *
 * How long memory must stay valid:
 *  - All that the items of a sync call point to, the META register buffers included: for that call only. Every call
 *    must bring all eight MASTER items again.
 *  - All that the items of the slave's last quelmar_if3_calc point to: until its sync call has returned. The sync call
 *    reads the slave's AE tables and pipe record again, and its statistics unless master_stats is 1.
 *  - The slave's tuning record is used again too: run and close no other handle of that camera id in between.
 *
 * A sync call replaces the slave's stored COMMON item, so the slave must send its own in every quelmar_if3_calc.
 */
#ifndef QUELMAR_SYNC_H
#define QUELMAR_SYNC_H

#include "abi.h"
#include "inputs.h"
#include "outputs.h"

enum { QUELMAR_SYNC_CAMERAS = 8 };

/* The smaller of `size` and the size of the type's struct is copied. An item with null data is skipped. */
struct sync_item {
    int32_t ci; /* the index of the camera that the item belongs to */
    uint32_t type;
    uint32_t size; /* bytes at data */
    void* data;
};
QUELMAR_ASSERT_SIZE(sync_item, 24);
QUELMAR_ASSERT_OFFSET(sync_item, data, 16);

struct sync_item_list {
    uint32_t count;
    const struct sync_item* items;
};
QUELMAR_ASSERT_SIZE(sync_item_list, 16);

enum quelmar_if3_sync_init_type {
    QUELMAR_IF3_SYNC_INIT_EXT_FUNC = 1 /* struct host_callbacks; they replace no callback */
};

enum quelmar_if3_sync_calc_in_type {
    QUELMAR_IF3_SYNC_CALC_IN_COMMON = 0, /* struct quelmar_sync_common; its ci is the camera to compute */
    /* The master's output items of this frame, and the slave's. */
    QUELMAR_IF3_SYNC_CALC_IN_LTM_PIPE = 1, /* struct quelmar_out_ltm_pipe */
    QUELMAR_IF3_SYNC_CALC_IN_LTM = 2,      /* struct quelmar_out_ltm */
    QUELMAR_IF3_SYNC_CALC_IN_LTMS = 3,     /* struct quelmar_out_ltms */
    /* With the slave's ci. */
    QUELMAR_IF3_SYNC_CALC_IN_SYNC_INFO = 6,    /* struct quelmar_sync_info */
    QUELMAR_IF3_SYNC_CALC_IN_AE_FOV_INFO = 16, /* struct quelmar_in_ae_fov_info */
    /* The master's input items of this frame, with the master's ci. They are not written. */
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_COMMON = 9,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_DB = 10,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_STAT = 11,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE = 12,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_AE_PIPE = 13,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_ISP = 14,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_HLC = 15,
    QUELMAR_IF3_SYNC_CALC_IN_MASTER_LTMS = 17
};

/* With the slave's ci. They are written in online sync only, which the tuning must allow. */
enum quelmar_if3_sync_calc_out_type {
    QUELMAR_IF3_SYNC_CALC_OUT_LTM_PIPE = 0,  /* struct quelmar_out_ltm_pipe */
    QUELMAR_IF3_SYNC_CALC_OUT_LTM = 1,       /* struct quelmar_out_ltm */
    QUELMAR_IF3_SYNC_CALC_OUT_LTMS = 2,      /* struct quelmar_out_ltms */
    QUELMAR_IF3_SYNC_CALC_OUT_LTMS_META = 5, /* struct quelmar_ltms_meta; the host fills it */
    QUELMAR_IF3_SYNC_CALC_OUT_LTM_META = 6   /* struct quelmar_ltm_meta; the host fills it */
};

struct quelmar_sync_common {
    int32_t master_cam;
    int32_t cam_num;
    uint64_t user_id; /* of the slave's handle */
};
QUELMAR_ASSERT_SIZE(quelmar_sync_common, 16);

/* Kept until it is sent again. */
struct quelmar_sync_info {
    int32_t offline_sync; /* 1: even without online sync, the slave's next frame starts from the master's curves */
    int32_t label;        /* only logged */
    int32_t reserved_0[3];
    int32_t master_pass_only; /* 1: take in the master's inputs, and compute no slave frame */
    int32_t reserved_1;
    int32_t master_stats; /* 1: the slave frame works on the master's statistics, else on its own */
};
QUELMAR_ASSERT_SIZE(quelmar_sync_info, 32);
QUELMAR_ASSERT_OFFSET(quelmar_sync_info, master_pass_only, 20);

/* `list_size` must be sizeof(struct sync_item_list). */
QUELMAR_API void quelmar_if3_sync_init(const struct sync_item_list* list, int32_t list_size);

/* Does nothing when the COMMON item names a camera above 7, or a master outside 0..7. A negative camera is 0. */
QUELMAR_API void quelmar_if3_sync_calc(const struct sync_item_list* in, const void* unused,
                                       const struct sync_item_list* out);

/* Has nothing to free. */
QUELMAR_API void quelmar_if3_sync_delete(void);

#endif
