/*
 * Computes the frames that a sensor and its statistics hardware would deliver. make_camera()
 * builds a camera whose items and lists point at its own members, so the object has to stay at one
 * address. expose() samples a scene, sorts the levels into block and global histograms, and
 * derives the exposure anchors from the same samples. The loop closes through `out.ltms`: what the
 * library writes there after one frame sets the threshold and the bin width of the next, so
 * exposures and library calls should alternate.
 */
#include "simulated_camera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace simulated {
namespace {

constexpr int32_t sensor_width = 4032;
constexpr int32_t sensor_height = 3024;
constexpr int samples_x = 144;
constexpr int samples_y = 108;
// 4032 / 144 and 3024 / 108 are both exactly 28, so a sample stands for 784 pixels and all samples
// together for the whole sensor. Sample counts that do not divide the size would lose pixels.
constexpr int32_t pixels_per_sample = (sensor_width / samples_x) * (sensor_height / samples_y);

// Takes a reference so that the item holds the address of the caller's own object, which must
// outlive it. Later changes to that object show through the item.
template <typename T>
item item_of(uint32_t type, T& data) {
    return {type, sizeof data, &data};
}

// The list only points to the array, so the array must stay in place as long as the list is in
// use.
template <size_t N>
item_list list_of(const std::array<item, N>& items) {
    return {N, items.data()};
}

void set_up_exposure(camera& c, int32_t hdr_ratio) {
    c.app_exp.count = c.app_calc.count = 2;
    c.app_exp.hdr_ratio = c.app_calc.hdr_ratio = hdr_ratio;
    for (quelmar_exp_row& row : c.app_exp.rows) {
        row.valid = 1;
        row.ev = 8000;
        row.exposure_ns = 2'000'000;
        row.afe_gain = 1024;
        row.isp_gain = 4096;
    }
    for (quelmar_calc_row& row : c.app_calc.rows) {
        row.hdr_ratio = hdr_ratio;
        row.dcg_gain = 1024;
    }
    // Copied after the loops, so that the statistics side starts with the same exposure as the
    // applied side.
    c.stt_exp = c.app_exp;
    c.stt_calc = c.app_calc;

    c.ae.cwv = c.ae.cwr = 47;
    c.ae.bv = 40;
    c.ae.brs = c.ae.bra = 1000;
    c.ae.acss = sizeof(quelmar_calc_row);
    c.ae.aess = sizeof(quelmar_exp_row);
    c.ae.app_calc_table = &c.app_calc;
    c.ae.stt_calc_table = &c.stt_calc;
    c.ae.app_exp_table = &c.app_exp;
    c.ae.stt_exp_table = &c.stt_exp;

    c.pipe_info.ctrl_enable = QUELMAR_CAE_ANCHORS;
    c.ae_pipe.pipe_info = &c.pipe_info;
    c.ae_pipe.pipe_info_size = sizeof c.pipe_info;
}

// A lens whose shading gain goes from 1.0 in the middle to about 1.5 in the corners.
void set_up_lens(camera& c) {
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            // Doubling the coordinates keeps the middle, 7.5, an integer. The sum is 2 in the
            // cells next to the middle and 15 * 15 * 2 = 450 in the corners, where the gain comes
            // to (32768 + 16200) / 32768, about 1.49.
            const int squared_distance = (2 * row - 15) * (2 * row - 15) + (2 * col - 15) * (2 * col - 15);
            quelmar_tsf_cell& cell = c.tsf_table.cells[row][col];
            cell.gain_a = cell.gain_b = (32768 + 36 * squared_distance) << 8;
        }
    }
    c.tsf_info.table = &c.tsf_table;
    c.tsf_info.grid_x = c.tsf_info.grid_y = 17;
    c.isp.tsf_info = &c.tsf_info;
}

