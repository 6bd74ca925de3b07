// The fuzzers start from the simulated camera's sound inputs and let the fuzzer's bytes spoil them, so that even a
// short input reaches deep. Pointers stay valid; every other bit is hostile.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <memory>
#include <span>

#include "curvekit_control.h"
#include "simulated_camera.h"

namespace fuzz {

using input = FuzzedDataProvider;

// Small numbers, the ends of ranges and anything else.
int32_t hostile_word(input& in);

// Overwrites a few 32-bit words of the memory, or a run of them. It must hold no pointer.
void spoil_bytes(input& in, std::span<std::byte> memory);

template <typename T>
void spoil(input& in, T& record) {
    spoil_bytes(in, std::as_writable_bytes(std::span(&record, 1)));
}

// Puts the process back to a known state: default tuning, no properties, and log lines formatted and thrown away.
void reset_environment();

// Changes the stand-in's tuning record, on top of the changes since the reset.
void spoil_tuning(input& in);
void set_tuning_word(size_t word, int32_t value);

// Changes the debug properties. Dump rings stay small, and dump files go nowhere.
void spoil_properties(input& in);

// A camera that has exposed one of a few scenes.
std::unique_ptr<simulated::camera> make_camera(input& in);

// Spoils what a camera sends in a frame. Its pointers become null or stay valid, and the tables behind them stay as
// large as the row sizes say.
void spoil_camera(input& in, simulated::camera& camera);

}  // namespace fuzz
