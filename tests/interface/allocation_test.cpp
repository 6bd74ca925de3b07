// The program is linked with --wrap for these four, so the library's allocations come by here.
#include <gmock/gmock.h>

#include "simulated_firmware.h"
#include "support/environment.h"
#include "support/host.h"

namespace {

// These three are per thread, so what other threads allocate is neither counted nor made to fail
// by a test.
thread_local int allocations = 0;
thread_local bool out_of_memory = false;
thread_local int only_failure = 0;  // the one allocation, counted from 1, that fails while there is memory

bool next_allocation_fails() {
    // The count goes up before out_of_memory is looked at, so refused requests are numbered too.
    // After a reset the first request is number 1, which is why 0 in only_failure selects none.
    return ++allocations == only_failure || out_of_memory;
}

}  // namespace

extern "C" {
// With --wrap the linker sends calls of malloc to __wrap_malloc and binds __real_malloc to the
// original. The two operators have to be given by their mangled names.
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real__Znwm(size_t size);
void* __real__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag);

void* __wrap_malloc(size_t size) {
    return next_allocation_fails() ? nullptr : __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
    return next_allocation_fails() ? nullptr : __real_calloc(count, size);
}
void* __wrap__Znwm(size_t size) {  // operator new
    // Counted but not made to fail, because this form may not return null.
    ++allocations;
    return __real__Znwm(size);
}
void* __wrap__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag) {
    return next_allocation_fails() ? nullptr : __real__ZnwmRKSt9nothrow_t(size, tag);
}
}

namespace quelmar {
namespace {

TEST(Allocation, APlainFrameNeedsNoneAfterTheFirst) {
    test::host host;
    host.run();
    for (const double pan : {0.1, 0.5}) {
        simulated::expose(*host.camera, {.pan = pan});
        // Cleared only after expose, so that allocations of the simulation do not count.
        allocations = 0;
        host.calc();
        EXPECT_EQ(allocations, 0);
    }
}

TEST(Allocation, WithoutMemoryNoCameraOpensAndAnOpenOneRunsOn) {
    test::property_guard properties;
    properties.set("vendor.debug.pzq.thdnum", 1);
    const test::log_capture capture;
    test::host host;
    simulated::expose(*host.camera, {});

    out_of_memory = true;
    quelmar_if3_init(1, 1, nullptr, nullptr, nullptr);
    host.calc();
    out_of_memory = false;
    // The camera that found no memory is not left registered under its ids.
    EXPECT_EQ(quelmar_memory_select(1, 1), nullptr);
    EXPECT_TRUE(capture.has("[quelmar_if3_alloc_dump_buff][0][7][0][1] malloc fail\n"));
    EXPECT_EQ(host.camera->dump.buffer, nullptr);
    const if3_alg2_controller& controller = host.handle().controller;
    // With no memory to work in, the spf step hands on the curves of lcl_curve unchanged.
    EXPECT_TRUE(controller.results.spf.spf_lcl_curve == controller.results.lcl_curve.lcl_mtr_cdf);

    // Once there is memory again, the same open camera gets both buffers.
    host.run();
    EXPECT_NE(controller.alg2.spf.dist_map, nullptr);
    EXPECT_NE(host.camera->dump.buffer, nullptr);
}

TEST(Allocation, TheFirmwareLtmPartWritesNothingWithoutOneOfItsBuffersOrItsCamera) {
    constexpr int buffers = 4;
    test::property_guard properties;
    properties.enable_log(1);
    const auto camera = simulated::make_camera({.chip_id = QUELMAR_CHIP_3116});
    simulated::expose(*camera, {});
    const auto frame = simulated::pack_frame(*camera);
    // The -1 marks both outputs, so a write to either would show.
    camera->out.ltm.ltm_blk_x_num = camera->out.ltm_pipe.pipe.bn = -1;

    // Rounds 1 to 4 each refuse one buffer. Round 5 grants all four and refuses the next request,
    // so no camera is found.
    for (int failure = 1; failure <= buffers + 1; ++failure) {
        SCOPED_TRACE(failure);
        const test::log_capture capture;
        if (failure > buffers) properties.enable_log(0);  // a captured line would count as an allocation
        allocations = 0;
        only_failure = failure;
        quelmar_if3_sw_ltms_fw_ltm_part(1, 1, &frame->ltm_in, sizeof(sw_ltm_in), &frame->ltm_out, sizeof(sw_ltm_out));
        only_failure = 0;

        EXPECT_TRUE(capture.has(failure <= buffers ? "_ltm_part][0][0][0][0] malloc fail " : "error, not found data"));
        EXPECT_EQ(camera->out.ltm.ltm_blk_x_num, -1);
        EXPECT_EQ(camera->out.ltm_pipe.pipe.bn, -1);
        EXPECT_EQ(quelmar_memory_select(1, 1), nullptr);
    }
}

}  // namespace
}  // namespace quelmar
