// A master and a slave over several frames, with hostile sync items.
#include "support.h"
#include "support/sync_call.h"

namespace {

void spoil_call(fuzz::input& in, quelmar::test::sync_call& call, simulated::camera& master) {
    // Both flags are drawn anew for each change, so the last draw counts, unless case 0 then
    // overwrites them.
    call.info.offline_sync = in.ConsumeBool();
    call.info.master_stats = in.ConsumeBool();
    sync_item& entry = call.in[in.ConsumeIntegralInRange<size_t>(0, call.in.size() - 1)];
    // A draw of 9 changes nothing but the two flags.
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return fuzz::spoil(in, call.info);
        case 1:
            return fuzz::spoil(in, call.align);
        case 2:
            return fuzz::spoil(in, call.common);
        case 3:
            // This output belongs to the camera and not to the call, so the damage is not gone
            // when the call object is.
            return fuzz::spoil(in, master.out.ltm);
        case 4:
            return fuzz::spoil(in, master.out.ltm_pipe);
        case 5:
            return fuzz::spoil(in, in.ConsumeBool() ? master.out.ltm.ltm_blk_x_num : master.out.ltm.ltm_clip_th);
        case 6:
            entry.ci = fuzz::hostile_word(in);
            return;
        case 7:
            // The size can only shrink, since a larger one would claim bytes that the item does
            // not have.
            entry.size = in.ConsumeIntegralInRange<uint32_t>(0, entry.size);
            return;
        case 8:
            call.fov_info.rt_fov_align_ptr = nullptr;
            return;
        default:
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::input in(data, size);
    fuzz::reset_environment();
    fuzz::spoil_properties(in);
    const auto master = fuzz::make_camera(in);
    const auto slave = fuzz::make_camera(in);
    slave->common.sync_follower = in.ConsumeBool();
    // Three draws in four give 1. The word lies in the range that spoil_tuning favours, so a later
    // frame may change it.
    fuzz::set_tuning_word(1435, in.ConsumeIntegralInRange(0, 3) != 3);  // online sync

    quelmar::test::reset_sync();
    quelmar_if3_init(0, 1, &master->init_list, nullptr, nullptr);
    quelmar_if3_init(1, 1, &slave->init_list, nullptr, nullptr);
    // Frame 0 runs even for an empty input; the others need bytes left.
    for (int frame = 0; frame < 4 && (frame == 0 || in.remaining_bytes() > 0); ++frame) {
        fuzz::spoil_tuning(in);
        fuzz::spoil_camera(in, *master);
        quelmar_if3_calc(0, 1, &master->in_list, nullptr, &master->out_list);
        // One draw in eight skips the slave's frame, so the call below pairs the master's new
        // frame with the slave's older one.
        if (in.ConsumeIntegralInRange(0, 7) != 7) {
            fuzz::spoil_camera(in, *slave);
            quelmar_if3_calc(1, 1, &slave->in_list, nullptr, &slave->out_list);
        }

        // On the heap, so that a pointer kept from one call to the next is caught.
        const auto call = std::make_unique<quelmar::test::sync_call>(*master, 0, *slave, 1, 1);
        // Runs after both cameras have calculated, so the spoiled outputs are not overwritten
        // before the call.
        for (int changes = in.ConsumeIntegralInRange(1, 4); changes > 0; --changes) spoil_call(in, *call, *master);
        call->run();
    }
    quelmar_if3_delete(0, 1);
    quelmar_if3_delete(1, 1);
    return 0;
}
