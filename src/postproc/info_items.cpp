#include "postproc/info_items.h"

#include <algorithm>
#include <cstring>

#include "utility/gamma.h"

namespace quelmar {

void quelmar_if3_post_gtm_default(quelmar_out_gtm& item) {
    constexpr words<5> head = {1, level_max, level_max, level_max, 12};
    std::ranges::copy(head, item.head);
}

void quelmar_if3_post_gtm_calc(quelmar_out_gtm& item) {
    quelmar_if3_post_gtm_default(item);
    item.gtm_w69 = 0;
}

void quelmar_if3_post_exif_calc(const alg2_out_ltms& ltms, const alg2_out_exif& result, const alg2_in_param& param,
                                quelmar_out_exif& item) {
    item.ltm_gain = result.exif_w0;
    std::ranges::copy(result.exif_w1, item.exif_w1);
    item.exif_ver = result.exif_ver;
    item.lv_x10 = result.lv_x10;
    item.exif_w6 = result.exif_w6;
    item.gct = result.gct;
    std::ranges::copy(result.exif_w8, item.exif_w8);

    item.exif_ver2 = result.exif_ver2;
    item.exif_six = result.exif_six;
    item.para_0 = result.para_0;
    item.para_1 = result.para_1;
    item.param_version = result.param_version;
    item.ref_point_lnr = result.ref_point_lnr;
    item.exif_w195 = result.exif_w20;
    item.param_id = result.param_id;
    static_assert(sizeof item.db_ids < sizeof param.db_key);
    std::memcpy(item.db_ids, &param.db_key, sizeof item.db_ids);

    item.quelmar_gain_ra = result.quelmar_gain_ra;
    item.ltm_gain_lnr = result.ltm_gain_lnr;
    std::ranges::copy(result.pipe_level, item.pipe_level);
    item.win_x0 = ltms.win_x0;
    item.win_y0 = ltms.win_y0;
    item.win_x1 = ltms.win_x1;
    item.win_y1 = ltms.win_y1;
    item.dr = result.dr;
    item.mx = result.mx;
    item.ltmso_ct = result.ltmso_ct;
    item.mt_gain = result.mt_gain;
    std::ranges::copy(result.anchor_tone_lnr, item.anchor_tone_lnr);
    std::ranges::copy(result.anchor_thd_lnr, item.anchor_thd_lnr);
}

void quelmar_if3_post_ltm_pipe_calc(const alg2_out_ltm_pipe& result, quelmar_out_ltm_pipe& item) {
    item.pipe = result;
}

void quelmar_if3_post_lut_calc(const alg2_out_lut& result, quelmar_out_lut& item) {
    item = result;
}

void quelmar_if3_post_ltm_glb_calc(const log_context& log, const alg2_out_ltm& result, quelmar_out_ltm_glb& item) {
    const auto& shares = linear_node_shares();
    for (int i = 0; i < curve_nodes; ++i) {
        item.x[i] = to_int(shares[i] * result.glb_gct_lnr);
        item.y[i] = to_int(gamma_decode(double(result.glb_curve_33[i]) / level_max) * level_max);
        LOG_ITEM(log, __func__, " ltm_glb %d %d %d\n", i, item.y[i], item.x[i]);
        LOG_ITEM(log, __func__, " ltm_glb send out\n");
    }
    item.enable = 1;
    item.node_num = curve_nodes;
}

}  // namespace quelmar
