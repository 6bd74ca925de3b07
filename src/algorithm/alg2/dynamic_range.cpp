/*
 * Measures how far the scene's highlights lie above its mid-tones. The histogram is cut to the
 * bins in use, and its pixel count sets which ranks form the mid band and the bright band. A
 * band's mean bin is decoded from gamma to linear and scaled to a level, and the difference of the
 * two levels' logarithms is the result. Settings can replace the bright level with one from the
 * clipping threshold or the curve's end, and the mid level with one derived from the exposure
 * gain.
 */
#include "algorithm/alg2/dynamic_range.h"

#include <algorithm>
#include <cmath>

#include "algorithm/common/cae_anchors.h"
#include "utility/gamma.h"
#include "utility/histogram.h"

namespace quelmar {
namespace {

// The mid-tones are the pixels between these two permille of the histogram.
constexpr int64_t mid_band_low = 400;
constexpr int64_t mid_band_high = 600;

// Values of dr_bt_mode. Any other value leaves the bright level at 0, which cal_dr raises to 1, so
// it counts as 0 stops.
enum bright_source : int32_t { bright_by_histogram = 0, bright_by_threshold = 1, bright_by_curve_end = 2 };

// A run of pixels in the order of their levels.
struct pixel_band {
    int64_t bin_sum = 0;
    int64_t count = 0;
    int first_bin = 0;
    int last_bin = 0;

