// The items that come from auto exposure.
#pragma once

#include "diagnostics/log.h"
#include "records/alg2_inputs.h"
#include "records/case_info.h"
#include "utility/host_memory.h"

namespace quelmar {

// One row of an exposure or calc table. A row size below 1 is the default; a shorter row
// leaves the rest of `row` as it is.
template <typename Row>
void read_row(const void* table, int32_t index, int32_t host_row_size, Row& row) {
    static_assert(offsetof(quelmar_exp_table, rows) == offsetof(quelmar_calc_table, rows));
    const size_t row_size = host_row_size > 0 ? size_t(host_row_size) : sizeof row;
    copy_at_most(row, bytes_at(table, offsetof(quelmar_exp_table, rows) + index * row_size), row_size);
}

// The rows last chosen from the host's tables. The statistics ones serve until there are new statistics.
struct ae_item_state {
    quelmar_exp_row exp_stat, exp_apply;
    quelmar_calc_row calc_stat, calc_apply;
    int32_t app_cnt, stt_cnt;  // exposures in a frame
};
static_assert(sizeof(ae_item_state) == 240);  // dumped byte for byte
ASSERT_WORD(ae_item_state, calc_apply, 45);

struct ae_item_in {
    quelmar_in_ae& ae;  // a capture frame points its applied tables at the statistics ones, for good
    const quelmar_common& common;
    const alg2_in_param& param;
    const alg2_in_pipe& pipe;
};

void quelmar_if3_ae_calc(const log_context& log, ae_item_state& state, const ae_item_in& in, alg2_in_ae& out,
                         const case_info& frame);

void quelmar_if3_custom_glb_calc(const quelmar_in_custom_glb& custom_glb, alg2_in_custom_glb& out,
                                 const case_info& frame);

// `fov_info` may be null.
void quelmar_if3_ae_fov_calc(const log_context& log, const quelmar_in_ae_fov_info* fov_info, alg2_in_ae_fov& out,
                             const case_info& frame);

}  // namespace quelmar
