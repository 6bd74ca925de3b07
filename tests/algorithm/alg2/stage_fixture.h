/*
 * Owns the input and output records of one stage and lends out references and a view.
 */
#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "algorithm/alg2/stage_in.h"
#include "support/environment.h"
#include "support/tone_checks.h"

namespace quelmar::test {

// The records around one stage, with the plain inputs.
struct stage_records {
    stage_records() { set_plain_inputs(in); }

    std::unique_ptr<alg2_input_set> inputs = std::make_unique<alg2_input_set>();
    std::unique_ptr<alg2_output_set> outputs = std::make_unique<alg2_output_set>();
    // Must follow the two owners: members are initialised in declaration order, and these
    // dereference them.
    alg2_input_set& in = *inputs;
    alg2_output_set& out = *outputs;
    alg2_stage_in view = stage_in_of(in, out);
    log_context log{};
};

}  // namespace quelmar::test
