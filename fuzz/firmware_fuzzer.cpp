// The firmware-side entry points, on blobs of both forms.
#include <algorithm>
#include <vector>

#include "simulated_firmware.h"
#include "support.h"

namespace {

constexpr int32_t cam_id = 0;
constexpr uint64_t user_id = 1;

// Memory of exactly the announced length, so that the sanitizer sees any access beyond it.
struct host_record {
    template <typename T>
    host_record(fuzz::input& in, const T& record)
        : bytes(in.ConsumeIntegralInRange(0, 7) == 7 ? in.ConsumeIntegralInRange<size_t>(1, sizeof record + 9)
                                                     : sizeof record) {
        // A short record keeps only the beginning of the original, and a long one ends in zero
        // bytes. One choice in eight gives such a length, from 1 byte to 9 more than the real
        // size.
        std::copy_n(reinterpret_cast<const std::byte*>(&record), std::min(sizeof record, size()), bytes.begin());
    }

    size_t size() const { return bytes.size(); }
    template <typename T>
    const T* as() const {
        // The view may be longer than the memory behind it, so it must always travel together with
        // size().
        return reinterpret_cast<const T*>(bytes.data());
    }
    // Points into this record, which has to outlive the item.
    item as_item(uint32_t type) { return {type, uint32_t(size()), bytes.data()}; }

    std::vector<std::byte> bytes;
};

// Every sub-record stays inside the blob, and every row inside its table.
void spoil_blob(fuzz::input& in, simulated::firmware_frame& frame) {
    auto& [table, items] = frame.blob;
    // Spoils the whole structure first; the two row sizes are then drawn again, so that a stride
    // never exceeds the real row.
    fuzz::spoil(in, items);  // none of its pointers may be followed
    items.ae.acss = in.ConsumeIntegralInRange<int32_t>(0, sizeof(quelmar_calc_row));
    items.ae.aess = in.ConsumeIntegralInRange<int32_t>(0, sizeof(quelmar_exp_row));

    // Saved before the spoiling, as the source for offsets that have to be put back.
    const sw_ltm_blob sound = table;
    fuzz::spoil(in, table);
    constexpr int32_t last_offset = sizeof frame.blob - sizeof(quelmar_common);
    for (size_t k = 0; k < std::size(table.offset); ++k) {
        // A limit of 0 puts any positive offset of the AE record back to the real one, so that the
        // row sizes are read from the item bounded above. Other records may move, as long as a
        // quelmar_common would still fit behind their offset. The sizes in the table stay spoiled.
        const int32_t limit = k == QUELMAR_SW_LTM_AE ? 0 : last_offset;
        if (table.offset[k] > limit) table.offset[k] = sound.offset[k];
    }
}

void spoil_frame(fuzz::input& in, simulated::camera& camera, simulated::firmware_frame& frame) {
    spoil_blob(in, frame);
    fuzz::spoil(in, frame.ltms_reg_in);
    fuzz::spoil(in, frame.glb_stat);
    fuzz::spoil(in, frame.blk_stat);
    fuzz::spoil(in, frame.ltms_in.hdr_ratio);
    fuzz::spoil(in, frame.ltm_in.hdr_ratio);
    fuzz::spoil(in, camera.ltm_meta.reg2.size);
    // The frame points into the camera's tables, so spoiling the camera after packing still
    // reaches the entry points.
    fuzz::spoil_camera(in, camera);
    if (in.ConsumeBool()) *in.PickValueInArray({&frame.ltm_in.tsf_tbl, &frame.ltm_in.pipe_ptr}) = nullptr;
}

// A record that is cut short loses its platform, which changes what its pointers must point to.
template <typename In, typename Out>
void call_part(fuzz::input& in, auto part, In record, const Out& out) {
    const host_record in_record(in, record);
    const host_record out_record(in, out);
    // Only shortened records of a named platform are dropped; overlong ones still go through, as
    // does any length when the platform is unset.
    if (record.platform != QUELMAR_CHIP_UNSET && in_record.size() < sizeof record) return;
    part(cam_id, user_id, in_record.as<In>(), in_record.size(), out_record.as<Out>(), out_record.size());
}

void call_both_parts(fuzz::input& in, simulated::camera& camera) {
    // One packed frame serves both parts, so the second call sees the camera's outputs as the
    // first has left them.
    const auto frame = simulated::pack_frame(camera);
    spoil_frame(in, camera, *frame);
    call_part(in, quelmar_if3_sw_ltms_fw_ltms_part, frame->ltms_in, frame->ltms_out);
    call_part(in, quelmar_if3_sw_ltms_fw_ltm_part, frame->ltm_in, frame->ltm_out);
}

void call_ct_refined(fuzz::input& in) {
    std::array<uint32_t, 3> values = {64, 8, 4096};
    fuzz::spoil(in, values);
    // The request carries addresses of the three values, so the array has to live until the call
    // returns. Spoiling changes what they hold, never where they point.
    host_record request(in,
                        quelmar_ct_refined{uint32_t(fuzz::hostile_word(in)), 0, &values[0], &values[1], &values[2]});
    const item entry = request.as_item(in.ConsumeBool());
    const item_list list{1, &entry};
    quelmar_if3_ltm_ct_refined(cam_id, user_id, &list);
}

void call_get_fw_info(fuzz::input& in, const quelmar_common& common) {
    host_record request(in, common);
    host_record answer(in, quelmar_ltm_meta{});
    const item in_entry = request.as_item(in.ConsumeBool());
    const item out_entry = answer.as_item(in.ConsumeIntegralInRange(11, 14));
    const item_list in_list{1, &in_entry};
    const item_list out_list{1, &out_entry};
    quelmar_if3_get_fw_info(&in_list, nullptr, &out_list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::input in(data, size);
    fuzz::reset_environment();
    fuzz::spoil_properties(in);
    fuzz::spoil_tuning(in);
    const auto camera = fuzz::make_camera(in);
    // Chosen before the init and before pack_frame(), which takes the form of the blob from it.
    // Half of the runs use a listed value, so that both forms come up often.
    camera->common.chip_id = in.ConsumeBool() ? in.PickValueInArray({0, 3112, 3116, 3118}) : fuzz::hostile_word(in);

    // Half of the runs skip the init, so the calls below, the delete included, also meet a handle
    // that was never opened.
    if (in.ConsumeBool()) quelmar_if3_init(cam_id, user_id, &camera->init_list, nullptr, nullptr);
    call_ct_refined(in);
    call_get_fw_info(in, camera->common);
    quelmar_if3_ltms_refined(cam_id, user_id);
    call_both_parts(in, *camera);
    quelmar_if3_delete(cam_id, user_id);
    return 0;
}
