#pragma once

#include "quelmar/inputs.h"
#include "quelmar/outputs.h"

namespace quelmar {

// The input items of one frame. No pointer is null, and all point into the library's own memory; the pointers inside
// the items are the host's, and may be null or misaligned.
struct if3_calc_in_table {
    const quelmar_common* common;
    const quelmar_db* db;
    const quelmar_in_stat* stat;
    quelmar_in_ae* ae;  // a capture frame points its applied tables at the statistics ones, for good
    const quelmar_in_ae_pipe* ae_pipe;
    const quelmar_in_isp* isp;
    const quelmar_in_para_cust* para_cust;
    const quelmar_in_isz* isz;
    const quelmar_in_hlc* hlc;
    const quelmar_in_traw_stat* traw_stat;
    const quelmar_in_ltms* ltms;
    const quelmar_in_custom_glb* custom_glb;
    const quelmar_in_ae_fov_info* ae_fov_info;  // the exception: null in a sync call that brings none
};

// Where post-processing puts the frame's results. No pointer is null.
struct if3_calc_out_table {
    quelmar_out_ltm_pipe* ltm_pipe;
    quelmar_out_exif* exif;
    quelmar_out_ltm* ltm;
    quelmar_out_gtm* gtm;
    quelmar_out_ltms* ltms;
    quelmar_out_lut* lut;
    const quelmar_ltms_meta* ltms_meta;
    const quelmar_ltm_meta* ltm_meta;
    quelmar_out_ltm_glb* ltm_glb;
};

// The input items as a camera keeps them from frame to frame.
struct stored_inputs {
    quelmar_common calc_common;
    quelmar_db calc_db;
    quelmar_in_stat calc_in_stat;
    quelmar_in_ae calc_in_ae;
    quelmar_in_ae_fov_info if3_calc_in_ae_fov_info;
    quelmar_in_ae_pipe calc_in_ae_pipe;
    quelmar_in_isp if3_calc_in_isp;
    quelmar_in_para_cust calc_in_para_cust;
    quelmar_in_isz calc_in_isz;
    quelmar_in_hlc calc_in_hlc;
    quelmar_in_adv_custom calc_in_adv_custom;
    quelmar_in_custom_glb calc_in_custom_glb;
    quelmar_in_traw_stat calc_in_traw_stat;
    quelmar_in_ltms calc_in_ltms;
    uint32_t ltm_stop;
};

// The output items, before they are copied to the host.
struct stored_outputs {
    quelmar_out_ltm_pipe out_ltm_pipe;
    quelmar_out_exif out_exif;
    quelmar_out_adv out_adv;
    quelmar_out_ltm out_ltm;
    quelmar_out_gtm out_gtm;
    quelmar_out_ltms out_ltms;
    quelmar_out_lut out_lut;
    quelmar_ltms_meta ltms_meta;
    quelmar_ltm_meta ltm_meta;
    quelmar_out_ltm_glb out_ltm_glb;
    quelmar_out_ltm_gain ltm_gain_out;
};

inline if3_calc_in_table table_of(stored_inputs& in) {
    return {.common = &in.calc_common,
            .db = &in.calc_db,
            .stat = &in.calc_in_stat,
            .ae = &in.calc_in_ae,
            .ae_pipe = &in.calc_in_ae_pipe,
            .isp = &in.if3_calc_in_isp,
            .para_cust = &in.calc_in_para_cust,
            .isz = &in.calc_in_isz,
            .hlc = &in.calc_in_hlc,
            .traw_stat = &in.calc_in_traw_stat,
            .ltms = &in.calc_in_ltms,
            .custom_glb = &in.calc_in_custom_glb,
            .ae_fov_info = &in.if3_calc_in_ae_fov_info};
}

inline if3_calc_out_table table_of(stored_outputs& out) {
    return {.ltm_pipe = &out.out_ltm_pipe,
            .exif = &out.out_exif,
            .ltm = &out.out_ltm,
            .gtm = &out.out_gtm,
            .ltms = &out.out_ltms,
            .lut = &out.out_lut,
            .ltms_meta = &out.ltms_meta,
            .ltm_meta = &out.ltm_meta,
            .ltm_glb = &out.out_ltm_glb};
}

// Chips 0 and 3116 take the output items as they are, and have older defaults and blob forms.
constexpr bool is_generic_chip(int32_t chip_id) {
    return chip_id == QUELMAR_CHIP_UNSET || chip_id == QUELMAR_CHIP_3116;
}

}  // namespace quelmar
