#include "support/preprocessed.h"

namespace quelmar::test {

preprocessed::preprocessed(const simulated::settings& settings) : camera(simulated::make_camera(settings)) {
    log.chip_id = settings.chip_id;
    frame.case_tag = case_normal;
    frame.capture_req_latch = frame.flash_req_latch = no_request;
    quelmar_if3_alg2_preproc_init(log, camera->common, camera->db, inputs);
}

void preprocessed::next_frame(const simulated::scene& scene) {
    simulated::expose(*camera, scene);
    log.req_num = camera->common.rn;
    log.stt_mag_num = camera->common.mn;
    preprocess();
}

void preprocessed::preprocess() {
    static constexpr quelmar_in_para_cust no_para_cust{};
    const curvekit_key_record key;
    log.tuning_record = curvekit_db_query(log.cam_id, &key, sizeof key, curvekit_module_ltm);

    simulated::camera& c = *camera;
    const if3_calc_in_table items = {&c.common, &c.db,         &c.stat,       &c.ae,  &c.ae_pipe,
                                     &c.isp,    &no_para_cust, &c.isz,        &c.hlc, &c.traw_stat,
                                     &c.ltms,   &c.custom_glb, &c.ae_fov_info};
    quelmar_if3_alg2_preproc_calc(log, state, items, inputs, frame);
}

}  // namespace quelmar::test
