/*
 * Builds the table that compresses a scene's range into 12 bits. A fixed logarithmic curve for 24
 * bits is blended with the identity according to the scene's range after the mid-tone gain. The
 * blend is done on the input side: for each output level it finds the input that leads there, and
 * the table is then read from those pairs at the positions of `gtm_x_165`.
 */
#include "algorithm/alg2/companding.h"

#include <cmath>

#include "utility/gamma.h"
#include "utility/interpolation.h"

namespace quelmar {
namespace {

constexpr const char* step_name = "gen_ltm_companding_curve";

// The curve is worked out at every fourth gamma level.
constexpr int sample_step = 4;
// The last sample lies at 1024 * 4 = 4096, so the samples span the whole 12-bit range.
constexpr int sample_count = 1025;
using samples = words<sample_count>;

constexpr float widest_range = 1 << 24;
constexpr float log_steepness = 0.11F;

// The curve for the widest range, linear on both sides.
struct logarithmic_curve {
    samples x;  // 24 bits
    samples y;  // 12 bits
};

// The x values are evenly spaced in gamma, which puts more samples into the dark levels. For y,
// the share of the logarithm counts as a gamma level: a linear level of 1000 gives log2(111) =
// 6.79 of 20.82, or 0.33, which is then decoded to linear.
logarithmic_curve make_logarithmic_curve() {
    const auto compress = [](float level) { return std::log2(level * log_steepness + 1); };
    logarithmic_curve curve;
    for (int i = 0; i < sample_count; ++i) {
        curve.x[i] = to_int(gamma_decode_f(ratio_f(i * sample_step, level_max)) * widest_range);
        curve.y[i] = to_int(gamma_decode_f(compress(float(curve.x[i])) / compress(widest_range)) * level_max);
    }
    return curve;
}

// Inverts the rule for `central_gct` in the CAE curve stage: an app_hdr_ratio of 2000 and a
// threshold of 4 * level_max give 8000.
uint32_t scene_hdr_ratio(const alg2_in_pipe& pipe, const alg2_in_ltms& ltms, const alg2_in_ae& ae) {
    if (pipe.ctrl_enable == QUELMAR_CAE_CURVE) return pipe.scene_hdr_ratio;
    return saturate_cast<uint32_t>(uint64_t{uint32_t(ae.app_hdr_ratio)} * uint32_t(ltms.glb_clipping_thd) / level_max);
}

struct scene_range {
    float real_dr;      // the brightest linear level after the mid-tone gain
    float hdr_dr;       // and before it
    float blend_ratio;  // 0 at 12 bits, 1 at 24
    float norm_ratio;
};

// A ratio of 1000 stands for 12 bits. Ratio 4000 with a Q10 gain of 2048 gives a `real_dr` of 8 *
// level_max, an `hdr_dr` of 4 * level_max and a `norm_ratio` of 0.5. With a `real_dr` of 0 the
// last has no meaning, so the caller tests for that before using it.
scene_range measure_range(uint32_t hdr_ratio, int32_t mt_gain) {
    const float real_dr = float(mt_gain) * level_max * float(hdr_ratio) / q10_one / 1000;
    const float hdr_dr = float(hdr_ratio) * level_max / 1000;
    return {real_dr, hdr_dr, (real_dr - level_max) / (widest_range - level_max), hdr_dr / real_dr};
}

// The gamma level that comes out as each y of the logarithmic curve.
samples input_levels(const log_context& log, const logarithmic_curve& curve, const scene_range& range) {
    samples levels;
    for (int i = 0; i < sample_count; ++i) {
        const auto identity_part = float((1.0 - range.blend_ratio) * curve.y[i]);
        const float logarithmic_part = range.blend_ratio * float(curve.x[i]);
        const auto blended = saturate_cast<uint32_t>(double{identity_part} + logarithmic_part);
        // Takes the mid-tone gain out again, so that dividing by `hdr_dr` gives a share of the
        // scene's range. At a blend of 0 this comes back to y / level_max, the identity.
        const auto normalised = saturate_cast<uint32_t>(range.norm_ratio * float(blended));
        levels[i] = gamma_level_f(float(normalised) / range.hdr_dr);
        LOG_WARNING(log, step_name, "glb X: %d,  %d,  %d, %d\n", i, blended, normalised, levels[i]);
    }
    return levels;
}

}  // namespace

words<gtm_points> gen_ltm_companding_curve(const log_context& log, const alg2_in_pipe& pipe, const alg2_in_ltms& ltms,
                                           const alg2_in_ae& ae) {
    const uint32_t hdr_ratio = scene_hdr_ratio(pipe, ltms, ae);
    LOG_WARNING(log, step_name, "scene_hdr_ratio: %d,  ltm_mtr_gct: %d,  mt_gain: %d\n", hdr_ratio,
                ltms.glb_clipping_thd, pipe.mt_gain);

    // Built in the first call and shared by all later ones, as it depends on no input.
    static const logarithmic_curve curve = make_logarithmic_curve();
    if (log.debug.log_warning) {
        for (int i = 0; i < sample_count; ++i)
            LOG_ALWAYS(log, step_name, "glb Y: %d,  %d,  %d\n", i, curve.x[i], curve.y[i]);
    }

    const scene_range range = measure_range(hdr_ratio, pipe.mt_gain);
    const bool has_range = range.real_dr > 0;
    LOG_WARNING(log, step_name, "real_DR: %f,  hdr_DR: %f,  blend_ratio: %f,  norm_ratio: %f\n", range.real_dr,
                range.hdr_dr, range.blend_ratio, has_range ? range.norm_ratio : 0);
    // A gain or ratio of 0 leaves nothing to divide by; returning the positions themselves makes
    // the table an identity.
    if (!has_range) return ltms.gtm_x_165;

    const samples levels = input_levels(log, curve, range);
    // The computed levels serve as the x axis here, which turns the inverse mapping into the
    // forward one. Its output is linear, hence the gamma step in the loop.
    curve_reader linear_output({levels, curve.y});
    words<gtm_points> table;
    for (int i = 0; i < gtm_points; ++i) {
        table[i] = gamma_level_f(float(linear_output.at(ltms.gtm_x_165[i]) / double{level_max}));
        LOG_WARNING(log, step_name, "gtm: %d, %d, %d\n", i, ltms.gtm_x_165[i], table[i]);
    }
    return table;
}

}  // namespace quelmar
