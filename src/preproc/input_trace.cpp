/*
 * Writes the host's items to the input log and changes none of them; both entry points trace the
 * common item through one helper and pass it their own name, so a line shows which stage received
 * the values.
 */
#include "preproc/input_trace.h"

#include <bit>

#include "records/layout.h"

namespace quelmar {
namespace {

// A function pointer does not convert to the void pointer that %p takes, so it needs this cast.
template <typename Function>
void* address_of(Function* callback) {
    return reinterpret_cast<void*>(callback);
}

// Passing null to %s is undefined, so a missing path is shown as a fixed text.
const char* printable(const char* text) {
    return text != nullptr ? text : "(null)";
}

void trace_common(const log_context& log, const char* name, const quelmar_common& c) {
    // The precision stops gs at its own size, so a text that fills it needs no terminating zero.
    LOG_INPUT(log, name,
              "rn %d mn %d rgbn %d tw %d th %d x %d y %d w %d h %d zrn %d se %d ifp %d inzc %d ihqc %d bx %d by %d "
              "sm %d i6f %d ae %d fda %d p %p g %p s %p pi %p gs %.*s igls %d ils %d\n",
              c.rn, c.mn, c.rgbn, c.tw, c.th, c.x, c.y, c.w, c.h, c.zrn, c.se, c.ifp, c.inzc, c.ihqc, c.bx, c.by, c.sm,
              c.i6f, c.ae, c.fda, address_of(c.p), address_of(c.g), address_of(c.s), address_of(c.pi), int{sizeof c.gs},
              c.gs, c.igls, c.ils);
}

}  // namespace

void check_init_input_data(const log_context& log, const quelmar_common& common, const quelmar_db& db) {
    trace_common(log, __func__, common);
    LOG_INPUT(log, __func__, "db mp %s %s\n", printable(db.paths[0]), printable(db.paths[1]));
}

// The caller must have set common, db, ae, hlc, traw_stat and ltms, as each is dereferenced here.
void check_calc_input_data(const log_context& log, const if3_calc_in_table& in) {
    trace_common(log, __func__, *in.common);
    // bit_cast compiles only while key is exactly as large as words<18>, so the two must change
    // together.
    LOG_INPUT(log, __func__, "db%s\n", joined(std::bit_cast<words<18>>(in.db->key), " %d").c_str());

    const quelmar_in_ae& ae = *in.ae;
    LOG_INPUT(log, __func__,
              "cwv %d cwr %d s %d t %d fa %d chr %d ahr %d ig %d fc %d bv %d se %d fy %d ach %d acss %d aess %d "
              "brs %d bra %d ec %d hra %d ial %d iam %d\n",
              ae.cwv, ae.cwr, ae.s, ae.t, ae.fa, ae.chr, ae.ahr, ae.ig, ae.fc, ae.bv, ae.se, ae.fy, ae.ach, ae.acss,
              ae.aess, ae.brs, ae.bra, ae.ec, ae.hra, ae.ial, ae.iam);
    LOG_INPUT(log, __func__, "he %d rn %d hocv %d\n", in.hlc->he, in.hlc->rn, in.hlc->hocv);

    const quelmar_in_traw_stat& traw = *in.traw_stat;
    LOG_INPUT(log, __func__, "mn %d rn %d so %p ho %p cab %d cabsb % i %d tle %d\n", traw.mn, traw.rn, traw.so, traw.ho,
              traw.cab, traw.cabsb, traw.bi, traw.tle);
    LOG_INPUT(log, __func__, "cab %d cabsb %d bi %d\n", in.ltms->cab, in.ltms->cabsb, in.ltms->bi);
}

}  // namespace quelmar
