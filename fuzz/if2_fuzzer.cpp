// Runs the older interface over several frames on one state block.
#include <cstring>

#include "older_camera.h"
#include "support.h"

namespace {

using simulated::older_camera;

// Walks the line to its terminator, so a line that lacks one is read past its end, where a memory
// checker can see it. A length of 255 passes and 256 traps.
void read_line(const char* line) {
    if (std::strlen(line) > 255) __builtin_trap();
}

// Spoils the words of a record that lie before `end`, which is the offset of its first pointer.
template <typename T>
void spoil_head(fuzz::input& in, T& record, size_t end) {
    // spoil_bytes picks a word from 0 to words - 1, so `end` has to leave at least one whole word
    // before the first pointer.
    fuzz::spoil_bytes(in, std::as_writable_bytes(std::span(&record, 1)).first(end));
}

// The words that are read are few among many, so they get a turn of their own.
int32_t& pick_tuning_word(fuzz::input& in, quelmar_if2_tuning& t) {
    // The result refers into the record itself, so the caller's assignment changes the camera's
    // tuning in place.
    return *in.PickValueInArray({&t.blk_x_num, &t.blk_y_num, &t.ltm_mode, &t.ltm_curve_cp_sel, &t.gct_from_dma,
                                 &t.pred_gct_gain[9], &t.ct_perc, &t.lct_tail_perc, &t.lct_cap_ratio[9],
                                 &t.curve_bin_num, &t.roi_en, &t.g1_floor_level, &t.g1_floor_blend, &t.gct_speed,
                                 &t.curve_speed, &t.tpf_point_num, &t.ltm_crv_x_axis_binnum, &t.ltm_crv_x_axis_base});
}

void spoil_one_thing(fuzz::input& in, older_camera& c) {
    quelmar_if2_calc_in& calc = c.calc;
    // Cases 0 to 11 have one draw each, while 12 and 13 both reach the default, so the picked
    // tuning words get two chances in fourteen.
    switch (in.ConsumeIntegralInRange(0, 13)) {
        case 0:
            return fuzz::spoil(in, calc.request);
        case 1:
            return fuzz::spoil(in, calc.switches);
        case 2:
            return fuzz::spoil(in, calc.ae);
        case 3:
            return fuzz::spoil(in, calc.pipe);
        case 4:
            return spoil_head(in, calc.ltms, offsetof(quelmar_if2_in_ltms, ltmsgo));
        case 5:
            return spoil_head(in, calc.isp, offsetof(quelmar_if2_in_isp, tsf_table));
        case 6:
            *in.PickValueInArray({&calc.ltms.size_ltmsbo, &calc.isp.hlc_enable, &calc.isp.hlc_val, &calc.tuning.size,
                                  &calc.ae.cache_hit}) = fuzz::hostile_word(in);
            return;
        case 7:
            return fuzz::spoil(in, c.tuning);
        case 8:
            return fuzz::spoil(in, c.ltmsgo);
        case 9:
            return fuzz::spoil(in, c.ltmsbo);
        case 10:
            return fuzz::spoil(in, c.tsf_table);
        // No other case puts a dropped pointer back, so later frames of the same input start with
        // it null too.
        case 11:
            *in.PickValueInArray({&calc.ltms.ltmsgo, &calc.ltms.ltmsbo, &calc.isp.tsf_table, &calc.tuning.words}) =
                nullptr;
            return;
        default:
            pick_tuning_word(in, c.tuning) = fuzz::hostile_word(in);
    }
}

// Copies the records as `calc` holds them now, spoiled words and null pointers included, so a
// set-up meets the same damage as the frame that follows it.
void init(older_camera& c) {
    c.init.request = c.calc.request;
    c.init.ae = c.calc.ae;
    c.init.isp = c.calc.isp;
    c.init.tuning = c.calc.tuning;
    c.init.pipe = c.calc.pipe;
    c.init.switches = c.calc.switches;
    c.init.log_string = read_line;
    quel_mar_Init(c.state, &c.init, &c.out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::input in(data, size);
    const auto camera = simulated::make_older_camera();
    camera->out.ltms.ltms_glbhist_int = 64;
    camera->out.ltms.ltms_ct = 16384;
    simulated::expose(*camera);

    constexpr int max_calls = 8;
    for (int call = 0; call < max_calls && in.remaining_bytes() > 0; ++call) {
        for (int changes = in.ConsumeIntegralInRange(0, 7); changes > 0; --changes) spoil_one_thing(in, *camera);
        // One draw in four sets the state up, possibly in the middle of a run. Nothing forces this
        // before the first quel_mar_Calc, which then works on the state the camera came with.
        if (in.ConsumeIntegralInRange(0, 3) == 3) init(*camera);
        quel_mar_Calc(camera->state, &camera->calc, &camera->out);
    }
    quel_mar_Uninit(camera->state);
    return 0;
}
