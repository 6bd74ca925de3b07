/*
 * Translates the flat array of tuning words into the named parameters of a frame. A table drives
 * the plain copies and the conversions of single words; the later steps then replace defaults,
 * look up the values that depend on the light, derive the curve resolution and update the few
 * words that carry over from the previous call. The steps work in place on the same record and
 * read each other's results, so their order matters, and the caller must pass the same record
 * again for the carried words to work.
 */
#include "preproc/tuning_map.h"

#include <algorithm>
#include <cstring>

#include "preproc/light_value.h"

namespace quelmar {
namespace {

constexpr int32_t unchanged(int32_t word) {
    return word;
}
// The division truncates: 333 gives 340. The product fits 32 bits only for words up to 2097151.
constexpr int32_t permille_to_q10(int32_t word) {
    return word * q10_one / 1000;
}
constexpr int32_t percent_to_q10(int32_t word) {
    return word * q10_one / 100;
}
// The clamp comes before the scaling, so the result lies in 0..1024; 25 gives 256.
constexpr int32_t share_percent_to_q10(int32_t word) {
    return percent_to_q10(std::clamp(word, 0, 100));
}
// The tuning holds the part to take away: 30 leaves 70 percent, which gives 716. A word above 100
// gives a negative result.
constexpr int32_t rest_of_percent_to_q10(int32_t word) {
    return percent_to_q10(100 - word);
}
constexpr int32_t is_set(int32_t word) {
    return word != 0 ? 1 : 0;
}
template <int Bit>
constexpr int32_t bit(int32_t word) {
    return (word >> Bit) & 1;
}
// A 0 in the tuning stands for the default, so a real 0 can't be asked for. Negative words pass
// unchanged.
template <int32_t Default>
constexpr int32_t or_when_zero(int32_t word) {
    return word != 0 ? word : Default;
}
constexpr int32_t low_four_digits(int32_t word) {
    return word % 10'000;
}
// With the version 30120005 the major number is 3 and the minor number 12; the last four digits
// are dropped.
constexpr int32_t major_of(int32_t version) {
    return version / 10'000'000;
}
constexpr int32_t minor_of(int32_t version) {
    return version % 10'000'000 / 10'000;
}

// A parameter, or an array of them, and the tuning word that it starts at.
struct tuning_field {
    size_t offset;  // in alg2_in_param, bytes
    size_t size;    // bytes
    size_t word;
    // Applied when `size` is one word; a converter given for a longer field would be ignored.
    int32_t (*convert)(int32_t) = unchanged;  // single parameters only
};

// Expands to the first two members of a tuning_field, so that an entry adds just the word and, if
// needed, a converter. PART does the same for one element of an array.
#define FIELD(name) offsetof(alg2_in_param, name), sizeof(alg2_in_param::name)
#define PART(name, index) \
    offsetof(alg2_in_param, name) + (index) * sizeof(alg2_in_param::name[0]), sizeof(alg2_in_param::name[0])

// A word may feed several parameters: 877 gives both ct_perc_raw and ct_perc, and 1124 holds two
// switches in its bits. The rows of target_ratio_tbl need an entry each because they start 14
// words apart but are 8 words long, with other parameters in between.
constexpr tuning_field tuning_fields[] = {
    {FIELD(param_version), 878},
    {FIELD(ct_perc_raw), 877},
    {FIELD(param_version_copy), 878},
    {FIELD(nvram_size), 1004},
    {FIELD(param_w5), 1048},
    {FIELD(param_w6), 1049},
    {FIELD(blk_gain_lut_x), 893},
    {FIELD(blk_gain_lut_y), 907},
    {FIELD(gbr), 996},
    {FIELD(lct_cap_ratio), 922},
    {FIELD(rc), 921},
    {FIELD(param_w38), 998},
    {FIELD(lct_tail_perc), 1000},
    {FIELD(lcl_glb_ref_en), 1040},
    {FIELD(param_w41), 1041},
    {FIELD(param_w42), 1042},
    {FIELD(spf_en), 1003},
    {FIELD(spf_uniform_ratio), 1014, share_percent_to_q10},
    {FIELD(spf_hist_diff_th), 1012, percent_to_q10},
    {FIELD(spf_curve_diff_th), 1010},
    {FIELD(spf_dist_th), 1013},
    {FIELD(blk_top_fix_en), 1001},
    {FIELD(blk_top_zero), 1002, permille_to_q10},
    {FIELD(spf_curve_diff_en), 1009},
    {FIELD(spf_hist_diff_en), 1011},
    {FIELD(manual_curve_mode), 979},
    {FIELD(gct_gain_lut_x), 1075},
    {FIELD(gct_gain_lut_y), 1089},
    {FIELD(ref_pt_alt_ratio), 1103},
    {FIELD(tpf_base_speed), 982},
    {FIELD(ltms_lcl), 1104},
    {FIELD(clip_share_lut), 1105},
    {FIELD(param_w99), 438},
    {FIELD(ct_ev_en), 1124, bit<0>},
    {FIELD(ref_speed_lut_en), 1130},
    {FIELD(ref_speed_lut_x), 1131},
    {FIELD(ref_speed_lut_y), 1134},
    {FIELD(param_w108), 1138},
    {FIELD(wglb), 1147},
    {FIELD(anchor_blend_b), 1148},
    {FIELD(anchor_blend_e), 1149},
    {FIELD(anchor_blend_c), 1150},
    {FIELD(glb_contrast_rat), 1152},
    {FIELD(gct_r_en), 1153},
    {FIELD(hlc_protect_en), 1124, bit<1>},
    {FIELD(gcs), 1154},
    {FIELD(param_w123), 1306},
    {FIELD(param_w124), 1307},
    {FIELD(param_w125), 1308},
    {FIELD(glb_dark_rat), 1323, or_when_zero<1000>},
    {FIELD(ltms_param_127), 1309},
    {FIELD(face_tpf_dis), 1311},
    {FIELD(face_tpf_s), 1312},
    {FIELD(param_w130), 1313},
    {FIELD(param_w131), 1315},
    {FIELD(param_w132), 1316},
    {FIELD(target_y_default), 1320, or_when_zero<70>},
    {FIELD(max_tnc_gain), 1321, or_when_zero<8192>},
    {FIELD(param_w138), 1034},
    {FIELD(param_w139), 1035},
    {FIELD(local_tone_mode), 439},
    {FIELD(real_ct_dr_multiplier), 989},
    {PART(face_gain_lut, 0), 1036, percent_to_q10},
    {PART(face_gain_lut, 1), 1037, percent_to_q10},
    {PART(face_gain_lut, 2), 1038, rest_of_percent_to_q10},
    {PART(face_gain_lut, 3), 1039, rest_of_percent_to_q10},
    {FIELD(ct_perc), 877, low_four_digits},
    {FIELD(para_major), 1, major_of},
    {FIELD(para_minor), 1, minor_of},
    {FIELD(rev_dgn_en), 1322},
    {FIELD(dgn_16_gain_en), 1324},
    {FIELD(new_lct_clip_en), 1325},
    {FIELD(min_ltm_gain), 1326, or_when_zero<1024>},
    {FIELD(r_sft_amount), 1327},
    {FIELD(glb_curve_33bin_en), 1328},
    {FIELD(gen_curve_mode), 1329},
    {FIELD(ref_point_mode), 1330},
    {FIELD(cust_anchor_en), 1331},
    {FIELD(hlc_chk_en), 1332, is_set},
    {FIELD(hlc_chk_gain), 1332},
    {FIELD(lct_low_bnd_en), 1333},
    {FIELD(lcl_bezier_refine), 1193},
    {FIELD(rvevp), 1334},
    {FIELD(glb_contrast_en), 1335},
    {FIELD(target_by_lv_en), 1336},
    {FIELD(target_lv_knots), 1337},
    {FIELD(target_lv_values), 1342},
    {FIELD(ref_anchor_process_en), 1347},
    {FIELD(manual_mt_y_en), 1348},
    {FIELD(manual_mt_prec), 1349},
    {FIELD(gain_anchor_process_en), 1350},
    {FIELD(glb_curve_by_real_gct_en), 1351},
    {FIELD(glb_curve_4p_en), 1352},
    {FIELD(cae_curve_6p_en), 1353},
    {FIELD(gm_smth), 1354},
    {FIELD(plbfe), 1355},
    {FIELD(gain_ref_mt), 1356},
    {FIELD(lv_dr_en), 1357},
    {PART(target_ratio_tbl, 0), 1365},
    {PART(target_ratio_tbl, 1), 1379},
    {PART(target_ratio_tbl, 2), 1393},
    {PART(target_ratio_tbl, 3), 1407},
    {PART(target_ratio_tbl, 4), 1421},
    {FIELD(ref_anchor_fix_en), 1358},
    {FIELD(gct_lb_fix_en), 1359},
    {FIELD(tpf_nle_lo), 1360},
    {FIELD(tpf_nle_hi), 1361},
    {FIELD(tpf_ev_comp_en), 1362},
    {FIELD(target_by_ratio), 1363},
    {FIELD(dr_bt_mode), 1364},
    {FIELD(ct_by_curve_en), 1373},
    {FIELD(blk_gain_by_cae_en), 1374},
    {FIELD(local_dark_contrast), 1375},
    {FIELD(param_w254), 1376},
    {FIELD(dr_by_compression_rate_en), 1377},
    {FIELD(param_w256), 1436},
    {FIELD(manual_gain_en), 1378},
    {FIELD(manual_gain_value), 1392},
    {FIELD(gct_hb_en), 1387},
    {FIELD(gct_hb_knots), 1401},
    {FIELD(gct_hb_values), 1415},
    {FIELD(compand_ratio_en), 1388},
    {FIELD(compand_ratio_knots), 1430},
    {FIELD(compand_ratio_values), 1437},
    {FIELD(compand_point_en), 1389},
    {FIELD(below_ref_glb_en), 1390},
    {FIELD(newlnr_slope_en), 1391},
    {FIELD(ep_ext_mode), 1511},
    {FIELD(ep_ext_x), 1512},
    {FIELD(ep_ext_y), 1517},
    {FIELD(param_w296), 1522},
    {FIELD(ep_clip_en), 1523},
    {FIELD(wt_x_lb), 1524},
    {FIELD(wt_x_hb), 1525},
    {FIELD(wt_y_lv_th), 1526},
    {FIELD(wt_y_dr_th), 1529},
    {FIELD(wt_y), 1532},
    {FIELD(glb_compand_mode), 1442},
    {FIELD(ueie), 1541},
    {FIELD(lepe), 1542},
};

#undef FIELD
#undef PART

// The tables by light value.
constexpr size_t blk_top_ratio_table = 879;
// Consulted only if the fixed ratio in word 922 is 0.
constexpr size_t lct_cap_ratio_table = 923;
constexpr size_t ct_hb_gain_table = 937;
constexpr size_t hb_blend_table = 951;
constexpr size_t spf_blend_ratio_table = 965;
constexpr size_t ref_target_ratio_table = 1109;

// The words that steer the mapping and are no parameter themselves.
constexpr size_t use_33_bins_word = 1137;
constexpr size_t w109_word = 1139;
constexpr size_t w111_word = 1140;
constexpr size_t limit_light_value_word = 1146;
constexpr size_t w113_word = 1151;

void copy_fields(tuning_view t, alg2_in_param& param) {
    for (const tuning_field& field : tuning_fields) {
        std::byte* const target = reinterpret_cast<std::byte*>(&param) + field.offset;
        if (field.size == sizeof(int32_t)) {
            const int32_t value = field.convert(t[field.word]);
            std::memcpy(target, &value, sizeof value);
        } else {
            // Arrays are copied raw, from consecutive words. Those that need another scale get it
            // in a later step, as blk_gain_lut_y does in set_curve_resolution().
            std::memcpy(target, &t[field.word], field.size);
        }
    }
}

// A group is switched off by a 0 in one of its own words.
void default_switched_off_groups(alg2_in_param& param) {
    // Must run after copy_fields(), whose values it replaces, and before set_curve_resolution(),
    // which reads ltms_lcl.
    if (param.gct_gain_lut_x[0] == 0) {
        constexpr words<3> first_knots = {4095, 8192, 10000};
        // The fill sets the tail and the copy then overwrites the front, which leaves 4095, 8192,
        // 10000 and eleven times 15000. With a gain of 1.0 at every knot the table has no effect
        // on levels.
        param.gct_gain_lut_x.fill(15000);
        std::ranges::copy(first_knots, param.gct_gain_lut_x.begin());
        param.gct_gain_lut_y.fill(q10_one);
        param.ref_pt_alt_ratio = 0;
        param.ltms_lcl = 1;
    }
    // The second knot decides, since a first knot of 0 is valid: the default itself has knots 0
    // and 50, with the values 1.0 and 0.
    if (param.clip_share_lut[1] == 0) param.clip_share_lut = {0, 50, q10_one, 0};
    if (param.ref_speed_lut_en == 0) param.ref_speed_lut_x = param.ref_speed_lut_y = {100, 100, 100};
}

void read_light_value_tables(tuning_view t, int32_t bv, alg2_in_param& param) {
    int32_t lv_x10 = light_value_of(bv);
    // Only a 1 switches the limit on. The brightness is then held to -5.0..8.0 before the
    // conversion, so a `bv` of 120 reads the tables as 80 does.
    if (t[limit_light_value_word] == 1) lv_x10 = light_value_of(std::clamp(bv, -50, 80));
    const auto table = [&](size_t first) {
        return at_light_value(t.subspan(first).first<light_value_count>(), lv_x10);
    };

    // A ratio other than 0 in the tuning wins over the table. copy_fields() has just rewritten the
    // field, so a table value from an earlier call can't pass for a fixed one.
    if (param.lct_cap_ratio == 0) param.lct_cap_ratio = table(lct_cap_ratio_table);
    param.blk_top_ratio = permille_to_q10(table(blk_top_ratio_table));
    param.ct_hb_gain = permille_to_q10(table(ct_hb_gain_table));
    param.spf_blend_ratio = permille_to_q10(std::clamp(table(spf_blend_ratio_table), 0, 1000));
    // This table is in Q10 already, unlike the three above it that are in permille. Only the upper
    // end is limited.
    param.hb_blend = std::min(table(hb_blend_table), q10_one);
    param.ref_target_ratio = table(ref_target_ratio_table);
}

void set_curve_resolution(bool use_33_bins, alg2_in_param& param) {
    param.curve_bin_num = use_33_bins ? 33 : 65;
    // Both choices span 4096 levels: 32 intervals of 128, or 64 intervals of 64.
    param.curve_bin_shift = use_33_bins ? 7 : 6;
    param.ltms_blkhist_mb = use_33_bins ? 262143 : 131071;
    // With ltms_lcl at 0 the count is 1024 and param_w94 is 2, as 1024 steps of 4 levels make 4096
    // too. The count then exceeds the curve arrays, which is why glb_curve_points() caps it.
    param.glb_curve_pt_num = param.ltms_lcl != 0 ? param.curve_bin_num : 1024;
    param.param_w94 = param.ltms_lcl != 0 ? param.curve_bin_shift : 2;

    // Turns permille into Q10 in place, with a fifth added for 33 bins: 1000 becomes 1228 there
    // and 1024 with 65 bins. It relies on copy_fields() having restored the permille values, or
    // the scaling would add up from call to call.
    for (int32_t& gain : param.blk_gain_lut_y) {
        const uint32_t permille = use_33_bins ? saturate_cast<uint32_t>(uint32_t(gain) * 1.2) : uint32_t(gain);
        gain = int32_t((permille << 10) / 1000);
    }
}

// The words that depend on earlier frames.
void update_carried_words(tuning_view t, alg2_in_param& param) {
    const int32_t w109 = param.param_w108 != 0 ? t[w109_word] : 1;
    const int32_t w111 = param.param_w108 != 0 ? t[w111_word] : 1;
    // The comparison needs the values of the previous call, so it must come before the two
    // assignments below. With param_w108 at 0 both words count as 1, so switching it can also
    // clear param_w110 and param_w112.
    if (w109 != param.param_w109 || w111 != param.param_w111) param.param_w110 = param.param_w112 = 0;
    param.param_w109 = w109;
    param.param_w111 = w111;
    // Latches: once the tuning word has been other than 0, the parameter stays 1 even if the word
    // returns to 0.
    param.param_w113 = is_set(t[w113_word] | param.param_w113);
}

}  // namespace

void map_tuning(tuning_view t, int32_t bv, alg2_in_param& param) {
    copy_fields(t, param);
    default_switched_off_groups(param);
    read_light_value_tables(t, bv, param);
    set_curve_resolution(t[use_33_bins_word] != 0, param);
    update_carried_words(t, param);

    // Any anchor_blend_c other than 0 sets it, but only while the other two blends are both 0.
    param.h_limit_en = param.anchor_blend_b == 0 && param.anchor_blend_e == 0 ? is_set(param.anchor_blend_c) : 0;
    // Comes after copy_fields() so that the manual value replaces the tuned minimum and its
    // default of 1024. A negative switch counts as off.
    if (param.manual_gain_en > 0) param.min_ltm_gain = param.manual_gain_value;
    param.single_hdr_plus_en = 1;
    param.param_w134 = 200;
    param.ct_by_isp_en = 0;
}

}  // namespace quelmar