// Ties the camera together by address only: nothing is copied, so fields may change between frames
// without rebuilding the lists. The init list and the calc list share `common` and `db`.
void set_up_lists(camera& c) {
    c.ltm_meta.reg1 = {c.out.ltm_reg1.data(), QUELMAR_LTM_REG_BYTES, 0};
    c.ltm_meta.reg2 = {c.out.ltm_reg2.data(), QUELMAR_LTM_REG_BYTES, 0};
    c.ltms_meta.reg = {c.out.ltms_reg.data(), QUELMAR_LTMS_REG_BYTES, 0};

    c.init_items = {item_of(QUELMAR_IF3_INIT_IN_COMMON, c.common), item_of(QUELMAR_IF3_INIT_IN_DB, c.db)};
    c.in_items = {
        item_of(QUELMAR_IF3_CALC_IN_COMMON, c.common),
        item_of(QUELMAR_IF3_CALC_IN_DB, c.db),
        item_of(QUELMAR_IF3_CALC_IN_STAT, c.stat),
        item_of(QUELMAR_IF3_CALC_IN_AE, c.ae),
        item_of(QUELMAR_IF3_CALC_IN_AE_PIPE, c.ae_pipe),
        item_of(QUELMAR_IF3_CALC_IN_ISP, c.isp),
        item_of(QUELMAR_IF3_CALC_IN_HLC, c.hlc),
        item_of(QUELMAR_IF3_CALC_IN_ISZ, c.isz),
        item_of(QUELMAR_IF3_CALC_IN_LTMS, c.ltms),
        item_of(QUELMAR_IF3_CALC_IN_TRAW_STAT, c.traw_stat),
        item_of(QUELMAR_IF3_CALC_IN_AE_FOV_INFO, c.ae_fov_info),
        item_of(QUELMAR_IF3_CALC_IN_CUSTOM_GLB, c.custom_glb),
    };
    c.out_items = {
        item_of(QUELMAR_IF3_CALC_OUT_LTM, c.out.ltm),
        item_of(QUELMAR_IF3_CALC_OUT_LTMS, c.out.ltms),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_PIPE, c.out.ltm_pipe),
        item_of(QUELMAR_IF3_CALC_OUT_GTM, c.out.gtm),
        item_of(QUELMAR_IF3_CALC_OUT_DUMP, c.dump),
        item_of(QUELMAR_IF3_CALC_OUT_EXIF, c.out.exif),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_GAIN, c.out.ltm_gain),
        item_of(QUELMAR_IF3_CALC_OUT_LTMS_META, c.ltms_meta),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_META, c.ltm_meta),
        item_of(QUELMAR_IF3_CALC_OUT_LTM_GLB, c.out.ltm_glb),
    };
    c.init_list = list_of(c.init_items);
    c.in_list = list_of(c.in_items);
    c.out_list = list_of(c.out_items);
}

// The linear level at a place of the frame (both 0..1), where 4095 is white at HDR ratio 1000.
double level_at(const scene& s, double x, double y, int32_t hdr_ratio) {
    // With a zoom of 2, x from 0 to 1 becomes 0.25 to 0.75. The floor on the next line wraps the
    // panned place back into 0..1, for a negative pan too.
    double across = 0.5 + (x - 0.5) / s.zoom + s.pan;
    across -= std::floor(across);
    const double down = 0.5 + (y - 0.5) / s.zoom;
    const double texture = 0.8 * std::sin(97 * across + 5 * down) * std::sin(71 * down) - 0.5 * down;
    const double white = 4095.0 * hdr_ratio / 1000;
    // The exponent counts stops below the peak: at 12 stops and without texture, the left edge has
    // 1/4096 of the right edge's level. The texture can push a place above white, hence the cap.
    return white * std::min(1.0, s.peak * std::exp2(s.stops * (across - 1) + texture));
}

// The hardware holds the clipping threshold as 2^(10 + shift) / base. Returns what that comes to.
double apply_ltms_settings(camera& c) {
    // The clamp keeps the divisor away from zero. Worked for 32760: (32760 + 512) >> 10 is 32,
    // whose bit width is 6, so the shift becomes 11; 2^21 / 32760 rounds to a base of 64, and the
    // threshold comes to 32768.
    const uint64_t wanted = std::clamp(c.out.ltms.hw_ct, 4095, 1 << 24);
    c.ltms.cabsb = 5 + static_cast<int32_t>(std::bit_width((wanted + 512) >> 10));
    const uint64_t one = uint64_t{1024} << c.ltms.cabsb;
    // Adding half the divisor rounds to nearest. The shift chosen above leaves the base between
    // about 32 and 68, so rounding moves the threshold by less than two percent.
    c.ltms.cab = static_cast<int32_t>((one + wanted / 2) / wanted);
    c.ltms.bi = std::max(c.out.ltms.bin_interval, 1);
    return static_cast<double>(one) / c.ltms.cab;
}