    // In hundredths of a bin: 3 pixels in bin 10 and 1 in bin 11 give 4100 / 4 = 1025. An empty
    // band gives 0.
    int32_t mean_bin_x100() const { return int32_t(div_or_zero(bin_sum * 100, count)); }
    float mean_bin() const { return ratio_f(mean_bin_x100(), 100); }
    // Linear, as a share of the clipping threshold.
    double mean_level(histogram_view hist) const { return gamma_decode(double(mean_bin()) / double(hist.size())); }
};

// Event 0 is a bin visited on the way, 1 the bin where the band starts, then 2 if that bin also
// reaches the band's end or 3 if the walk goes on.
void trace_mid_walk(const log_context& log, int event, int bin, int64_t passed, int64_t low) {
    LOG_WARNING(log, "cal_mid_avg_y", "%d [%d]AvgY:0, AccCount:%d, low_count:%d\n", event, bin, int32_t(passed),
                int32_t(low));
}

// The pixels after the darkest `low` and up to the darkest `high`, and at least one.
pixel_band find_mid_band(const log_context& log, histogram_view hist, int64_t low, int64_t high) {
    const int bins = int(hist.size());
    int bin = 0;
    int64_t passed = 0;
    for (;; ++bin) {
        if (bin == bins) return {};
        passed += hist[bin];
        trace_mid_walk(log, 0, bin, passed, low);
        // With very few pixels low is 0, and the second test keeps the walk from stopping at an
        // empty bin below the first pixel.
        if (passed >= low && passed != 0) break;
    }
    trace_mid_walk(log, 1, bin, passed, low);
    trace_mid_walk(log, passed >= high ? 2 : 3, bin, passed, low);

    // The start bin adds only its pixels beyond low. With low 40 and high 60, if the count reaches
    // 50 at bin 5 and bin 6 holds 30, the sum is 5 * 10 + 6 * 10 = 110 over 20 pixels, a mean bin
    // of 5.5.
    pixel_band band = {.count = std::max<int64_t>(high - low, 1), .first_bin = bin, .last_bin = bin};
    band.bin_sum = bin * (passed >= high ? band.count : passed - low);
    while (passed < high && ++bin < bins) {
        band.bin_sum += bin * std::min<int64_t>(hist[bin], high - passed);
        band.last_bin = bin;
        passed += hist[bin];
    }
    return band;
}

// The brightest `wanted` pixels, and at least one.
pixel_band find_bright_band(histogram_view hist, int64_t wanted) {
    pixel_band band;
    for (int bin = int(hist.size()) - 1; bin >= 0; --bin) {
        // The bin that completes the band adds just the pixels still missing. For 10 wanted, with
        // 4 in bin 63 and 9 in bin 62, the sum is 63 * 4 + 62 * 6 = 624, a mean bin of 62.4.
        if (band.count + hist[bin] >= wanted) {
            band.bin_sum += bin * std::max<int64_t>(wanted - band.count, 1);
            band.count = std::max<int64_t>(wanted, 1);
            break;
        }
        band.bin_sum += int64_t{bin} * hist[bin];
        band.count += hist[bin];
    }
    return band;
}

int32_t cal_mid_avg_y(const log_context& log, histogram_view hist, int64_t total, int32_t ltmso_ct) {
    // The clamps keep low <= high <= total, so the band's length cannot be negative.
    const int64_t low = std::min(total * mid_band_low / 1000, total);
    const int64_t high = std::clamp(total * mid_band_high / 1000, low, total);
    const pixel_band band = find_mid_band(log, hist, low, high);
    const int32_t mid_y = to_int(band.mean_level(hist) * ltmso_ct);
    LOG_WARNING(log, __func__,
                "mid_y:%d, avg_idx:%.2f, AvgY:%d, AccCount:%d, low_count:%d, high_count:%d, start_bin:%d, end_bin:%d, "
                "bin_num:%zu\n",
                mid_y, band.mean_bin(), band.mean_bin_x100(), int32_t(band.count), int32_t(low), int32_t(high),
                band.first_bin, band.last_bin, hist.size());
    return mid_y;
}

int32_t cal_bright_avg_y(const log_context& log, histogram_view hist, int64_t total, const alg2_stage_in& in) {
    const int32_t mode = in.param.dr_bt_mode;
    int32_t bright_y = 0;
    if (mode == bright_by_histogram) {
        const int64_t wanted = std::min(total / 100, total);
        const pixel_band band = find_bright_band(hist, wanted);
        // app_hdr_ratio is in thousandths: 4000 puts full scale at four times the clipping
        // threshold.
        bright_y = to_int(band.mean_level(hist) * in.ltms.glb_clipping_thd * in.ae.app_hdr_ratio / 1000);
        LOG_WARNING(log, __func__, "bright_y:%d, AvgY:%d, AccCount:%d, count:%d, ltmso_ct:%d\n", bright_y,
                    band.mean_bin_x100(), int32_t(band.count), int32_t(wanted), in.ltms.ltmso_ct);
        LOG_WARNING(log, __func__, "dr_bt_mode:%d (HIST_AVGY_MODE), bright_avg_y:%d\n", mode, bright_y);
    } else if (mode == bright_by_threshold) {
        bright_y = saturate_cast<int32_t>(int64_t{in.ae.app_hdr_ratio} * in.ltms.glb_clipping_thd / 1000);
        LOG_WARNING(log, __func__, "dr_bt_mode:%d (REAL_GCT_MODE), bright_avg_y:%d, ne_gct:%d\n", mode, bright_y,
                    in.ltms_ct.hw_ct);
    } else if (mode == bright_by_curve_end) {
        bright_y = in.pipe.curve_x_end;
        LOG_WARNING(log, __func__, "dr_bt_mode:%d (END_POINT_MODE), bright_avg_y:%d\n", mode, bright_y);
    }
    return bright_y;
}

int32_t millistops(double ratio) {
    // A ratio of 8 gives 3000. The logarithm of 0 is not finite, which is why cal_dr raises both
    // levels to at least 1.
    return to_int(std::log2(ratio) * 1000);
}

double cal_dr(const log_context& log, int32_t mid_y, int32_t bright_y, const alg2_stage_in& in) {
    const int32_t bright_stops = millistops(std::max(bright_y, 1));
    if (in.param.dr_by_compression_rate_en == 0) {
        // A bright level of 4096 over a mid level of 128 gives 12000 - 7000 = 5000, five stops.
        const double dr = bright_stops - millistops(std::max(mid_y, 1));
        LOG_WARNING(log, __func__, "dr:%.2f\n", dr);
        return dr;
    }

    // The mid-tones are taken to be the level that auto exposure's gain lifts to the standard mid level.
    const double mid_gain = double(in.pipe.mt_gain) / q10_one;
    const int32_t standard_stops = millistops(standard_mid_y);
    const int32_t gain_stops = millistops(mid_gain);
    // The assumed mid level is standard_mid_y divided by the gain, so in logarithms the gain is
    // added: a gain of 2 adds 1000. mid_y has no part in this result.
    const double dr = double(bright_stops - standard_stops) + gain_stops;
    LOG_WARNING(log, __func__, "dr:%.2f, bt_log2:%d, const_log2:%d, gain_log2:%d, ne_gain:%0.2f, th:%d, mt_x:%d\n", dr,
                bright_stops, standard_stops, gain_stops, mid_gain, in.pipe.anchor_thd_lnr[QUELMAR_MID],
                in.pipe.anchor_tone_lnr[QUELMAR_MID]);
    return dr;
}

}  // namespace

dynamic_range measure_dynamic_range(const log_context& log, const alg2_stage_in& in) {
    // The view's length is also the divisor in mean_level, so it must match the bins that the
    // statistics really fill.
    const histogram_view hist = std::span(in.ltms.lct_glb_hist).first(in.ltms.curve_bin_num);
    const int64_t total = hist_total(hist);
    const int32_t mid_y = cal_mid_avg_y(log, hist, total, in.ltms.ltmso_ct);
    const int32_t bright_y = cal_bright_avg_y(log, hist, total, in);
    return {cal_dr(log, mid_y, bright_y, in), saturate_cast<int32_t>(total)};
}

}  // namespace quelmar
