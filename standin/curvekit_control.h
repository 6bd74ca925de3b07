// What tests can do with the stand-in tuning library. The maker's library has none of this.
#pragma once

#include "default_tuning.h"

namespace standin {

constexpr int32_t param_id = 1;

// Every later query returns a copy of these words. Not while a frame is running.
void set_tuning(const tuning_words& words);
// Every later query fails.
void set_no_tuning();
// Back to the default tuning and no calls.
void reset_curvekit();

struct curvekit_calls {
    int inits = 0;
    int queries = 0;
    int deletes = 0;
    quelmar::curvekit_init_record last_init;
    quelmar::curvekit_key_record last_query;
    quelmar::curvekit_key_record last_delete;
};
curvekit_calls calls_so_far();

}  // namespace standin
