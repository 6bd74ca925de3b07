/*
 * Prints one frame's controller state as a text report in a fixed order of sections. The entry
 * point builds a report_writer, which settles the grid and the bin count once, and hands it with
 * the frame to one function for each group of tables. The checks and the tuning lists write
 * straight to the same file, so their place among the calls is their place in the text. Several
 * helpers leave their last line open, and the next header then starts with a line break; moving a
 * call can therefore join or split lines. The frame is only read.
 */
#include "dump/report.h"

#include <algorithm>

#include "dump/report_checks.h"
#include "dump/report_tuning.h"
#include "utility/gamma.h"

namespace quelmar {
namespace {

using value_list = std::span<const int32_t>;

// Words from one row to the next in the debug tables. It is larger than the twelve columns that
// are printed, so the rest of each row is skipped.
constexpr int debug_table_stride = 16;
// Fills the three tables of write_smoothed_curves that are printed as zeros for each block.
constexpr blk_curve zero_curve{};

// Writes the report's kinds of line and table, at the sizes of one frame.
class report_writer {
  public:
    // The output has to be an open stream, and it is neither closed nor flushed here. The counts
    // come from the frame, so they are brought into range before a table is indexed with them.
    report_writer(FILE* output, const alg2_in_ltms& ltms)
        : file(output),
          grid{count_or(ltms.blk_y_num, default_grid.rows, max_blk_y),
               count_or(ltms.blk_x_num, default_grid.cols, max_blk_x)},
          bins(count_or(ltms.curve_bin_num, curve_nodes, max_bins)) {}

    FILE* const file;
    const grid_size grid;
    const int bins;

    void text(const char* text) const { std::fputs(text, file); }
    void value(const char* name, int32_t value) const { std::fprintf(file, "(%s) %d\n", name, value); }

    // These three leave the line open.
    void values(const char* header, value_list values) const {
        text(header);
        for (const int32_t value : values) std::fprintf(file, "%d\t", value);
    }
    void spaced_values(const char* header, value_list values) const {
        text(header);
        for (const int32_t value : values) std::fprintf(file, "%d \t", value);
    }
    // The prefix is the one that block_lines gives to block 0, so an axis has the form of a
    // one-block table.
    void axis(const char* header, value_list positions) const {
        text(header);
        values("0 0: ", positions);
    }

    // One line for each block of the frame's grid.
    void block_lines(const char* header, auto values_of) const {
        // values_of is called once for each block and returns the values of its line. A grid with
        // no rows or no columns leaves just the header.
        text(header);
        for (const block b : blocks_of(grid)) {
            std::fprintf(file, "%d %d: ", b.row, b.col);
            values("", values_of(b));
            text("\n");
        }
    }
    // Packed tables have no fixed row length: where a block starts depends on the bin count, so
    // bins has to be the count that the table was filled with.
    void blocks(const char* header, const packed_blocks& table) const {
        block_lines(header, [&](block b) { return table.block(b.index, bins); });
    }
    void blocks(const char* header, const blk_curve_grid& table) const {
        block_lines(header, [&](block b) { return value_list(table.at(b.row, b.col)); });
    }
    void blocks(const char* header, const hist_grid& table) const {
        block_lines(header, [&](block b) { return value_list(table.at(b.row, b.col)).first(curve_nodes + 1); });
    }
    void same_blocks(const char* header, value_list values) const {
        block_lines(header, [&](block) { return values; });
    }

    // Nine lines of twelve pairs, whatever the frame's grid.
    void pair_lines(const char* header, auto pair_of) const {
        // The line break comes with the last column, so each row closes itself and the next header
        // needs none.
        text(header);
        for (const block b : blocks_of({max_blk_y, max_blk_x})) {
            const auto [first, second] = pair_of(b);
            std::fprintf(file, "[%d,%d]\t%s", first, second, b.col == max_blk_x - 1 ? "\n" : "");
        }
    }
    void same_pairs(const char* header, int32_t first, int32_t second) const {
        pair_lines(header, [&](block) { return std::pair(first, second); });
    }
    void same_twins(const char* header, int32_t value) const { same_pairs(header, value, value); }
    // The table has to reach the last block printed, row 8 and column 11, so it needs at least 8 x
    // stride + 12 values: 140 with a stride of 16. Row 2, column 3 is then read from 2 x 16 + 3 =
    // 35.
    void twins(const char* header, value_list table, int stride) const {
        pair_lines(header, [&](block b) {
            const int32_t value = table[b.row * stride + b.col];
            return std::pair(value, value);
        });
    }

