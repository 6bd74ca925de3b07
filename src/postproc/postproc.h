// Turns the algorithm's output records into the host's output items and register sets.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_in_param.h"
#include "records/alg2_outputs.h"
#include "records/case_info.h"
#include "records/item_tables.h"

namespace quelmar {

// Set in every frame, each 0 or 1.
struct post_ltm_flags {
    uint8_t ltm_gamma_sel;
    uint8_t ltm_dbg_luma_en;
};

// One word an item, and for some a spare that only keyframes dump. Only the LTM item writes its word.
struct if3_postproc_state {
    int32_t adv, adv_spare;
    alignas(4) post_ltm_flags ltm;
    int32_t ltm_spare;
    int32_t ltms, ltms_spare;
    words<3> init_only;
    int32_t gtm, gtm_spare;
    int32_t exif;
    int32_t dump;
    int32_t ltm_pipe, ltm_pipe_spare;
    int32_t lut, lut_spare;
    int32_t ltm_glb, ltm_glb_spare;
    int32_t reserved;
};
static_assert(sizeof(if3_postproc_state) == 20 * 4);
ASSERT_WORD(if3_postproc_state, ltm, 2);
ASSERT_WORD(if3_postproc_state, gtm, 9);
ASSERT_WORD(if3_postproc_state, ltm_glb, 17);

// The platform is log.chip_id. No item needs an init.
void quelmar_if3_alg2_postproc_calc(const log_context& log, if3_postproc_state& state, const alg2_output_set& results,
                                    const alg2_in_param& param, const quelmar_common& common,
                                    const if3_calc_out_table& out, const case_info& frame);

}  // namespace quelmar
