/*
 * Judges curves of a frame by the gain they give near the reference point. The reference point is
 * made linear, a value of the curve is found at that place on a linear axis, and value over level
 * gives a gain in Q10. That gain has to lie close to the requested gain times the whole HDR ratio,
 * and the verdict goes to the report. The frame is not changed.
 */
#include "dump/report_checks.h"

#include "utility/axes.h"
#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

// In Q10 1024 is 1.0, so 500 allows a difference of about 0.49.
constexpr int32_t curve_tolerance = 500;  // Q10
constexpr int32_t pipe_tolerance = 800;   // Q10

// A point of a curve, seen as a gain.
struct gain_sample {
    int32_t value;
    int32_t level;

    // A level of 0 is replaced by 1, so the gain is then the value itself in Q10.
    int32_t divisor() const { return level != 0 ? level : 1; }
    // A value of 2000 at level 1000 gives 2048000 / 1000 = 2048, a gain of 2.0. The value has to
    // stay below 2^21 for the shift to fit.
    int32_t gain() const { return div_or_zero(value << 10, divisor()); }
    bool is_within(int32_t tolerance, int64_t expected) const {
        // Both limits are exclusive: for 2048 and a tolerance of 500, 1549 to 2547 pass.
        return expected - tolerance < gain() && gain() < expected + tolerance;
    }
};

int32_t whole_hdr_ratio(const if3_alg2_controller& frame) {
    // The division drops the fraction: 2500 gives 2, and a ratio below 1000 gives 0, which makes
    // the expected gain 0 as well.
    return frame.inputs.ae.app_hdr_ratio / 1000;
}

int32_t reference_level(const alg2_output_set& results) {
    return to_linear(results.ltm_gain.ref_point, results.cae_curve.central_gct);
}

words<curve_nodes> linear_axis(const per_bin& axis, int32_t clip_th) {
    words<curve_nodes> levels;
    for (int i = 0; i < curve_nodes; ++i) levels[i] = to_linear(axis[i], clip_th);
    return levels;
}

// The upper end of the segment that holds `level`. Beyond the axis it is that of the first segment.
size_t segment_end(std::span<const int32_t> axis, int32_t level) {
    // On an axis of 0, 100, 200, level 150 gives 2, while level 200 lies beyond and gives 1. The
    // result is used as an index, so the axis needs two points or more.
    for (size_t i = 1; i < axis.size(); ++i) {
        if (level < axis[i]) return i;
    }
    return 1;
}

gain_sample sample_block_curve(const if3_alg2_controller& frame, std::span<const int32_t> curve) {
    const auto axis = linear_axis(frame.inputs.ltms.bin_axis, frame.results.tpf.tpf_clip_th);
    const size_t node = segment_end(axis, reference_level(frame.results));
    // The node's own value is taken, without interpolation. The curve may be a whole packed table,
    // as its first values are those of block 0.
    return {curve[node], axis[node]};
}

// Log readers match the fixed line numbers.
void warn_if_zero(int32_t divisor, const char* name, int line) {
    LOG_BARE_IF(divisor == 0, "[%s][%d] Warning: %s 0\n", "quelmar_if3_dbg_for_modularization", line, name);
}

void write_verdict(FILE* file, const char* name, const if3_alg2_controller& frame, const gain_sample& sample) {
    // Widened before the multiplication, so the product cannot overflow.
    const int64_t expected = int64_t{whole_hdr_ratio(frame)} * frame.results.ltm_gain.quelmar_gain_ra;
    if (sample.is_within(curve_tolerance, expected)) {
        std::fprintf(file, "(%s) %d %d %d PASS\n", name, sample.gain(), sample.value, sample.divisor());
    } else {
        std::fprintf(file, "(%s)%d %d %d  Fail\n", name, sample.gain(), sample.value, sample.divisor());
    }
}

}  // namespace

int32_t to_linear(int32_t level, int32_t white) {
    return to_int(gamma_decode(double(level) / level_max) * white);
}

words<curve_nodes> global_axis_lnr(const alg2_output_set& results) {
    return linear_axis(results.glb_curve.glb_curve_x, results.tpf.tpf_clip_th);
}

void check_reference_curve(FILE* file, const if3_alg2_controller& frame) {
    const gain_sample sample = sample_block_curve(frame, frame.alg2.lcl_curve.dbg_curve_final.values);
    write_verdict(file, "lcl_glb_ref_cdf_gma check 1", frame, sample);
}

void check_global_reference(FILE* file, const if3_alg2_controller& frame) {
    const auto axis = global_axis_lnr(frame.results);
    const int32_t level = reference_level(frame.results);
    // Unlike the block curves, this one is interpolated at the reference level, and that level is
    // also the divisor.
    const int32_t value = lookup({axis, frame.alg2.lcl_curve.dbg_glb_curve_x.values}, level);
    warn_if_zero(level, "g1_lnr", 6272);
    write_verdict(file, "lcl_glb_ref_glb_cdf check 2", frame, {value, level});
}

void check_filtered_curve(FILE* file, const if3_alg2_controller& frame) {
    const auto [value_gma, level] = sample_block_curve(frame, frame.results.spf.spf_lcl_curve.values);
    warn_if_zero(level, "local_x_axis_se_lnr[temp_1]", 6307);
    // With level_max as white this only removes the gamma and keeps the scale.
    write_verdict(file, "spf_cdf check 3", frame, {to_linear(value_gma, level_max), level});
}

void check_result_curve(FILE* file, const if3_alg2_controller& frame) {
    const gain_sample sample = sample_block_curve(frame, frame.alg2.tpf_out.tpf_cur_curves.at(0, 0));
    write_verdict(file, "result curve check 4", frame, sample);
}

pipe_curve_lnr get_pipe_curve_lnr(const if3_alg2_controller& frame) {
    pipe_curve_lnr curve;
    for (int i = 0; i < pipe_points; ++i) {
        // Dividing by the HDR ratio here is what lets the precheck expect a gain that includes it:
        // level 3000 at ratio 2 becomes 1500, and a y of 3000 there is a gain of 2.0.
        curve.x[i] = div_or_zero(to_linear(frame.alg2.tpf.tpf_pipe_level[i], level_max), whole_hdr_ratio(frame));
        curve.y[i] = to_linear(ltm_pipe_x_axis_24[i], level_max);
    }
    return curve;
}

void precheck_ltm_gain(FILE* file, const if3_alg2_controller& frame, const pipe_curve_lnr& curve) {
    const int32_t level = reference_level(frame.results);
    const size_t node = segment_end(curve.x, level);
    const gain_sample sample = {curve.y[node], curve.x[node]};
    const int64_t expected = int64_t{whole_hdr_ratio(frame)} * frame.results.ltm_gain.ltm_gain_lnr;

    // This value is interpolated, while the check below uses the upper node of the segment, so the
    // two can differ.
    std::fprintf(file, "(g1_y_lnr) %d\n", lookup({curve.x, curve.y}, level));
    std::fprintf(file, "(ltm_gain_y_check) %d\n(ltm_gain_x_check) %d\n", sample.value, sample.divisor());
    std::fprintf(file, "(ltm_gain_check) %d\n\n", sample.gain());
    std::fprintf(file, "(precheck_ltm_gain) %s\n\n", sample.is_within(pipe_tolerance, expected) ? "PASS" : "FAIL");
}

}  // namespace quelmar
