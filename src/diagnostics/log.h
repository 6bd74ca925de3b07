// Log lines. Each macro is one call of the print callback; behind a closed gate it evaluates no argument.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "diagnostics/callbacks.h"
#include "diagnostics/debug_settings.h"
#include "platform/curvekit.h"

namespace quelmar {

// Who is running which frame, with which switches and which tuning.
struct log_context {
    int32_t cam_id;
    uint64_t user_id;
    int32_t slot_index;
    int32_t req_num;
    int32_t stt_mag_num;  // magic number of the statistics frame
    uint32_t dump_seq;    // dump files written so far
    int32_t crossbuild_version;
    int32_t chip_id;
    host_callbacks callbacks;                // as the host gave them, nulls included
    const tuning_descriptor* tuning_record;  // null before the first frame and after a failed query
    uint32_t tuning_w1435;                   // 1: the tuning allows online sync
    debug_settings debug;
};

// Where a self-check line comes from.
struct check_point {
    const char* module;
    const char* name;
    const char* tag = "Tone_AUTO_DISPATCH_LTM";
    const char* category = "I/O";
};

struct joined_text {
    std::array<char, 2048> chars;  // room for 145 values of any size

    const char* c_str() const { return chars.data(); }
};

// Each value printed with `format`, and `separator` between them. Allocates nothing.
joined_text joined(std::span<const int32_t> values, const char* format, const char* separator = "");
joined_text joined(std::span<const uint64_t> values, const char* format, const char* separator = "");

// Never called: it lets the compiler check a format that goes to a function pointer.
[[gnu::format(printf, 1, 2)]] inline void check_format(const char* /*format*/, ...) {}

}  // namespace quelmar

// A line without a prefix.
#define LOG_BARE_IF(gate, ...)                                           \
    do {                                                                 \
        if (gate) [[unlikely]] {                                         \
            if (false) ::quelmar::check_format(__VA_ARGS__);             \
            ::quelmar::quelmar_callback_table.print.load()(__VA_ARGS__); \
        }                                                                \
    } while (false)

// A line with the instance prefix. `name` is the writing function or step.
#define LOG_IF(gate, log, name, format, ...)                                      \
    LOG_BARE_IF(gate, "[%s][%d][%llu][%d][%d] " format, name, (log).cam_id,       \
                static_cast<unsigned long long>((log).user_id), (log).slot_index, \
                (log).req_num __VA_OPT__(, ) __VA_ARGS__)

#define LOG_ALWAYS(log, ...) LOG_IF(true, log, __VA_ARGS__)
#define LOG_GENERAL(log, ...) LOG_IF((log).debug.log_general, log, __VA_ARGS__)  // bit 0
#define LOG_WARNING(log, ...) LOG_IF((log).debug.log_warning, log, __VA_ARGS__)  // bit 1
#define LOG_ITEM(log, ...) LOG_IF((log).debug.log_item, log, __VA_ARGS__)        // bit 2
#define LOG_INPUT(log, ...) LOG_IF((log).debug.log_input, log, __VA_ARGS__)      // bit 4

// Self-check lines (bit 7). `point` is a check_point, `blamed` the component that a failure is dispatched to.
#define LOG_CHECK(log, point, verdict, format, ...)                                                          \
    LOG_BARE_IF((log).debug.log_dispatch, "[%s][" verdict "][%s][%s][%s][%d][%lu][%d] " format, (point).tag, \
                (point).category, (point).module, (point).name, (log).cam_id,                                \
                static_cast<unsigned long>((log).user_id), (log).req_num __VA_OPT__(, ) __VA_ARGS__)
#define LOG_PASS(log, point, ...) LOG_CHECK(log, point, "PASS", __VA_ARGS__)
#define LOG_FAIL(log, point, blamed, format, ...) \
    LOG_CHECK(log, point, "FAIL", "Dispatch to %s, " format, blamed __VA_OPT__(, ) __VA_ARGS__)

// The same text as a PASS or as a FAIL line.
#define LOG_VERDICT(log, point, passed, blamed, ...)   \
    do {                                               \
        if (passed) {                                  \
            LOG_PASS(log, point, __VA_ARGS__);         \
        } else {                                       \
            LOG_FAIL(log, point, blamed, __VA_ARGS__); \
        }                                              \
    } while (false)
