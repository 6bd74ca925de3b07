#include "support/environment.h"

#include <array>
#include <cstdio>

#include "platform/android.h"

namespace quelmar::test {
namespace {

std::vector<std::string> captured;

}  // namespace

log_capture::log_capture() {
    captured.clear();
    quelmar_callback_table.print = print;
}

log_capture::~log_capture() {
    install_host_callbacks({default_log_print, nullptr, default_get_prop, default_set_prop});
}

int log_capture::print(const char* format, ...) {
    std::array<char, 8192> text;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    captured.emplace_back(text.data());
    return length;
}

const std::vector<std::string>& log_capture::lines() const {
    return captured;
}

std::vector<std::string> log_capture::lines_with(std::string_view text) const {
    std::vector<std::string> found;
    for (const std::string& line : captured) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

void log_capture::clear() {
    captured.clear();
}

property_guard::~property_guard() {
    for (const std::string& key : keys_) __system_property_set(key.c_str(), "");
    log_enable_raw = 0;
}

void property_guard::set(const std::string& key, int value) {
    keys_.push_back(key);
    __system_property_set(key.c_str(), std::to_string(value).c_str());
}

void property_guard::enable_log(int bits) {
    set("vendor.debug.ltm.perframe_prop.enable", 1);
    set("vendor.debug.ltm.log.enable", bits);
}

log_context verbose_log() {
    log_context log{};
    log.cam_id = 1;
    log.user_id = 2;
    log.slot_index = 3;
    log.req_num = 4;
    debug_settings& debug = log.debug;
    debug.log_general = debug.log_warning = debug.log_item = debug.log_input = debug.log_bit6 = debug.log_dispatch = 1;
    return log;
}

}  // namespace quelmar::test
