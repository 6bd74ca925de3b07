// The clipping threshold of the tone stages, and the settings of the next frame's statistics.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/alg2_outputs.h"

namespace quelmar {

struct alg2_full_data;

// Thresholds are linear levels.
struct full_ltms_info {
    int32_t ltms_ct_hist;      // from the histogram, without the digital gain
    int32_t ltms_ct_ev;        // at the exposure that will be applied
    int32_t ltms_gct;          // for the next statistics
    int32_t ltm_clipping_thd;  // for the tone stages
    int32_t ltms_hw_ct;        // ltms_gct as the hardware will apply it
    int32_t ltms_bin_interval;
    int32_t hlc_gma;   // the highlight limit
    int32_t pred_HLC;  // the high bound under highlight protection
};

inline void init_ltms_info(full_ltms_info& info) {
    info.ltms_hw_ct = 4095;
    info.ltms_bin_interval = 257;
    info.pred_HLC = 4095;
}

void quelmar_alg2_get_vhdr_ltms_info(const log_context& log, alg2_full_data& data, const alg2_input_set& in,
                                     alg2_out_ltms& out);

}  // namespace quelmar
