// What a dump unit holds. One table a layer drives the writer, the size and the reader.
#pragma once

#include <span>

#include "handle/handle.h"

namespace quelmar {

// A unit is written in two passes: the state that the frame starts from, then what it saw and made.
enum class dump_pass { before_frame, after_frame };

// The tags that need more than a plain copy.
enum special_tag : uint32_t {
    tag_common = 114,
    tag_ae_state = 132,
    tag_raw_stat = 156,
    tag_ae_block = 157,
    tag_app_calc_table = 158,
    tag_stt_calc_table = 159,
    tag_app_exp_table = 160,
    tag_stt_exp_table = 161,
    tag_pipe_info = 162,
    tag_tsf_info = 163,
    tag_tsf_table = 164,
    tag_ae_state_reduced = 188,
};

struct record_spec {
    uint32_t tag;
    dump_pass pass;
    uint32_t levels;  // bit n: written at level n
    size_t offset;    // in the handle: of the member, or of the pointer that leads to the host's memory
    uint32_t size;

    bool is_host_memory() const { return tag >= tag_raw_stat && tag <= tag_tsf_table; }
    bool is_at(uint32_t level) const { return level < 32 && (levels >> level & 1) != 0; }
};

struct dump_layer {
    const char* reader;  // its name in the log
    const char* role;
    std::span<const record_spec> records;

    const record_spec* find(uint32_t tag) const;
};

// In the order in which they are written and read.
enum { handle_layer, controller_layer, preproc_layer, alg2_layer, postproc_layer, layer_count };
extern const std::array<dump_layer, layer_count> dump_layers;

// The bytes that one layer's records take at a level, both passes together.
uint32_t get_dump_size(const dump_layer& layer, uint32_t level);

// The bytes of a whole unit.
uint32_t dump_unit_size(uint32_t level);

}  // namespace quelmar
