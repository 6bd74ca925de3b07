// The host's items as they arrived (log bit 4).
#pragma once

#include "diagnostics/log.h"
#include "records/item_tables.h"

namespace quelmar {

void check_init_input_data(const log_context& log, const quelmar_common& common, const quelmar_db& db);

void check_calc_input_data(const log_context& log, const if3_calc_in_table& in);

}  // namespace quelmar