  private:
    // Zero means that the frame gave no count, and the default is used. Other values are clamped:
    // with a limit of 9 rows, 20 becomes 9 and -3 becomes 0.
    static int count_or(int32_t count, int if_zero, int most) {
        return count == 0 ? if_zero : std::clamp(count, 0, most);
    }
};

void write_reference_curves(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_lcl_curve_state& local = frame.alg2.lcl_curve;
    out.blocks("(lcl_glb_ref_cdf_gma)\n", local.dbg_curve_final);
    check_reference_curve(out.file, frame);

    out.blocks("(lcl_glb_ref_lcl_cdf)\n", local.dbg_curve_weighted);
    out.blocks("(lcl_glb_ref_glb_cdf)\n", local.dbg_glb_curve_x);
    const value_list global_axis = value_list(frame.results.glb_curve.glb_curve_x).first(curve_nodes);
    out.spaced_values("(glb_se_blend_cdf_gma_x_axis) ", global_axis);
    // The levels are a temporary, which lives to the end of this statement; the view of it must
    // not be kept longer. The leading line break closes the axis above.
    out.spaced_values("\n(glb_x_axis_se_lnr) \n", global_axis_lnr(frame.results));
    out.text("\n");
    check_global_reference(out.file, frame);
}

void write_block_curves(const report_writer& out, const if3_alg2_controller& frame) {
    out.blocks("(spf_cdf)\n", frame.results.spf.spf_lcl_curve);
    check_filtered_curve(out.file, frame);

    const alg2_lcl_curve_state& local = frame.alg2.lcl_curve;
    out.blocks("(lcl_mtr_cdf)\n", frame.alg2.spf.acc_lcl_curve);
    out.blocks("(lcl_beizer_curve_x)\n", local.pac.x);
    out.blocks("(lcl_beizer_curve_y)\n", local.pac.y);
    out.blocks("(lcl_beizer_curve_L_x)\n", local.nac.x);
    out.blocks("(lcl_beizer_curve_L_y)\n", local.nac.y);
    // The global curve is the same for the whole frame, so its first values, as many as there are
    // bins, are repeated on each block's line.
    out.same_blocks("(glb_cdf_gma_with_lcl_bin)\n", value_list(frame.results.glb_curve.glb_curve_y).first(out.bins));
}

void write_histograms(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_in_ltms& ltms = frame.inputs.ltms;
    out.blocks("AAO Uniform Local Hist\n", ltms.lct_hist);
    out.blocks("AAO 3x3 Region Uniform Local Hist\n", frame.preproc.ltms.acc_twice);
    out.blocks("LTMSO Uniform Local Hist\n", ltms.blk_hist_a);

    const alg2_glb_curve_state& global = frame.alg2.glb_curve;
    // The point count may exceed the bins that are reported. With 1024 points the lists below stop
    // at out.bins; a negative count leaves them empty.
    const int points = std::clamp(frame.inputs.param.glb_curve_pt_num, 0, out.bins);
    const auto in_use = [points](value_list values) { return values.first(points); };
    out.values("\n(AAO SE Y hist - statics input)\n", in_use(ltms.lct_glb_hist));
    out.values("\n(AAO SE Y Constrain CDF hist - statics input)\n", in_use(global.glb_curve_y));
    out.values("\n(AAO SE FULL Y Constrain CDF hist - statics input)\n", in_use(global.glb_ref_curve));
    out.values("\n\n(glb_hist_x_axis)\n", in_use(ltms.bin_axis_copy));
    // This histogram is written whole, without the cut to the points in use.
    out.values("\n(LTMS global luma hist)\n", ltms.glb_hist);
    out.blocks("\n(LTMS block luma hist)\n", ltms.blk_hist_a);
}

// The face's brightness in the gamma domain, on the scale of the clipping threshold.
int32_t face_level(const alg2_input_set& in) {
    const int32_t threshold = in.ltms.glb_clipping_thd;
    // A zero threshold gives 0 instead of a division by zero. The ratio is taken in double, so
    // 1000 against a threshold of 4000 goes into the gamma curve as 0.25 and not as 0.
    return threshold == 0 ? 0 : to_int(gamma_encode(double(in.ae.fd_y_flow) / threshold) * threshold);
}

void write_gains(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_input_set& in = frame.inputs;
    const alg2_ltm_gain_result& gain = frame.results.ltm_gain;
    out.value("KEX_ctrl_enable", in.pipe.ctrl_enable);
    out.value("GCT", frame.results.tpf.tpf_clip_th);
    out.value("GCT_real", frame.alg2.ltms_ct.ltm_gctr);
    out.value("fd_y", face_level(in));
    // Back from the gamma level to a linear one, with the clipping threshold as white. A zero
    // threshold makes both arguments 0.
    out.value("fd_lnr", to_linear(face_level(in), in.ltms.glb_clipping_thd));
    out.value("fd_y_flow", in.ae.fd_y_flow);
    out.value("hdr_ratio", in.ae.app_hdr_ratio);
    out.value("isp_gain", in.ae.isp_gain);
    out.text("(GTP) 0\n(Gmid) 0\n");
    out.value("ctrl_enable", in.pipe.ctrl_enable);
    out.value("central_G1", gain.ref_point);
    out.value("central_gct", frame.results.cae_curve.central_gct);
    out.value("cae_gain_lnr", gain.ltm_gain_lnr);
    out.value("cae_gain_gma", gain.ltm_gain_gma);
    // A gain below 1.0 in Q10 is reported as 1.0.
    out.value("cae_total_gain_gma", std::max(frame.alg2.ltm_gain.cae_total_gain, q10_one));
    out.value("ltm_gain_ratio", gain.quelmar_gain_ra);

    const anchor_triple& tone = in.pipe.anchor_tone_lnr;
    const anchor_triple& thd = in.pipe.anchor_thd_lnr;
    std::fprintf(out.file, "\n(anchor_tone_lnr) %d %d %d\n", tone[0], tone[1], tone[2]);
    std::fprintf(out.file, "(anchor_thd_lnr) %d %d %d\n", thd[0], thd[1], thd[2]);
}

void write_pipe_curve(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_tpf_state& tpf = frame.alg2.tpf;
    // The axis leaves its line open, so the break after it is needed before the next value.
    out.axis("\n(ltm_x_axis)\n", tpf.tpf_pipe_gain);
    out.text("\n");
    out.value("ltm_x_axis_base", tpf.tpf_pipe_limit);
    out.axis("(ltm_x_axis_dynamic)\n", tpf.tpf_pipe_level);

    // Computed once, so that the check at the end judges the same points that are printed here.
    const pipe_curve_lnr curve = get_pipe_curve_lnr(frame);
    const alg2_ltm_gain_state& gain = frame.alg2.ltm_gain;
    out.axis("\n\n(ltm_x_axis_y_lnr)\n", curve.y);
    out.axis("\n\n(ltm_x_axis_se_lnr)\n", curve.x);
    std::fprintf(out.file, "\n\n(g1 gma) %d\n\n(g1 lnr) %d\n\n", gain.ref_point, gain.ref_point_lnr);
    precheck_ltm_gain(out.file, frame, curve);
}

void write_metering(const report_writer& out, const if3_alg2_controller& frame) {
    out.value("LV_x10", frame.inputs.ae.lv_x10);
    out.value("LTMSO_CT", frame.inputs.ltms.ltmso_ct);
    out.same_twins("(CT-meter)\n", frame.inputs.ltms.glb_clipping_thd);
    // These anchors are fixed text with zeros. Of the whole group only G1_X is taken from the
    // frame.
    out.text("(ANCHOR)\ngtp1:[0]\ngtp1_y:[0]\ngtp2:[0]\ngtp2_y:[0]\ngtp3:[0]\ngtp3_y:[0]\n");
    std::fprintf(out.file, "(ANCHOR GMA)\nG1_X:[%d]\n", frame.alg2.glb_curve.ref_point_rgct);
    out.text("G2_X:[0]\nG3_X:[0]\nG1_Y:[0]\nG2_Y:[0]\nG3_Y:[0]\n");
}

void write_block_bounds(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_lcl_curve_state& local = frame.alg2.lcl_curve;
    out.twins("(ref_pt_3x3)\n", local.ref_pt_3x3, debug_table_stride);
    out.twins("(lcl_glb_ref_anchor_gma)\n", local.blk_log_tbl.ref_pt, debug_table_stride);
    std::fprintf(out.file, "real_gct: %d %d %d\n", frame.inputs.param.real_ct_dr_multiplier,
                 frame.alg2.ltms_ct.ltm_gctr, local.real_gct_target);

    // These tables are packed to the frame's grid, while the others here have rows of
    // debug_table_stride words. With twelve columns, row 1 starts at 12 in the former and at 16 in
    // the latter, so a wrong stride shifts each row after the first.
    out.twins("(lct0s)\n", local.blk_tail_bnd, out.grid.cols);
    out.twins("(lct0_3x3s)\n", local.blk_3x3_tail_bnd, out.grid.cols);
    out.twins("(lcts)\n", local.blk_gma_bnd, out.grid.cols);
    out.twins("(aao_apl_3x3)\n", local.blk_3x3_mean_bnd, out.grid.cols);
    out.twins("(lct_3x3s)\n", local.blk_top_lvl, out.grid.cols);
    out.twins("(lcl_glb_ref_lct_1x1_gma)\n", local.blk_log_tbl.gma_bnd, debug_table_stride);
    out.twins("(lcl_glb_ref_lct_gma)\n", local.blk_log_tbl.clip_lvl, debug_table_stride);
    out.twins("(lcl_glb_ref_refined_lct)\n", local.blk_log_tbl.top_lvl, debug_table_stride);

    // One value for the whole frame, repeated so that the table has the same shape as the tables
    // for blocks.
    out.same_twins("(lite_ltm_g1)\n", frame.results.ltm_gain.ref_point);
    out.same_twins("(lite_ltm_glb_apl)\n", 0);
    out.same_twins("(lite_ltm_right_apl)\n", 0);
    out.same_twins("(ltm_fdy)\n", face_level(frame.inputs));
    std::fprintf(out.file, "(isp_gain)\n%d\n", frame.inputs.ae.app_se_isp_gain);
}

// The simulation reads 34 positions, whatever the spare word holds.
blk_curve without_spare_word(blk_curve axis) {
    // The axis is passed by value, so the frame keeps its spare word.
    axis.back() = 0;
    return axis;
}

void write_smoothed_curves(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_tpf_output_area& held = frame.alg2.tpf_out;
    out.blocks("\n(result curve y)\n", held.tpf_cur_curves);
    out.axis("(result curve x)\n", nodes_of(held.tpf_uniform_axis));
    check_result_curve(out.file, frame);  // on the line of the axis

    // No leading line break: the verdict of the check has just ended the line that the axis left
    // open.
    out.blocks("(target curve y)\n", held.tpf_ref_curves);
    out.axis("(target curve x)\n", without_spare_word(held.tpf_axis_pred));
    out.axis("\n(ltm_lr_evc_res_x_axis)\n", without_spare_word(frame.alg2.tpf.tpf_axis_evc));
    out.same_blocks("\n(remap target curve y)\n", zero_curve);
    out.same_blocks("\n(pred target curve y)\n", zero_curve);
    out.blocks("\n(evc result curve y)\n", frame.alg2.tpf.tpf_blk_grid);
    out.same_blocks("\n(clip result curve y)\n", zero_curve);
}

int write_summary(const report_writer& out, const if3_alg2_controller& frame) {
    const alg2_input_set& in = frame.inputs;
    const int32_t exposure = frame.alg2.tpf.p_idx_f;
    out.same_pairs("(blk num)\n", out.grid.rows, out.grid.cols);
    out.same_pairs("(cwv cwr)\n", in.ae.cwv, in.ae.cwr);
    // The second number is the first one times 1000, so 4 is written as [4,4000].
    out.same_pairs("(pline evgain)\n", exposure, exposure * 1000);
    std::fprintf(out.file, "ae_hdr: %d\n\nltm_git_version: %d\n", in.ae.app_hdr_ratio, alg2_revision);
    std::fprintf(out.file, "param_version: %d \n", in.param.param_version);
    // The characters written, or a negative number on failure: an id of 7 gives 15, line break
    // included.
    return std::fprintf(out.file, "db_param_id: %d\n", in.param.param_id);
}

}  // namespace

int quelmar_if3_dbg_for_modularization(const if3_handle& handle, FILE* file) {
    const if3_alg2_controller& frame = handle.controller;
    // Needs the block and bin counts of the same frame whose tables are printed below, as they
    // decide how the packed tables are cut into blocks.
    const report_writer out(file, frame.inputs.ltms);

    out.text("[Simulation result] \n[statistic]\n(GTP) 0\n(Gmid) 0\n");
    write_reference_curves(out, frame);
    write_block_curves(out, frame);
    write_histograms(out, frame);
    write_tuning_list(file, frame.inputs.param, frame.inputs.ae.lv_x10);

    out.text("[simulation result]\n");
    write_gains(out, frame);
    write_pipe_curve(out, frame);
    write_metering(out, frame);
    write_block_bounds(out, frame);
    write_tuning_initializer(file, frame.inputs.param.local_tone_mode);

    write_smoothed_curves(out, frame);
    return write_summary(out, frame);
}

}  // namespace quelmar