// Fills the histograms, and returns the level of every sample.
std::vector<double> measure(camera& c, const scene& s, double clip) {
    quelmar_raw_stat& raw = c.raw_stat;
    // The clamps keep the block index of every sample inside the histogram table, whatever grid
    // the common item asks for.
    raw.blk_x_num = std::clamp<int32_t>(c.common.bx, 1, QUELMAR_MAX_BLK_X);
    raw.blk_y_num = std::clamp<int32_t>(c.common.by, 1, QUELMAR_MAX_BLK_Y);
    raw.clip_val = 4095;
    // The loop below adds to the counts, so those of the last frame have to go first.
    std::memset(raw.blk_hist_a, 0, sizeof raw.blk_hist_a);
    std::memset(raw.glb_hist, 0, sizeof raw.glb_hist);

    // The tuning chooses 33 or 65 bins through the middle bound.
    const int top_bin = c.out.ltms.blkhist_mb == 131071 ? 64 : 32;
    std::vector<double> levels;
    levels.reserve(samples_x * samples_y);
    for (int y = 0; y < samples_y; ++y) {
        for (int x = 0; x < samples_x; ++x) {
            const double level = level_at(s, (x + 0.5) / samples_x, (y + 0.5) / samples_y, c.stt_calc.hdr_ratio);
            // Integer division runs from left to right: with 9 rows, y = 50 gives 450 / 108 = 4,
            // and only then comes the multiplication by the row stride. The stride is the largest
            // grid width even when fewer columns are in use, so regrouping the terms would put
            // samples into wrong blocks.
            const int block = y * raw.blk_y_num / samples_y * QUELMAR_MAX_BLK_X + x * raw.blk_x_num / samples_x;
            // The block histogram follows a 1/2.2 power curve up to the threshold, and everything
            // above it falls into the top bin. The global histogram on the lines below is linear,
            // with its last bin taking the overflow.
            const long bin = std::lround(top_bin * std::pow(std::min(level / clip, 1.0), 1 / 2.2));
            raw.blk_hist_a[block][bin] += pixels_per_sample;
            raw.glb_hist[std::min(static_cast<int>(level / c.ltms.bi), 255)] += pixels_per_sample;
            levels.push_back(level);
        }
    }
    return levels;
}

// Takes the levels by value because it sorts them. Each anchor is the level at a percentile,
// scaled so that white is 4095 at any HDR ratio; index 15552 * 90 / 100 = 13996 is the brightest
// one read.
void set_anchors(camera& c, std::vector<double> levels) {
    constexpr std::array<size_t, 3> percentiles = {15, 50, 90};
    constexpr std::array<int32_t, 3> thresholds = {150, 700, 2600};
    std::sort(levels.begin(), levels.end());
    for (size_t k = 0; k < percentiles.size(); ++k) {
        const double tone = levels[levels.size() * percentiles[k] / 100] * 1000 / c.stt_calc.hdr_ratio;
        // The floor of 1 keeps a very dark scene from giving an anchor of zero.
        c.pipe_info.tone[k] = c.pipe_info.nor_tone[k] = std::max(static_cast<int32_t>(tone), 1);
        c.pipe_info.th[k] = c.pipe_info.nor_th[k] = thresholds[k];
    }
    c.pipe_info.am = c.pipe_info.tone[QUELMAR_MID];
}

}  // namespace

// make_unique value-initialises the camera, so fields that nobody sets here start at zero unless
// their type says otherwise.
std::unique_ptr<camera> make_camera(const settings& settings) {
    auto c = std::make_unique<camera>();
    c->common.tw = c->common.w = sensor_width;
    c->common.th = c->common.h = sensor_height;
    c->common.bx = settings.blk_x;
    c->common.by = settings.blk_y;
    c->common.chip_id = settings.chip_id;
    c->common.load_type = 1;
    c->isz.first_isz_req = QUELMAR_NO_ISZ_SWITCH;
    c->stat.raw_data = &c->raw_stat;
    set_up_exposure(*c, settings.hdr_ratio);
    set_up_lens(*c);
    set_up_lists(*c);

    // Until the library asks for something else, the statistics cover the sensor's whole range.
    c->out.ltms.hw_ct = 4095 * settings.hdr_ratio / 1000;
    // Both starting values must be in place before the first expose(), which reads them; at ratio
    // 8000 they are 32760 and 2056.
    c->out.ltms.bin_interval = 257 * settings.hdr_ratio / 1000;
    return c;
}

void expose(camera& camera, const scene& scene) {
    camera.common.mn = ++camera.common.rn;
    camera.pipe_info.req_num = camera.common.rn;
    // Has to run before measure(), which needs the returned threshold and the bin width that this
    // call stores in `ltms.bi`.
    const double clip = apply_ltms_settings(camera);
    set_anchors(camera, measure(camera, scene, clip));
}

}  // namespace simulated
