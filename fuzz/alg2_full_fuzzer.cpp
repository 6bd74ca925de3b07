// Both drivers of the full-precision variant, on what pre-processing makes of hostile frames.
#include "algorithm/alg2_full/driver.h"
#include "handle/handle.h"
#include "support.h"

using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::input in(data, size);
    fuzz::reset_environment();
    fuzz::spoil_properties(in);
    const auto camera = fuzz::make_camera(in);
    rt_fov_align align = {0, {0, 0, 0, 1000, 1000, 0, 1000, 1000, {}}, {1, 0, 250, 750, 750, 250, 1000, 1000, {}}};
    quelmar_if3_init(0, 0, &camera->init_list, nullptr, nullptr);
    if3_handle& handle = *find_handle(0, 0);

    // The variant works on its own state and output set, kept apart from the handle's. From the
    // handle it borrows only the log, the inputs and the frame case.
    const auto state = std::make_unique<alg2_full_data>();
    const auto out = std::make_unique<alg2_output_set>();
    quelmar_alg2_full_init(handle.log, state.get(), *out);
    // The first frame runs even on empty input; up to three more follow while bytes remain.
    for (int frame = 0; frame < 4 && (frame == 0 || in.remaining_bytes() > 0); ++frame) {
        fuzz::spoil_tuning(in);
        fuzz::spoil_camera(in, *camera);
        // Set after spoil_camera(), so the range 0 to 3 holds whatever that call did.
        camera->common.sync_mode = in.ConsumeIntegralInRange(0, 3);
        camera->ae_fov_info.rt_fov_align_ptr = in.ConsumeBool() ? nullptr : &align;
        if (camera->common.sync_mode != 0) fuzz::spoil(in, align);
        // Has to precede the drivers, which read the inputs and frame case that it leaves in the
        // controller.
        quelmar_if3_calc(0, 0, &camera->in_list, nullptr, nullptr);

        if3_alg2_controller& c = handle.controller;
        // Both drivers share one state, so a run can alternate between them.
        if (in.ConsumeBool()) {
            quelmar_alg2_full_calc_init_setting(handle.log, *state, c.inputs, *out, c.frame);
        } else {
            quelmar_alg2_full_set_out_ltm_pipe(handle.log, *state, c.inputs, *out, c.frame);
        }
    }
    quelmar_if3_delete(0, 0);
    return 0;
}
