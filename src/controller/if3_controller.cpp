#include "controller/if3_controller.h"

#include "algorithm/alg2/driver.h"
#include "utility/arithmetic.h"
#include "utility/host_memory.h"

namespace quelmar {
namespace {

constexpr const char* name = controller_calc_name;

// Q10. Above it the two cameras' exposures are too far apart to smooth between.
constexpr int64_t max_aligned_gain_ratio = 1200;

// Q10.
int64_t mid_gain(int32_t tone, int32_t threshold) {
    return tone >= 1 ? div_round_or_zero(int64_t{threshold} * q10_one, tone) : q10_one;
}

// A master frame notes its mid anchor, and a slave frame compares its own with that.
void align_with_master(const log_context& log, if3_alg2_controller& controller, const void* pipe_info,
                       int32_t req_num) {
    const auto tone = load<int32_t>(pipe_info, offsetof(quelmar_pipe_info, tone[QUELMAR_MID]));
    const auto threshold = load<int32_t>(pipe_info, offsetof(quelmar_pipe_info, th[QUELMAR_MID]));
    if (controller.frame.case_tag == case_sync_master) {
        controller.master = {tone, threshold, req_num};
        LOG_WARNING(log, name, "m mt %d %d %d\n", tone, threshold, req_num);
        return;
    }

    const int64_t master_gain = mid_gain(controller.master.master_mt_base, controller.master.master_mt_value);
    int64_t own_gain = mid_gain(tone, threshold);
    if (own_gain == 0) own_gain = q10_one;
    LOG_WARNING(log, name, "m g %d s mt %d %d g %d\n", int32_t(master_gain), tone, threshold, int32_t(own_gain));
    if (div_round_or_zero(master_gain * q10_one, own_gain) > max_aligned_gain_ratio) {
        LOG_WARNING(log, name, "se not align\n");
        controller.frame.force_do_more = 1;
    }
}

void run_algorithm(const log_context& log, if3_alg2_controller& c, const if3_calc_in_table& in) {
    const frame_case tag = c.frame.case_tag;
    if (tag == case_reuse || tag == case_nothing_new) return;
    if (tag != case_ae_cache_hit) quelmar_if3_alg2_preproc_calc(log, c.preproc, in, c.inputs, c.frame);

    if (tag == case_last_result || tag == case_ae_cache_hit || tag == case_normal) {
        quelmar_alg2_calc(log, c.alg2, c.inputs, c.results, c.frame);
    } else if (tag != case_sync_master) {
        quelmar_alg2_calc_init_setting(log, c.alg2, c.inputs, c.results, c.frame);
    }
}

}  // namespace

void quelmar_if3_alg2_controller_init(const log_context& log, if3_alg2_controller& controller,
                                      const quelmar_common& init_common, const quelmar_db& init_db) {
    controller.frame = {};
    controller.last_result_marker = -1;
    controller.frame.capture_req_latch = controller.frame.flash_req_latch = no_request;
    quelmar_if3_alg2_preproc_init(log, init_common, init_db, controller.inputs);
    quelmar_alg2_init(controller.alg2, controller.inputs, controller.results);
}

void quelmar_if3_alg2_controller_calc(const log_context& log, if3_alg2_controller& controller,
                                      const if3_calc_in_table& in, const if3_calc_out_table& out) {
    case_info& frame = controller.frame;
    decide_frame_case(log, in, {controller.last_result_marker, controller.results.ltm.blk_x_num != 0}, frame);
    if (controller.is_only_frame) frame.flash_req_pending = 0;
    if (frame.case_tag == case_normal) controller.last_result_marker = 1;
    if (frame.case_tag >= case_sync_master) {
        if (in.ae_pipe->pipe_info == nullptr) return;
        align_with_master(log, controller, in.ae_pipe->pipe_info, in.common->rn);
    }

    run_algorithm(log, controller, in);

    LOG_WARNING(log, name, "case_tag %d\n", frame.case_tag);
    controller.results.ltm_pipe.isz_pending = in.isz->first_isz_req != QUELMAR_NO_ISZ_SWITCH;
    quelmar_if3_alg2_postproc_calc(log, controller.postproc, controller.results, controller.inputs.param, *in.common,
                                   out, frame);
}

void forget_requests(if3_alg2_controller& controller) {
    controller.frame.capture_req_latch = controller.frame.flash_req_latch = no_request;
    controller.results.tpf.ring_req.fill(no_request);
    controller.alg2.tpf_out.tpf_req_ring_idx = 0;
}

bool has_completed_frame(const if3_alg2_controller& controller) {
    return controller.alg2.tpf_out.tpf_clip_prev != 0;
}

}  // namespace quelmar
