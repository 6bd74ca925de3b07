// A host of the older interface, looking at a still scene. It owns all the memory that its records point to.
#pragma once

#include <quelmar/quelmar.h>

#include <memory>

namespace simulated {

struct older_camera {
    alignas(8) unsigned char state[QUELMAR_IF2_STATE_BYTES];
    quelmar_if2_init_in init;
    quelmar_if2_calc_in calc;
    quelmar_if2_out out;

    quelmar_if2_tuning tuning;
    quelmar_if2_ltmsgo ltmsgo;
    quelmar_if2_ltmsbo ltmsbo;
    quelmar_tsf_table tsf_table;
};

// With a zero-filled state, and inputs that are ready for the init.
std::unique_ptr<older_camera> make_older_camera();

// Takes the next frame: measures ten stops, which end at four times white, with the settings in `out.ltms`.
void expose(older_camera& camera);

}  // namespace simulated
