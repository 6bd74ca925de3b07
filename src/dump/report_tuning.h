// The tuning sections of the report. They list the simulation's parameters, of which alg2 has few: the others are 0.
#pragma once

#include <cstdio>

#include "records/alg2_inputs.h"

namespace quelmar {

void write_tuning_list(FILE* file, const alg2_in_param& param, int32_t lv_x10);

// In the form of a C initializer.
void write_tuning_initializer(FILE* file, int32_t local_tone_mode);

}  // namespace quelmar
