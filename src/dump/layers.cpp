/*
 * Lists what a dump unit holds. Each entry names a tag, a pass, a set of levels and a place in
 * if3_handle, and the tables are joined in dump_layers. The writer walks these tables to fill a
 * unit, and dump_unit_size walks them to reserve its space, so an added or changed entry alters
 * both together. It also alters the unit sizes that readers of existing files depend on.
 */
#include "dump/layers.h"

#include <utility>

namespace quelmar {
namespace {

// In these masks bit n stands for level n, so this one is level 2.
constexpr uint32_t full = 1 << 2;
// Used alone for record 242, the one thing that level 4 stores beyond level 3.
constexpr uint32_t level_4 = 1 << 4;
// 8 | 16 = 24, levels 3 and 4.
constexpr uint32_t reduced = 1 << 3 | level_4;
// 1 | 2 | 4 = 7, levels 0 to 2. At levels 0 and 1 a unit has just the records of the first pass,
// since the tables use this mask and `always` with BEFORE alone.
constexpr uint32_t not_reduced = 1 << 0 | 1 << 1 | full;
constexpr uint32_t always = ~0U;

// The reduced levels reserve this much more than their records take. Readers of the files rely on the unit sizes.
constexpr uint32_t reduced_spare_bytes = 184;

// Offset and size come from the same member, so they follow when the struct changes. A member that
// grows makes the units grow too.
#define RECORD(tag, pass, levels, member)                                                          \
    record_spec {                                                                                  \
        tag, pass, levels, offsetof(if3_handle, member), sizeof(std::declval<if3_handle>().member) \
    }
#define BEFORE(tag, levels, member) RECORD(tag, dump_pass::before_frame, levels, member)
#define AFTER(tag, levels, member) RECORD(tag, dump_pass::after_frame, levels, member)
// The offset is that of the pointer, while the size is that of the memory behind it. sizeof on the
// member would give the pointer's size, so the size is passed by hand.
#define HOST(tag, levels, pointer, size)                                         \
    record_spec {                                                                \
        tag, dump_pass::after_frame, levels, offsetof(if3_handle, pointer), size \
    }

// Nothing here belongs to the first pass, so these records stand behind the before_frame records
// of the other layers. tag_tsf_table repeats the tsf_info pointer because write_host_record
// follows it one step further; its size stops short of reserved_2 in cells[15][15].
constexpr std::array handle_records = {
    AFTER(tag_common, full | reduced, in.calc_common),
    AFTER(115, full | reduced, in.calc_db),
    AFTER(116, full | reduced, in.calc_in_stat),
    HOST(tag_raw_stat, full, in.calc_in_stat.raw_data, sizeof(quelmar_raw_stat)),
    AFTER(117, full | reduced, in.calc_in_ae),
    HOST(tag_ae_block, full, in.calc_in_ae.dump_block, 900),
    HOST(tag_app_calc_table, full, in.calc_in_ae.app_calc_table, sizeof(quelmar_calc_table)),
    HOST(tag_stt_calc_table, full, in.calc_in_ae.stt_calc_table, sizeof(quelmar_calc_table)),
    HOST(tag_app_exp_table, full, in.calc_in_ae.app_exp_table, sizeof(quelmar_exp_table)),
    HOST(tag_stt_exp_table, full, in.calc_in_ae.stt_exp_table, sizeof(quelmar_exp_table)),
    AFTER(118, full | reduced, in.calc_in_ae_pipe),
    HOST(tag_pipe_info, full | reduced, in.calc_in_ae_pipe.pipe_info, sizeof(quelmar_pipe_info)),
    AFTER(119, full | reduced, in.if3_calc_in_isp),
    HOST(tag_tsf_info, full | reduced, in.if3_calc_in_isp.tsf_info, sizeof(quelmar_tsf_info)),
    HOST(tag_tsf_table, full, in.if3_calc_in_isp.tsf_info, offsetof(quelmar_tsf_table, cells[15][15].reserved_2)),
    AFTER(120, full, in.calc_in_para_cust),
    AFTER(121, full | reduced, in.calc_in_isz),
    AFTER(122, full | reduced, in.calc_in_hlc),
    AFTER(123, full, in.calc_in_adv_custom),
    AFTER(124, full, in.calc_in_traw_stat),
    AFTER(125, full | reduced, in.calc_in_ltms),
    AFTER(126, full, out.out_ltm_pipe),
    AFTER(127, full, out.out_adv),
    AFTER(128, full, out.out_ltm),
    AFTER(129, full, out.out_gtm),
    AFTER(130, full, out.out_ltms),
    AFTER(131, full, out.out_lut),
};

// Records 186 to 191 are single fields for the reduced levels. Level 2 has them inside whole
// structs instead: glb_hist of 186, for example, is part of 236.
constexpr std::array controller_records = {
    BEFORE(212, always, controller.last_result_marker),
    AFTER(186, reduced, controller.inputs.ltms.glb_hist),
    AFTER(187, reduced, controller.inputs.ltms.blk_hist_a),
    AFTER(189, reduced, controller.inputs.ae.app_hdr_ratio),
    AFTER(190, reduced, controller.inputs.ae.stt_hdr_ratio),
    AFTER(191, reduced, controller.inputs.isp.lsc_table),
    AFTER(235, full, controller.inputs.isp),
    AFTER(236, full, controller.inputs.ltms),
    AFTER(237, full, controller.inputs.pipe),
    AFTER(238, full, controller.inputs.param),
    AFTER(239, full, controller.inputs.ae),
    AFTER(240, full, controller.inputs.custom_glb),
    AFTER(241, full, controller.results.ltm_pipe),
    AFTER(242, full | level_4, controller.results.ltm),
    AFTER(243, full, controller.results.ltms),
    AFTER(244, full, controller.results.exif),
    AFTER(245, full, controller.results.lut),
    AFTER(246, full, controller.results.adv),
    AFTER(247, full, controller.results.ltms_ct),
    AFTER(248, full, controller.results.cae_curve),
    AFTER(249, full, controller.results.ltm_gain),
    AFTER(250, full, controller.results.glb_curve),
    AFTER(251, full, controller.results.lcl_curve),
    AFTER(252, full, controller.results.spf),
    AFTER(253, full, controller.results.tpf),
};

// The member `ae` is listed twice, under one tag for level 2 and another for levels 3 and 4. The
// masks do not overlap, so a unit holds it once, and a reader has to try both tags.
constexpr std::array preproc_records = {
    BEFORE(133, not_reduced, controller.preproc.ae_trailer),
    BEFORE(135, not_reduced, controller.preproc.isp_trailer),
    BEFORE(137, not_reduced, controller.preproc.ltms_trailer),
    BEFORE(139, not_reduced, controller.preproc.param_trailer),
    BEFORE(141, not_reduced, controller.preproc.pipe.master),
    AFTER(tag_ae_state, full, controller.preproc.ae),
    AFTER(134, full, controller.preproc.isp),
    AFTER(136, full, controller.preproc.ltms),
    AFTER(138, full, controller.preproc.param_word),
    AFTER(140, full, controller.preproc.pipe.spare),
    AFTER(tag_ae_state_reduced, reduced, controller.preproc.ae),
};

// The first seven are taken before the controller runs and are in every unit, whatever its level;
// the other seven follow at level 2 alone.
constexpr std::array alg2_records = {
    BEFORE(221, always, controller.alg2.ltms_ct_reserved),
    BEFORE(222, always, controller.alg2.cae_curve_reserved),
    BEFORE(223, always, controller.alg2.ltm_gain_reserved),
    BEFORE(224, always, controller.alg2.glb_curve_reserved),
    BEFORE(225, always, controller.alg2.lcl_curve_reserved),
    BEFORE(226, always, controller.alg2.spf_blk_grid),
    BEFORE(227, always, controller.alg2.tpf_out),
    AFTER(228, full, controller.alg2.ltms_ct),
    AFTER(229, full, controller.alg2.cae_curve),
    AFTER(230, full, controller.alg2.ltm_gain),
    AFTER(231, full, controller.alg2.glb_curve),
    AFTER(232, full, controller.alg2.lcl_curve),
    AFTER(233, full, controller.alg2.spf),
    AFTER(234, full, controller.alg2.tpf),
};

// Table order, not tag order, sets the place in a unit: 151 comes before 149. Sorting the entries
// would move records without changing the unit size.
constexpr std::array postproc_records = {
    BEFORE(145, not_reduced, controller.postproc.adv_spare),
    BEFORE(147, not_reduced, controller.postproc.ltm_spare),
    BEFORE(151, not_reduced, controller.postproc.gtm_spare),
    BEFORE(149, not_reduced, controller.postproc.ltms_spare),
    BEFORE(153, not_reduced, controller.postproc.ltm_pipe_spare),
    BEFORE(155, not_reduced, controller.postproc.lut_spare),
    AFTER(144, full, controller.postproc.adv),
    AFTER(146, full, controller.postproc.ltm),
    AFTER(150, full, controller.postproc.gtm),
    AFTER(148, full, controller.postproc.ltms),
    AFTER(152, full, controller.postproc.ltm_pipe),
    AFTER(154, full, controller.postproc.lut),
};

#undef RECORD
#undef BEFORE
#undef AFTER
#undef HOST

}  // namespace

// The writer goes through the layers in this order once for each pass, so a unit has the
// before_frame records of all layers first and then the after_frame ones. constinit makes the
// table ready before any code runs at start-up.
constinit const std::array<dump_layer, layer_count> dump_layers = {{
    {"quelmar_if3_get_dump_data", "handle", handle_records},
    {"quelmar_if3_alg2_controller_get_dump_data", "controller", controller_records},
    {"quelmar_if3_alg2_preproc_get_dump_data", "worker", preproc_records},
    {"quelmar_alg2_get_dump_data", "worker", alg2_records},
    {"quelmar_if3_alg2_postproc_get_dump_data", "worker", postproc_records},
}};

// Searches this layer alone and returns null for a tag of another one.
const record_spec* dump_layer::find(uint32_t tag) const {
    for (const record_spec& record : records) {
        if (record.tag == tag) return &record;
    }
    return nullptr;
}

// Counts both passes, as they share one unit. Each record costs its 12-byte header as well, so the
// 900 bytes of tag_ae_block take 912. Records that the writer may leave out, such as tag_raw_stat,
// are counted too, which makes this an upper bound.
uint32_t get_dump_size(const dump_layer& layer, uint32_t level) {
    uint32_t size = 0;
    for (const record_spec& record : layer.records) {
        if (record.is_at(level)) size += sizeof(struct_header) + record.size;
    }
    return size;
}

// The size depends on the level alone, so a ring header can hold one size for ordinary units and
// one for keyframes. The two levels tested here have to agree with the mask `reduced`.
uint32_t dump_unit_size(uint32_t level) {
    uint32_t size = level == 3 || level == 4 ? reduced_spare_bytes : 0;
    for (const dump_layer& layer : dump_layers) size += get_dump_size(layer, level);
    return size;
}

}  // namespace quelmar
