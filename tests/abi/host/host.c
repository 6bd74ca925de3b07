/* The least that a host can do, in C. With no statistics yet, it is given the identity. */
#include <quelmar/quelmar.h>

int main(void) {
    static struct quelmar_out_ltm ltm;
    struct quelmar_common common = {.igls = 1, .load_type = 1};
    const struct item in_item = {QUELMAR_IF3_CALC_IN_COMMON, sizeof common, &common};
    const struct item out_item = {QUELMAR_IF3_CALC_OUT_LTM, sizeof ltm, &ltm};
    const struct item_list in = {1, &in_item};
    const struct item_list out = {1, &out_item};

    quelmar_if3_init(0, 1, &in, NULL, NULL);
    quelmar_if3_calc(0, 1, &in, NULL, &out);
    quelmar_if3_delete(0, 1);
    return ltm.ltm_curve_grid_a.curves[0][16] == 2048 ? 0 : 1;
}
