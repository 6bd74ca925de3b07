/*
 * Repacks a frame that the camera has already exposed into the records of the firmware entry
 * points. The chip decides the form: generic chips get the fixed items and full-size blocks,
 * others get an offset table in front of the same items and shortened blocks. Items and statistics
 * are copied, while the exposure, lens and pipe tables and the outputs are reached by pointer. The
 * camera therefore has to outlive the frame, and the frame must stay at its address.
 */
#include "simulated_firmware.h"

#include <algorithm>
#include <cstring>

namespace simulated {
namespace {

void pack_items(const camera& c, firmware_frame& f) {
    sw_ltm_fixed_blob& items = f.blob.items;
    // The empty braces leave the statistics, ISP and LTMS items blank, and the pipe item keeps its
    // size but loses its pointer. The list is positional, so its order must match the fields of
    // the blob.
    items = {c.common, c.db, {}, c.ae, {nullptr, c.ae_pipe.pipe_info_size, 0}, {}, c.isz, c.hlc, {}};

    // Offsets count from the start of the blob, which is where the table itself lies, so a reader
    // that holds only the table's address can find each item.
    const auto enter = [&f](sw_ltm_sub_record index, const auto& item) {
        f.blob.table.offset[index] = reinterpret_cast<const char*>(&item) - reinterpret_cast<const char*>(&f.blob);
        f.blob.table.size[index] = sizeof item;
    };
    enter(QUELMAR_SW_LTM_COMMON, items.common);
    enter(QUELMAR_SW_LTM_DB, items.db);
    enter(QUELMAR_SW_LTM_STAT, items.stat);
    enter(QUELMAR_SW_LTM_AE, items.ae);
    enter(QUELMAR_SW_LTM_AE_PIPE, items.ae_pipe);
    enter(QUELMAR_SW_LTM_ISP, items.isp);
    enter(QUELMAR_SW_LTM_ISZ, items.isz);
    enter(QUELMAR_SW_LTM_HLC, items.hlc);
    enter(QUELMAR_SW_LTM_LTMS, items.ltms);
}

void pack_statistics(const quelmar_raw_stat& raw, size_t block_bytes, firmware_frame& f) {
    for (int index = 0; index < raw.blk_y_num * raw.blk_x_num; ++index) {
        // The source rows are QUELMAR_MAX_BLK_X apart while the packed blocks follow without gaps.
        // In a grid 9 wide, index 13 is row 1, column 4, and so comes from slot QUELMAR_MAX_BLK_X
        // + 4.
        const int slot = index / raw.blk_x_num * QUELMAR_MAX_BLK_X + index % raw.blk_x_num;
        quelmar_if2_block_stat block{};
        block.val_a = raw.blk_val_a[slot];
        block.val_b = raw.blk_val_b[slot];
        // Counts saturate rather than wrap. In a 12 x 9 grid a block covers 144 samples of 784
        // pixels, 112896 in all, so a flat block would overflow 16 bits and is stored as 65535.
        std::ranges::transform(raw.blk_hist_a[slot], block.hist_a, [](int32_t n) { return std::min(n, UINT16_MAX); });
        std::ranges::transform(raw.blk_hist_b[slot], block.hist_b, [](int32_t n) { return std::min(n, UINT8_MAX); });
        // `block_bytes` is both the stride and the length copied, so the short form drops the tail
        // of the record. It must not exceed the size of the full one.
        std::memcpy(&f.blk_stat[index * block_bytes], &block, block_bytes);
    }
    std::ranges::copy(raw.glb_hist, f.glb_stat.glb_hist);
    f.glb_stat.clip = raw.clip_val;
}

}  // namespace

std::unique_ptr<firmware_frame> pack_frame(camera& camera) {
    const int32_t chip = camera.common.chip_id;
    const bool generic = chip == QUELMAR_CHIP_UNSET || chip == QUELMAR_CHIP_3116;
    const uint32_t hdr_ratio = camera.app_calc.hdr_ratio;

    auto f = std::make_unique<firmware_frame>();
    pack_items(camera, *f);
    pack_statistics(camera.raw_stat,
                    generic ? sizeof(quelmar_if2_block_stat) : size_t{QUELMAR_SW_LTM_SHORT_BLOCK_BYTES}, *f);
    // The shift binds tighter than the OR, so the base fills the low half and the shift the high
    // half: 64 and 11 give 720960. This relies on a base that fits 16 bits.
    f->ltms_reg_in[0] = camera.ltms.cab | camera.ltms.cabsb << 16;

    const void* blob = generic ? static_cast<const void*>(&f->blob.items) : &f->blob.table;
    f->ltms_in = {.ltms_reg_in = f->ltms_reg_in.data(),
                  .stat_info = blob,
                  .exp_tbl_stat = &camera.stt_exp,
                  .calc_tbl_stat = &camera.stt_calc,
                  .exp_tbl_app = &camera.app_exp,
                  .calc_tbl_app = &camera.app_calc,
                  .reserved = {},
                  .hdr_ratio = hdr_ratio,
                  .platform = chip};
    f->ltm_in = {.blob = blob,
                 .exp_tbl = &camera.app_exp,
                 .calc_tbl = &camera.app_calc,
                 .tsf_tbl = &camera.tsf_table,
                 .reserved = {},
                 .pipe_ptr = &camera.pipe_info,
                 .glb_stat = &f->glb_stat,
                 .blk_stat = f->blk_stat.data(),
                 .db_arg0 = camera.db.paths[0],
                 .db_arg1 = camera.db.paths[1],
                 .hdr_ratio = hdr_ratio,
                 .platform = chip};
    // The generic form hands over the plain output structures. The other form hands over the
    // address of the LTMS buffer pointer, but the whole metadata record for LTM.
    f->ltms_out = {generic ? static_cast<void*>(&camera.out.ltms) : &camera.ltms_meta.reg.buffer};
    f->ltm_out = {generic ? static_cast<void*>(&camera.out.ltm) : &camera.ltm_meta, &camera.out.ltm_pipe};
    return f;
}

}  // namespace simulated
