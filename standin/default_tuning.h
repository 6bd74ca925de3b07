/*
 * Builds, at compile time, the block of tuning words that curvekit.cpp starts with and that
 * reset_curvekit puts back. The result is a plain array indexed by word number, and the names
 * beside the entries say which setting a word stands for. Some settings take one word and others a
 * table of 14 neighbouring words. A test that wants other settings can change a copy and hand it
 * to set_tuning.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/curvekit.h"

namespace standin {

using tuning_words = std::array<int32_t, quelmar::tuning_word_count>;

// Gives rising, settled curves and natural pictures on HDR scenes (12 x 9 blocks, HDR ratio 8000, anchor mode).
constexpr tuning_words default_tuning() {
    // The braces set each word to zero, so a setting that is not listed below is 0.
    tuning_words t{};
    // Writes the 14 words from first to first + 13, without a range check, so first + 14 must not
    // pass the end of the array. For example, 879 fills 879 to 892, and the next table starts
    // right behind it at 893.
    const auto fill_table = [&t](int first, int32_t value) { std::fill_n(t.begin() + first, 14, value); };

    t[1] = 60000;                                              // para_major, para_minor
    t[439] = 2;                                                // local_tone_mode
    t[877] = 5;                                                // ct_perc
    t[878] = 1;                                                // param_version
    fill_table(879, 1000);                                     // blk_top_ratio
    // The positions must rise for a lookup table, so this one is not filled with one value. They
    // go from 4095 in word 893 to 14 x 4095 = 57330 in word 906. The values that belong to them
    // follow from word 907 and are all 500.
    for (int i = 0; i < 14; ++i) t[893 + i] = 4095 * (i + 1);  // blk_gain_lut_x
    fill_table(907, 500);                                      // blk_gain_lut_y
    t[921] = 1;                                                // rc
    t[922] = 1024;                                             // lct_cap_ratio
    fill_table(937, 1000);                                     // ct_hb_gain
    fill_table(951, 512);                                      // hb_blend
    fill_table(965, 1000);                                     // spf_blend_ratio
    t[982] = 20;                                               // tpf_base_speed
    t[989] = 1024;                                             // real_ct_dr_multiplier
    t[996] = 256;                                              // gbr
    t[1000] = 500;                                             // lct_tail_perc
    t[1002] = 1000;                                            // blk_top_zero
    t[1003] = 1;                                               // spf_en
    t[1004] = 5;                                               // nvram_size
    t[1009] = 1;                                               // spf_curve_diff_en
    t[1010] = 200;                                             // spf_curve_diff_th
    t[1011] = 1;                                               // spf_hist_diff_en
    t[1012] = 100;                                             // spf_hist_diff_th
    t[1013] = 18;                                              // spf_dist_th
    t[1014] = 10;                                              // spf_uniform_ratio
    t[1040] = 1;                                               // lcl_glb_ref_en
    fill_table(1109, 512);                                     // ref_target_ratio
    t[1137] = 1;                                               // curve_bin_num 33
    t[1147] = 1;                                               // wglb
    t[1148] = t[1149] = t[1150] = 512;                         // anchor_blend_b, _e, _c
    t[1152] = 128;                                             // glb_contrast_rat
    t[1154] = 512;                                             // gcs
    t[1193] = 2;                                               // lcl_bezier_refine
    t[1320] = 150;                                             // target_y_default
    t[1321] = 8192;                                            // max_tnc_gain
    t[1323] = 1000;                                            // glb_dark_rat
    t[1326] = 1024;                                            // min_ltm_gain
    t[1328] = 1;                                               // glb_curve_33bin_en
    t[1329] = 3;                                               // gen_curve_mode
    t[1330] = 1;                                               // ref_point_mode
    return t;
}

}  // namespace standin
