/*
 * Plays a host of the older interface over one fixed brightness ramp. make_older_camera() fills
 * the tuning and exposure and points the records at the camera's own buffers; expose() then turns
 * the ramp into histograms. The threshold and bin width that expose() uses come from `out.ltms`,
 * so the library has to run between two exposures for the settings to follow. The records hold
 * addresses inside the object, which therefore must not be copied or moved.
 */
#include "older_camera.h"

#include <algorithm>
#include <cmath>

namespace simulated {
namespace {

constexpr int32_t hdr_ratio = 4000;

void set_up_tuning(quelmar_if2_tuning& t) {
    t.blk_x_num = QUELMAR_MAX_BLK_X;
    t.blk_y_num = QUELMAR_MAX_BLK_Y;
    t.ltm_mode = LTM_ALGO_MODE_GLOBAL;
    std::ranges::fill(t.pred_gct_gain, 1000);
    std::ranges::fill(t.lct_cap_ratio, 1000);
    t.ct_perc = t.lct_tail_perc = 10;
    t.pred_gct_en = t.pred_lct_en = 1;
    t.gct_speed = t.curve_speed = 30;
    std::ranges::fill(t.speed_ev_ratios, 100);
    t.ltm_crv_x_axis_binnum = 24;
    t.ltm_crv_x_axis_base = 4095;
}

void set_up_exposure(quelmar_if2_in_ae& ae) {
    ae.cwv = ae.cwr = 47;
    ae.app_hdr_ratio = ae.stt_hdr_ratio = hdr_ratio;
    ae.lv_x10 = 90;
    ae.app.count = 1;
    quelmar_if2_exposure& row = ae.app.rows[0];
    row.exposure_ns = 2'000'000;
    row.afe_gain = row.dcg_gain = 1024;
    row.isp_gain = 4096;
    // Copied once the row is complete, so that both tables describe the same exposure.
    ae.stt = ae.app;
}

}  // namespace

std::unique_ptr<older_camera> make_older_camera() {
    auto c = std::make_unique<older_camera>();
    set_up_tuning(c->tuning);
    c->calc.tuning = {sizeof c->tuning, 77, &c->tuning};
    set_up_exposure(c->calc.ae);

    c->calc.isp.blk_x_num = c->calc.ltms.blk_x_num = QUELMAR_MAX_BLK_X;
    c->calc.isp.blk_y_num = c->calc.ltms.blk_y_num = QUELMAR_MAX_BLK_Y;
    c->calc.isp.width = 4000;
    c->calc.isp.height = 3000;
    c->calc.isp.tsf_table = &c->tsf_table;
    c->calc.isp.hlc_enable = 1;
    c->calc.ltms.size_ltmsgo = sizeof c->ltmsgo;
    c->calc.ltms.ltmsgo = &c->ltmsgo;
    c->calc.ltms.size_ltmsbo = sizeof c->ltmsbo;
    c->calc.ltms.ltmsbo = &c->ltmsbo;

    // The init records are copies, so they have to be taken after the calc records are filled. The
    // pointers in them still lead to the same tuning and lens table.
    c->init.ae = c->calc.ae;
    c->init.isp = c->calc.isp;
    c->init.tuning = c->calc.tuning;
    return c;
}

void expose(older_camera& camera) {
    quelmar_if2_in_ltms& ltms = camera.calc.ltms;
    // One increment feeds all three records, which keeps their request numbers equal; the first
    // frame gets 1.
    ltms.req_num = camera.calc.ae.req_num = ++camera.calc.request.req_num;
    // Before the library has answered, the output is zero; the floor of 1 keeps the division by
    // this width below valid.
    ltms.bin_interval = std::max(camera.out.ltms.ltms_glbhist_int, 1);
    const double clip = std::max(camera.out.ltms.ltms_ct, 4096);
    ltms.clip_shift = 12;
    // The threshold is stored as a reciprocal: 2^22 / 4096 gives 1024, and a threshold of 16380
    // gives 256. The floor of 4096 above therefore keeps the base at 1024 or less.
    ltms.clip_base = int32_t(std::lround((1 << 22) / clip));

    constexpr int samples = 16;  // a block
    constexpr int pixels_per_sample = 2048;
    camera.ltmsgo = {};
    camera.ltmsbo = {};
    for (int i = 0; i < QUELMAR_MAX_BLOCKS * samples; ++i) {
        // The exponent climbs from -10 to just below 0, so the levels run from about 16 up to
        // nearly 4.095 * 4000 = 16380. Samples go to the blocks in order, 16 to each, which makes
        // the first block the darkest.
        const double level = 4.095 * hdr_ratio * std::exp2(10.0 * i / (QUELMAR_MAX_BLOCKS * samples) - 10);
        // Capping the ratio at 1 holds the bin within 0 to 64, that is 65 bins. A level at a
        // quarter of the threshold lands in bin 34.
        const long bin = std::lround(64 * std::pow(std::min(level / clip, 1.0), 1 / 2.2));
        camera.ltmsbo.blocks[i / samples].hist_a[bin] += pixels_per_sample;
        camera.ltmsgo.glb_hist[std::min(int(level / ltms.bin_interval), 255)] += pixels_per_sample;
    }
}

}  // namespace simulated
