#include "diagnostics/debug_settings.h"

#include <array>

#include "diagnostics/callbacks.h"

namespace quelmar {
namespace {

constexpr const char* autotesttool_key = "vendor.autotesttool.enable";
constexpr const char* autover_luma_key = "vendor.autover_luma.enable";
constexpr const char* pzq_key = "vendor.debug.pzq.thdnum";

// The property's 1 means the full dump, which is level 2. A value that names no level changes nothing.
void read_dump_level(int32_t& level, const char* key, int32_t default_value) {
    constexpr std::array<int32_t, 5> levels = {0, 2, 1, 3, 4};
    const uint32_t value = get_prop_int(key, default_value);
    if (value < levels.size()) level = levels[value];
}

}  // namespace

constinit std::atomic<int32_t> log_enable_raw = 0;

void read_init_properties(debug_settings& debug) {
    debug.perframe_prop_enable = get_prop_int("vendor.debug.ltm.perframe_prop.enable", 0);
    debug.autotesttool_enable = get_prop_int(autotesttool_key, 0);
    debug.autover_luma_enable = get_prop_int(autover_luma_key, 0);
    debug.pzq_thdnum = get_prop_int(pzq_key, 0);
    if (debug.perframe_prop_enable != 0) quelmar_if3_update_property_info(debug);
}

void quelmar_if3_update_property_info(debug_settings& debug) {
    debug.buf_enable = get_prop_int("vendor.debug.ltm.buf.enable", 0);
    debug.buf_size = get_prop_int("vendor.debug.ltm.buf.size", 300);
    debug.pzq_thdnum = get_prop_int(pzq_key, 0);
    read_dump_level(debug.dump_level, "vendor.debug.ltm.dump.full", 0);
    read_dump_level(debug.keyframe_level, "vendor.debug.ltm.dump.keyframe.full", 1);
    debug.keyframe_period = get_prop_int("vendor.debug.ltm.dump.keyframe.period", 0);
    debug.autotesttool_enable = get_prop_int(autotesttool_key, 0);
    debug.autover_luma_enable = get_prop_int(autover_luma_key, 0);
    debug.glb_enable = get_prop_int("vendor.debug.ltm.glb.enable", 0);
    read_log_property(debug);
    debug.ae_mgr_preview_update = get_prop_int("vendor.debug.ae_mgr.preview.update", 0);
    debug.autodispatch_level = get_prop_int("vendor.debug.tone.autodispatch.level", 0);
    debug.mock_enable = get_prop_int("vendor.debug.ltm.mock.enable", 0);
    debug.log_level = get_prop_int("persist.vendor.vln.camera.log_level", -1);
}

void read_log_property(debug_settings& debug) {
    const int32_t bits = get_prop_int("vendor.debug.ltm.log.enable", 0);
    debug.log_enable = bits;
    debug.log_general = bits & 1;
    debug.log_warning = (bits >> 1) & 1;
    debug.log_item = (bits >> 2) & 1;
    debug.log_input = (bits >> 4) & 1;
    debug.log_bit6 = (bits >> 6) & 1;
    debug.log_dispatch = (bits >> 7) & 1;
    log_enable_raw = bits;
}

}  // namespace quelmar
