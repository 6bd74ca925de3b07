// The LTMS output item: the settings to measure the next statistics with.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_outputs.h"

namespace quelmar {

// The top of the block histograms' range, and so the highest knee.
constexpr int32_t blkhist_max = (1 << 18) - 1;

// Of the global histogram without HDR: 255 such bins reach 65535.
constexpr int32_t plain_bin_interval = 257;

quelmar_out_ltms make_ltms_item(const alg2_out_ltms& result);

void quelmar_if3_post_ltms_calc(const log_context& log, const alg2_out_ltms& result, quelmar_out_ltms& item,
                                const quelmar_ltms_meta& meta);

// The settings for a whole frame without HDR.
void quelmar_if3_post_ltms_default(quelmar_out_ltms& item);

}  // namespace quelmar
