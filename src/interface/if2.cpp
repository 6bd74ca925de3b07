// The five exported functions of the older interface.
#include "quelmar/if2.h"

#include "controller/if2_controller.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

void log_banner(const older_log& log) {
    OLDER_LOG(log, "%s/%s/%s\n", module_banner, "Jul 13 2026", "20:00:28");
}

// Both callers come here with at least one null pointer, so a non-null `in` means that `out` is
// missing. When both are null, the missing input is what gets reported.
int32_t missing_record_code(const void* in) {
    return in != nullptr ? QUELMAR_IF2_NO_OUTPUT : QUELMAR_IF2_NO_INPUT;
}

// Without a tuning the copy stays as it is.
int32_t adapt_auto_ltm_param_to_mobile(const older_log& log, const quelmar_if2_in_tuning& in,
                                       quelmar_if2_tuning& copy) {
    if (in.words == nullptr || in.size < 1) return log_exit(log, __func__, QUELMAR_IF2_NO_TUNING);
    copy = load<quelmar_if2_tuning>(in.words);
    return log_exit(log, __func__, QUELMAR_IF2_OK);
}

int32_t take_tuning(algodata& state, const quelmar_if2_in_tuning& in) {
    // Stored before the tuning is checked, so param_id changes even when the words are refused and
    // the old tuning stays.
    state.param_id = in.param_id;
    return adapt_auto_ltm_param_to_mobile(state.log, in, state.instance().tuning);
}

void take_request(algodata& state, const quelmar_if2_request& request, const quelmar_if2_switches& switches) {
    state.mode = request.mode;
    state.log.req_num = request.req_num;
    state.log.debug.pzq_thdnum = switches.pzq_en;
    state.log.debug.log_general = switches.log_en;
}

int32_t init_handle_common(algodata& state, const quelmar_if2_init_in& in) {
    // The log fields come first, because take_tuning at the end already logs through state.log.
    state.log.cam_id = in.cam_id;
    state.log.key = in.key;
    // The upper half of the key: 0x0000000300000007 gives instance 3.
    state.log.instance_idx = int32_t(in.key >> 32);
    state.log.log_string = in.log_string;
    state.log_string_2 = in.log_string_2;
    state.get_prop = in.get_prop;
    state.set_prop = in.set_prop;
    // Read as one run of bytes from cam_id onwards, so the fields there must keep the order and
    // layout of if2_camera_record.
    state.camera = load<if2_camera_record>(&in, offsetof(quelmar_if2_init_in, cam_id));
    take_request(state, in.request, in.switches);
    return log_exit(state.log, __func__, take_tuning(state, in.tuning));
}

int32_t perframe_handle_common(algodata& state, const quelmar_if2_calc_in& in) {
    take_request(state, in.request, in.switches);
    // A frame may come without tuning words; param_id and the tuning of an earlier call then stay.
    // Words with a size below 1 are an error instead, and the frame is not calculated.
    if (in.tuning.words == nullptr) return QUELMAR_IF2_OK;
    return log_exit(state.log, __func__, take_tuning(state, in.tuning));
}

}  // namespace
}  // namespace quelmar

using namespace quelmar;

int32_t quel_mar_GetAllocateSize(int32_t* bytes) {
    if (bytes == nullptr) return QUELMAR_IF2_NO_OUTPUT;
    *bytes = QUELMAR_IF2_STATE_BYTES;
    return QUELMAR_IF2_OK;
}

int32_t quel_mar_Preprocess(void* state, const void* in, void* out) {
    if (const auto* data = static_cast<const algodata*>(state)) {
        OLDER_LOG(data->log, "QUEL_MAR_PreProcess: handle:%p, in:%p, out:%p\n", state, in, out);
    }
    return QUELMAR_IF2_OK;
}

int32_t quel_mar_Init(void* state, const quelmar_if2_init_in* in, quelmar_if2_out* out) {
    if (state == nullptr) return QUELMAR_IF2_NO_STATE;
    algodata& data = *static_cast<algodata*>(state);
    // state is checked on its own above, since the log that reports the other two pointers lives
    // in it.
    if (in == nullptr || out == nullptr) {
        OLDER_LOG(data.log, "input argument invalid, algodata:%p, in:%p, out:%p\n", state, static_cast<const void*>(in),
                  static_cast<void*>(out));
        return log_exit(data.log, __func__, missing_record_code(in));
    }

    int32_t code = init_handle_common(data, *in);
    log_banner(data.log);
    // A tuning error skips the controller and is the code that the host gets.
    if (code == QUELMAR_IF2_OK) code = init_control_if2_alg1(data, *in, *out);
    return log_exit(data.log, __func__, code);
}

int32_t quel_mar_Calc(void* state, const quelmar_if2_calc_in* in, quelmar_if2_out* out) {
    if (state == nullptr) return QUELMAR_IF2_NO_STATE;
    algodata& data = *static_cast<algodata*>(state);
    if (in == nullptr || out == nullptr) {
        log_exit(data.log, __func__, QUELMAR_IF2_OK);  // the log has this line before the one with the real code
        return log_exit(data.log, __func__, missing_record_code(in));
    }

    int32_t code = perframe_handle_common(data, *in);
    log_banner(data.log);
    // Replaces a tuning error too. By now the request and the tuning are in the state, so they
    // stay there even when this frame fails.
    if (!has_ltms_buffers(in->ltms)) code = QUELMAR_IF2_NO_STATISTICS;
    if (code == QUELMAR_IF2_OK) code = calc_control_if2_alg1(data, *in, *out);
    return log_exit(data.log, __func__, code);
}

// The host provides the state memory, sized by quel_mar_GetAllocateSize, and nothing is released
// here.
int32_t quel_mar_Uninit(void* /*state*/) {
    return QUELMAR_IF2_OK;
}
