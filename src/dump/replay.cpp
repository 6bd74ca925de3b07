/*
 * Rebuilds a handle from one unit of a dump. The handle layer comes first: its plain records are
 * copied over the handle's members, while host memory goes into one block that the handle keeps.
 * The pointers are then turned to that block or set to null. The other layers follow in their
 * order, and the counts are limited last, since a copy may bring in a count too large for its
 * array. Each step relies on what the earlier ones wrote, so the order has to stay.
 */
#include "dump/replay.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "dump/buffers.h"
#include "dump/layers.h"

namespace quelmar {

// A dump holds the head of a table whose rows are larger than usual; the rest reads as zeros.
constexpr size_t max_row_size = sizeof(quelmar_exp_table);
using ae_table_block = std::array<std::byte, offsetof(quelmar_exp_table, rows) + QUELMAR_AE_TABLE_ROWS * max_row_size>;

// One zeroed allocation that takes the place of the memory the host passed by pointer. The first
// host record makes it, and later replays use it again for as long as handle.replayed is set.
struct replay_memory {
    quelmar_raw_stat raw_stat;
    std::array<std::byte, 900> ae_block;
    std::array<ae_table_block, 4> ae_tables;  // in the order of their tags
    quelmar_pipe_info pipe_info;
    quelmar_tsf_info tsf_info;
    quelmar_tsf_table tsf_table;
};

namespace {

using tag_set = std::bitset<256>;

// The tag has to be one for which is_host_memory() holds. The default branch takes the table tags
// 158 to 161: tag_app_exp_table gives 160 - 158 = 2, the third table. Another tag would index
// outside the array.
void* block_for(replay_memory& memory, uint32_t tag) {
    switch (tag) {
        case tag_raw_stat:
            return &memory.raw_stat;
        case tag_ae_block:
            return &memory.ae_block;
        case tag_pipe_info:
            return &memory.pipe_info;
        case tag_tsf_info:
            return &memory.tsf_info;
        case tag_tsf_table:
            return &memory.tsf_table;
        default:
            return &memory.ae_tables[tag - tag_app_calc_table];
    }
}

// Returns false when there is no memory for it.
bool restore_host_memory(if3_handle& handle, const record_spec& spec, std::span<const std::byte> data) {
    if (handle.replayed == nullptr)
        handle.replayed = static_cast<replay_memory*>(std::calloc(1, sizeof(replay_memory)));
    if (handle.replayed == nullptr) {
        if (spec.tag == tag_tsf_table) {
            LOG_ALWAYS(handle.log, dump_layers[handle_layer].reader, "Warning tsf table malloc fail\n");
        }
        return false;
    }
    void* block = block_for(*handle.replayed, spec.tag);
    // An earlier replay may have left a longer record here, so the block is cleared first and a
    // short record reads as zeros past its end. Both calls go by spec.size, which must not exceed
    // the block.
    std::memset(block, 0, spec.size);
    std::memcpy(block, data.data(), std::min<size_t>(data.size(), spec.size));
    return true;
}

// Older dumps have exposure rows of 48 bytes in the AE state. Log readers match the fixed line numbers.
void ae_data_dn_fix_kr5_to_kr6_incompatability(ae_item_state& state, uint32_t data_size) {
    struct member {
        const char* name;
        int old_offset, new_offset, old_size;
    };
    // The old offsets are running sums of the old sizes: 48 + 48 = 96, 96 + 52 = 148, 148 + 52 =
    // 200, 200 + 4 = 204, and the last member ends at 208, the old state's size.
    constexpr std::array<member, 6> members = {{{"exp_stat", 0, offsetof(ae_item_state, exp_stat), 48},
                                                {"exp_apply", 48, offsetof(ae_item_state, exp_apply), 48},
                                                {"calc_stat", 96, offsetof(ae_item_state, calc_stat), 52},
                                                {"calc_apply", 148, offsetof(ae_item_state, calc_apply), 52},
                                                {"app_cnt", 200, offsetof(ae_item_state, app_cnt), 4},
                                                {"stt_cnt", 204, offsetof(ae_item_state, stt_cnt), 4}}};
    constexpr uint32_t old_state_size = 208;

    LOG_BARE_IF(true, "[%s][%d] ae datanormal size dll def %d dump %d\n", __func__, 33, int{sizeof state}, data_size);
    // Up to 208 bytes means the old layout, whose bytes now lie in the state at their old offsets.
    // A longer record is left as it was copied.
    if (data_size <= old_state_size) {
        int line = 43;
        for (const member& m : members)
            LOG_BARE_IF(true, "[%s][%d] old %s shift %d\n", __func__, line++, m.name, m.old_offset);
        line = 50;
        for (const member& m : members)
            LOG_BARE_IF(true, "[%s][%d] new %s shift %d\n", __func__, line++, m.name, m.new_offset);

        // Old and new places can overlap within the state, so the members are gathered in a
        // separate image and copied back at once. Bytes that no old member fills become zero.
        std::array<std::byte, sizeof state> image{};
        for (const member& m : members) std::memcpy(&image[m.new_offset], bytes_at(&state, m.old_offset), m.old_size);
        state = load<ae_item_state>(image.data());
    }
    LOG_BARE_IF(true, "[%s][%d] app ratio %d stt ratio %d\n", __func__, 66, state.calc_apply.hdr_ratio,
                state.calc_stat.hdr_ratio);
    LOG_BARE_IF(true, "[%s][%d] app_cnt %d stt_cnt %d\n", __func__, 67, state.app_cnt, state.stt_cnt);
}

// Returns the tags of the host memory that it has restored.
tag_set get_dump_data(if3_handle& handle, const dump_layer& layer, const unit_view& unit) {
    tag_set restored;
    unit.for_each_record([&](const dump_record& record) {
        const struct_header& header = record.header;
        if (&layer != &dump_layers[controller_layer]) {
            LOG_WARNING(handle.log, layer.reader, "p_struct_header %p data_size %d type_tag %d index_tag %d\n",
                        static_cast<const void*>(record.address), header.data_size, header.type_tag, header.index_tag);
        }
        const record_spec* spec = layer.find(header.type_tag);
        if (spec == nullptr) {
            LOG_WARNING(handle.log, layer.reader, "type_tag unrecognized by %s\n", layer.role);
        } else if (spec->is_host_memory()) {
            restored[spec->tag] = restore_host_memory(handle, *spec, record.data);
        } else {
            std::memcpy(reinterpret_cast<std::byte*>(&handle) + spec->offset, record.data.data(),
                        std::min(header.data_size, spec->size));
            if (spec->tag == tag_ae_state || spec->tag == tag_ae_state_reduced) {
                ae_data_dn_fix_kr5_to_kr6_incompatability(handle.controller.preproc.ae, header.data_size);
            }
        }
    });
    return restored;
}

// The dumped addresses mean nothing here, but one that was null stays null.
void rewire_pointers(if3_handle& handle, const tag_set& restored) {
    const dump_layer& layer = dump_layers[handle_layer];
    for (const record_spec& spec : layer.records) {
        if (!spec.is_host_memory() || spec.tag == tag_tsf_table) continue;
        // The handle still holds the dumped address here, which tells whether the host had passed
        // one. Without a restored block the pointer becomes null too.
        const bool has_block = restored[spec.tag] && load<const void*>(&handle, spec.offset) != nullptr;
        const void* block = has_block ? block_for(*handle.replayed, spec.tag) : nullptr;
        std::memcpy(reinterpret_cast<std::byte*>(&handle) + spec.offset, &block, sizeof block);
    }

    stored_inputs& in = handle.in;
    if (in.if3_calc_in_isp.tsf_info != nullptr) {
        // The copied tsf_info brings a dumped address of its own, which is replaced here. The loop
        // keeps a pointer only where a block was restored, so handle.replayed exists by now.
        handle.replayed->tsf_info.table = restored[tag_tsf_table] ? &handle.replayed->tsf_table : nullptr;
    } else if (restored[tag_tsf_table]) {
        LOG_ALWAYS(handle.log, layer.reader, "Warning data->if3_calc_in_isp.tsf_info null, tsf table reading fail\n");
    }
    in.calc_common.p = in.calc_common.pi = nullptr;
    in.calc_common.g = in.calc_common.s = nullptr;
    in.calc_db.paths[0] = in.calc_db.paths[1] = nullptr;
    in.calc_in_traw_stat.so = in.calc_in_traw_stat.ho = nullptr;
    // The tables reserve max_row_size bytes for a row, so a larger step would leave them. The
    // unsigned cast makes a negative size huge: -1 becomes 4294967295 and is cut to max_row_size.
    for (int32_t* row_size : {&in.calc_in_ae.acss, &in.calc_in_ae.aess}) {
        *row_size = int32_t(std::min<size_t>(uint32_t(*row_size), max_row_size));
    }
}

// std::clamp needs lo <= hi. With an empty grid the callers pass hi = 0 - 1 = -1, which is raised
// to lo, so the value becomes 0.
void limit(int32_t& value, int32_t lo, int32_t hi) {
    value = std::clamp(value, lo, std::max(lo, hi));
}

void limit_grid(int32_t& rows, int32_t& cols) {
    limit(rows, 0, max_blk_y);
    limit(cols, 0, max_blk_x);
}

// Zero and max_bins are kept; any other count, negative ones included, becomes curve_nodes.
void limit_bins(int32_t& bins) {
    if (bins != 0 && bins != max_bins) bins = curve_nodes;
}

// Order matters: the grid is limited before the fov_blk corners that it bounds, and curve_bin_num
// before glb_curve_pt_num, whose lower limit it is.
void limit_counts(if3_handle& handle) {
    if3_alg2_controller& c = handle.controller;
    alg2_in_ltms& ltms = c.inputs.ltms;
    limit_grid(ltms.blk_y_num, ltms.blk_x_num);
    limit_grid(c.inputs.isp.blk_y_num, c.inputs.isp.blk_x_num);
    limit_grid(c.results.ltm.blk_y_num, c.results.ltm.blk_x_num);
    limit_grid(handle.out.out_ltm.ltm_blk_y_num, handle.out.out_ltm.ltm_blk_x_num);
    for (int32_t* col : {&ltms.fov_blk.x0, &ltms.fov_blk.x1}) limit(*col, 0, ltms.blk_x_num - 1);
    for (int32_t* row : {&ltms.fov_blk.y0, &ltms.fov_blk.y1}) limit(*row, 0, ltms.blk_y_num - 1);

    alg2_in_param& param = c.inputs.param;
    limit_bins(ltms.curve_bin_num);
    limit_bins(param.curve_bin_num);
    limit(param.curve_bin_shift, 0, 7);
    limit(param.glb_curve_pt_num, param.curve_bin_num, 1024);
    limit(c.alg2.spf.spf_kernel_size, -1, 7);
    limit(c.alg2.tpf_out.tpf_req_ring_idx, 0, result_ring_size - 1);
}

}  // namespace

void quelmar_if3_get_dump_data(if3_handle& handle, const dump_buff& dump, uint32_t age) {
    trace_dump_header(handle.log, __func__, read_dump_header(dump));
    const unit_view unit = dump_ring_unit(dump, age);
    // The handle has not been touched yet, so an empty unit leaves it as it was.
    if (unit.bytes.empty()) return;

    rewire_pointers(handle, get_dump_data(handle, dump_layers[handle_layer], unit));

    // The records copied below may overwrite this pointer with a dumped address, so the handle's
    // own one is kept aside and put back.
    distance_maps* const own_maps = handle.controller.alg2.spf.dist_map;
    LOG_WARNING(handle.log, dump_layers[controller_layer].reader, "truct_header_size %u\n", unit.struct_header_size);
    for (const dump_layer& layer : std::span(dump_layers).subspan(controller_layer)) get_dump_data(handle, layer, unit);
    handle.controller.alg2.spf.dist_map = own_maps;
    limit_counts(handle);
}

}  // namespace quelmar
