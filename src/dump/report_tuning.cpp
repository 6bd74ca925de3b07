#include "dump/report_tuning.h"

#include <initializer_list>

namespace quelmar {
namespace {

using name_list = std::initializer_list<const char*>;

constexpr int light_values = 14;

void write_zeros(FILE* file, int count) {
    for (int i = 0; i < count; ++i) std::fprintf(file, "%7d,", 0);
}

void list_zeros(FILE* file, name_list names) {
    for (const char* name : names) std::fprintf(file, "0,\t // %s\n", name);
}

void list_zero_table(FILE* file, const char* name, int rows, int cols) {
    std::fprintf(file, "// %s\n", name);
    for (int row = 0; row < rows; ++row) {
        write_zeros(file, cols);
        std::fputs("\n", file);
    }
}

void list_speeds(FILE* file, int32_t base_speed) {
    std::fprintf(file, "\t %d,\t //tpf_base_speed\n", base_speed);
    std::fputs("\t 0,\t //same_direction_speed\n\t 0,\t //reverse_direction_speed\n\t 0\t //other_speed\n", file);
}

void zero_scalars(FILE* file, name_list names) {
    for (const char* name : names) std::fprintf(file, "0,    /* %s */\n", name);
}

void zero_row(FILE* file, const char* name, int count) {
    write_zeros(file, count);
    std::fprintf(file, "    /* %s */\n", name);
}

void zero_rows_by_light_value(FILE* file, name_list names) {
    std::fputs(
        "//   LV0     LV1     LV2     LV3     LV4     LV5     LV6     LV7     LV8     LV9    LV10    LV11    LV12"
        "    LV13\n",
        file);
    for (const char* name : names) zero_row(file, name, light_values);
}

const char* tone_mode_name(int32_t mode) {
    constexpr std::array names = {"LTM_MODE_LINEAR", "LTM_MODE_GLOBAL", "LTM_MODE_LOCAL"};
    return uint32_t(mode) < names.size() ? names[mode] : "ERROR";
}

void write_tone_groups(FILE* file) {
    std::fputs("/* global tone info */\n", file);
    zero_scalars(file, {"clipping_thd_perc", "high_bound_perc"});
    std::fputs("/* strut mid_perc_lut */\n", file);
    zero_scalars(file, {"gct_limit_ratio", "fix_clipping_thd", "fix_turning_point", "fix_gtc_blending_ratio"});

    std::fputs("/* local tone info */\n", file);
    zero_rows_by_light_value(file, {"strength_lct"});
    zero_row(file, "strength_ltp_mean_idx", 2);
    zero_rows_by_light_value(file, {"strength_ltp", "strength_ltp"});
    std::fputs(" /* struct local_global_blending */\n", file);

    std::fputs("/* face tone info */\n", file);
    zero_scalars(file, {"ltm_face_protection_enable", "multi_face_protection_enable", "ltm_face_state_link_enable",
                        "ltm_face_ct_enable", "fcae_ct_size_prob", "fcae_ct_perc", "fcae_ct_blending_ratio",
                        "ltm_face_tp_enable", "non_robust_face_turning_point_reduction_ratio", "face_ratio_low_bound",
                        "face_ratio_high_bound", "face_protection_strength"});
}

void write_spatial_groups(FILE* file) {
    std::fputs(" /* spatial smooth */\n", file);
    zero_scalars(file, {"spatial_smooth_enable"});
    zero_rows_by_light_value(
        file, {"spatial_smooth_strength_table", "spatial_smooth_diff_table", "spatial_smooth_variance_table"});

    std::fputs(" /* face spatial smooth */\n", file);
    zero_scalars(file, {"ltm_face_spatial_smooth_enable"});
    // From background to face, and from face to background.
    for (const char* direction : {"b2f", "f2b"}) {
        std::fprintf(file, " /* %s_turning_point_diff_weighting_table */\n", direction);
        zero_rows_by_light_value(file, {"x1", "x2", "y1", "y2"});
        std::fprintf(file, "0,    /* %s_distance_reduction_ratio */\n", direction);
    }
}

}  // namespace

void write_tuning_list(FILE* file, const alg2_in_param& param, int32_t lv_x10) {
    std::fprintf(file, "[tuning parameters]\n(LV_1000) %d\n", lv_x10 * 100);
    std::fprintf(file, "%d,\t // local_tone_mode\n", param.local_tone_mode);
    list_zeros(file, {"clipping_thd_perc", "high_bound_perc"});
    std::fputs("// fix Global Tone\n", file);
    list_zeros(file, {"fix_clipping_thd", "fix_turning_point", "fix_gtc_blending_ratio"});
    list_zero_table(file, "strength_lct", 1, light_values);
    list_zero_table(file, "strength_ltp_mean_idx", 1, 2);
    list_zero_table(file, "strength_ltp", 2, light_values);

    std::fputs(" // Temporal Smooth\n // speed\n{\n", file);
    list_speeds(file, param.tpf_base_speed);
    std::fputs("},\n // face_smooth_speed\n", file);
    list_speeds(file, param.tpf_base_speed);
    list_zeros(file, {"delta_cwr_threshold", "max_index_count_threshold"});

    std::fputs("// Spatial Smooth\n", file);
    list_zeros(file, {"spatial_smooth_enable"});
}

void write_tuning_initializer(FILE* file, int32_t local_tone_mode) {
    std::fprintf(file, "[tuning parameters]\n%s,    /* local_tone_mode */\n", tone_mode_name(local_tone_mode));
    write_tone_groups(file);
    write_spatial_groups(file);
    std::fputs(" /* reserve - HDR */\n", file);
}

}  // namespace quelmar
