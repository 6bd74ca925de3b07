/*
 * Turns the fuzzer's bytes into damage to simulated cameras, tuning words and debug properties.
 * The record spoilers end in spoil_bytes, which writes values from hostile_word over whole 32-bit
 * words; records with pointers go through spoil_around, which puts the pointers back. The tuning
 * copy and the property table are globals that gather changes, so reset_environment has to run
 * before an input spoils either of them. The exposed model cameras also outlive an input, but they
 * are only copied from.
 */
#include "support.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diagnostics/callbacks.h"
#include "diagnostics/debug_settings.h"

// Takes the place of the stand-in's, which would flood the terminal.
extern "C" int __android_log_vprint(int /*priority*/, const char* /*tag*/, const char* format, va_list arguments) {
    // Formatting makes the arguments be read, so a bad string still shows up. Longer text is cut
    // to 255 characters, but the return value is the full length.
    std::array<char, 256> text;
    return std::vsnprintf(text.data(), text.size(), format, arguments);
}

namespace fuzz {
namespace {

// `min` and `max` are both allowed values. `value` counts only while `is_set` is true.
struct property {
    const char* key;
    int32_t min, max;
    bool is_set = false;
    int32_t value = 0;
};

std::array properties = {
    property{"vendor.debug.ltm.perframe_prop.enable", 0, 1},
    property{"vendor.debug.ltm.log.enable", 0, 255},
    property{"vendor.debug.ltm.buf.enable", 0, 1},
    property{"vendor.debug.ltm.buf.size", -1, 4},
    property{"vendor.debug.ltm.dump.enable", 0, 1},
    property{"vendor.debug.ltm.dump.full", -1, 5},
    property{"vendor.debug.ltm.dump.keyframe.full", -1, 5},
    property{"vendor.debug.ltm.dump.keyframe.period", -1, 3},
    property{"vendor.debug.ltm.mock.enable", 0, 1},
    property{"vendor.debug.pzq.thdnum", 0, 1},
    property{"vendor.debug.ae_mgr.preview.update", 0, 1},
    property{"vendor.autotesttool.enable", 0, 1},
    property{"vendor.autover_luma.enable", 0, 1},
    property{"persist.vendor.vln.camera.log_level", 2, 3},
};

// A property that is unset or not in the table takes its default, capped at 2: "300" gives 2, "1"
// gives 1 and "-1" stays -1. A set property is returned without the cap.
int get_prop(const char* key, const char* default_text) {
    for (const property& p : properties) {
        if (p.is_set && std::strcmp(p.key, key) == 0) return p.value;
    }
    return std::min(std::atoi(default_text), 2);  // the default ring has 300 frames
}

standin::tuning_words tuning;

// Spoils a record but for the pointers named.
template <typename T, typename... Members>
void spoil_around(input& in, T& record, Members T::*... pointers) {
    // The copy has to be taken before the spoiling, because the pointers are restored from it. A
    // pointer that was null before is therefore null again afterwards.
    const T before = record;
    spoil(in, record);
    (std::memcpy(&(record.*pointers), &(before.*pointers), sizeof(Members)), ...);
}

void spoil_ae(input& in, quelmar_in_ae& ae) {
    spoil_around(in, ae, &quelmar_in_ae::dump_block, &quelmar_in_ae::app_calc_table, &quelmar_in_ae::stt_calc_table,
                 &quelmar_in_ae::app_exp_table, &quelmar_in_ae::stt_exp_table);
    // The row size ends up between 0 and the size of the row type, both included, so it cannot
    // claim more than one full row. The unsigned cast keeps a negative word from giving a negative
    // remainder: with a row of 24 bytes, -1 becomes 4294967295 % 25 = 20.
    ae.acss = int32_t(uint32_t(ae.acss) % (sizeof(quelmar_calc_row) + 1));
    ae.aess = int32_t(uint32_t(ae.aess) % (sizeof(quelmar_exp_row) + 1));
}

// The pointer stays null in later frames as well, since spoil_ae restores whatever it found.
void drop_pointer(input& in, simulated::camera& c) {
    *in.PickValueInArray({&c.stat.raw_data, &c.ae.app_calc_table, &c.ae.stt_calc_table, &c.ae.app_exp_table,
                          &c.ae.stt_exp_table, &c.ae_pipe.pipe_info, &c.isp.tsf_info, &c.tsf_info.table}) = nullptr;
}

void spoil_one_thing(input& in, simulated::camera& c) {
    switch (in.ConsumeIntegralInRange(0, 20)) {
        case 0:
            return spoil_around(in, c.common, &quelmar_common::p, &quelmar_common::g, &quelmar_common::s,
                                &quelmar_common::pi);
        case 1:
            return spoil(in, c.db.key);
        case 2:
            return spoil_ae(in, c.ae);
        case 3:
            return spoil(in, c.stt_exp);
        case 4:
            return spoil(in, c.app_exp);
        case 5:
            return spoil(in, c.stt_calc);
        case 6:
            return spoil(in, c.app_calc);
        case 7:
            return spoil(in, c.pipe_info);
        case 8:
            return spoil(in, c.pipe_info.ctrl_enable);
        case 9:
            return spoil(in, c.ae_pipe.pipe_info_size);
        case 10:
            return spoil(in, c.tsf_table);
        case 11:
            return spoil(in, c.hlc);
        case 12:
            return spoil(in, c.isz);
        case 13:
            return spoil(in, c.ltms);
        case 14:
            return spoil(in, c.traw_stat);
        case 15:
            return spoil(in, c.custom_glb);
        case 16:
            return spoil(in, c.raw_stat.blk_hist_a);
        case 17:
            return spoil(in, c.raw_stat.glb_hist);
        case 18:
            // The conditional yields the field itself and not a copy, so the write lands in the
            // camera. With a single word to choose from, every change hits it.
            return spoil(in, in.ConsumeBool() ? c.raw_stat.blk_x_num : c.raw_stat.blk_y_num);
        case 19:
            c.raw_stat.hist_y_idx = in.ConsumeIntegral<int8_t>();
            return;
        default:
            return drop_pointer(in, c);
    }
}

// Exposing takes far longer than a frame of the library, so it is done once.
const simulated::camera& exposed_camera(size_t index) {
    // Built on the first call and kept for the life of the process. Callers get a const reference
    // and must copy what they want to spoil.
    static const auto cameras = [] {
        std::array<std::unique_ptr<simulated::camera>, 3> made;
        for (size_t i = 0; i < made.size(); ++i) {
            // The three scenes have 12 x 9, 7 x 5 and 2 x 1 blocks, with 14, 10 and 6 stops.
            made[i] = simulated::make_camera({.blk_x = 12 - 5 * int32_t(i), .blk_y = 9 - 4 * int32_t(i)});
            simulated::expose(*made[i], {.stops = 14 - 4.0 * double(i)});
        }
        return made;
    }();
    return *cameras[index % cameras.size()];
}

}  // namespace

// When the input has run out, each draw returns its lower bound, so the result is -2.
int32_t hostile_word(input& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return in.ConsumeIntegralInRange(-2, 13);
        case 1:
            return in.ConsumeIntegral<uint16_t>();
        case 2:
            return in.PickValueInArray(
                {INT32_MIN, INT32_MAX, -1, 0, 1000, 1024, 4095, 4096, 1 << 24, 3112, 3116, 3118});
        default:
            return in.ConsumeIntegral<int32_t>();
    }
}

