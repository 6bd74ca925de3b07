// The process-wide things that a test may change, each put back when its guard goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "curvekit_control.h"
#include "diagnostics/log.h"

namespace quelmar::test {

// Collects the log lines, one entry a call of the print callback.
class log_capture {
  public:
    log_capture();
    ~log_capture();
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    // The callback itself, to hand to the library as a host would.
    static int print(const char* format, ...);

    const std::vector<std::string>& lines() const;
    std::vector<std::string> lines_with(std::string_view text) const;
    bool has(std::string_view text) const { return !lines_with(text).empty(); }
    void clear();
};

// Sets system properties.
class property_guard {
  public:
    property_guard() = default;
    ~property_guard();
    property_guard(const property_guard&) = delete;
    property_guard& operator=(const property_guard&) = delete;

    void set(const std::string& key, int value);
    // Cameras opened from now on read all the properties, and log with these bits.
    void enable_log(int bits);

  private:
    std::vector<std::string> keys_;
};

// Changes the tuning record, starting from the default one.
class tuning_guard {
  public:
    tuning_guard() { standin::reset_curvekit(); }
    ~tuning_guard() { standin::reset_curvekit(); }
    tuning_guard(const tuning_guard&) = delete;
    tuning_guard& operator=(const tuning_guard&) = delete;

    void set(size_t word, int32_t value) {
        words_.at(word) = value;
        standin::set_tuning(words_);
    }

  private:
    standin::tuning_words words_ = standin::default_tuning();
};

// Camera 1, key 2, slot 3, request 4, with every log switch on.
log_context verbose_log();

}  // namespace quelmar::test