// Needs at least four bytes, because `words - 1` would wrap around for none. Bytes after the last
// whole word are left alone.
void spoil_bytes(input& in, std::span<std::byte> memory) {
    const size_t words = memory.size() / 4;
    for (int changes = in.ConsumeIntegralInRange(0, 7); changes > 0; --changes) {
        const auto first = in.ConsumeIntegralInRange<size_t>(0, words - 1);
        // One draw in eight fills a run with the same value. In a record of 10 words, `first` = 7
        // lets the run end at 8, 9 or 10, so it never passes the end.
        const size_t end =
            in.ConsumeIntegralInRange(0, 7) == 7 ? in.ConsumeIntegralInRange(first + 1, words) : first + 1;
        const int32_t value = hostile_word(in);
        for (size_t word = first; word < end; ++word) std::memcpy(&memory[4 * word], &value, 4);
    }
}

// One process runs many inputs, so what the last one changed has to be undone for a failure to be
// repeatable from its input alone.
void reset_environment() {
    // /dev/null is not a directory, so no file can be created below it.
    setenv("QUELMAR_DUMP_DIR", "/dev/null/", 1);
    tuning = standin::default_tuning();
    standin::reset_curvekit();
    for (property& p : properties) p.is_set = false;
    quelmar::log_enable_raw = 0;
    quelmar::install_host_callbacks({quelmar::default_log_print, nullptr, get_prop, quelmar::default_set_prop});
}

void spoil_tuning(input& in) {
    // Nearly all words that are read lie from here on.
    constexpr size_t first_dense_word = 877;
    for (int rounds = in.ConsumeIntegralInRange(0, 3); rounds > 0; --rounds) {
        // `rounds` counts down, so only a draw of 3 has a round over the whole record, and that
        // round comes first. The others begin at word 877.
        spoil_bytes(in, std::as_writable_bytes(std::span(tuning).subspan(rounds == 3 ? 0 : first_dense_word)));
    }
    standin::set_tuning(tuning);
}

// The word stays in the working copy, so later calls of spoil_tuning keep it unless they happen to
// hit it. An index past the end throws.
void set_tuning_word(size_t word, int32_t value) {
    tuning.at(word) = value;
    standin::set_tuning(tuning);
}

// A property set here stays set until the next reset; a second draw of it only replaces the value.
void spoil_properties(input& in) {
    for (int changes = in.ConsumeIntegralInRange(0, 7); changes > 0; --changes) {
        property& p = properties[in.ConsumeIntegralInRange<size_t>(0, properties.size() - 1)];
        p.is_set = true;
        p.value = in.ConsumeIntegralInRange(p.min, p.max);
    }
}

std::unique_ptr<simulated::camera> make_camera(input& in) {
    const simulated::camera& model = exposed_camera(in.ConsumeIntegral<uint8_t>());
    auto camera = simulated::make_camera();
    camera->common = model.common;
    camera->ltms = model.ltms;
    camera->raw_stat = model.raw_stat;
    camera->pipe_info = model.pipe_info;

    // A curve for the frames that are spoiled into curve mode.
    quelmar_pipe_info& pipe = camera->pipe_info;
    // Both axes rise at every step: x runs from 0 to 25600 and y from 0 to 4080.
    pipe.tone_curve_point_num = 17;
    for (int32_t i = 0; i < pipe.tone_curve_point_num; ++i) {
        pipe.x[i] = 100 * i * i;
        pipe.y[i] = 255 * i;
    }
    return camera;
}

void spoil_camera(input& in, simulated::camera& camera) {
    // This comes before the spoiling, so a spoiled mn is replaced in the next frame, while a
    // spoiled rn is counted on from.
    camera.common.mn = ++camera.common.rn;
    for (int changes = in.ConsumeIntegralInRange(0, 7); changes > 0; --changes) spoil_one_thing(in, camera);
}

}  // namespace fuzz
