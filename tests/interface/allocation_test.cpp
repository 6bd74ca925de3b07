// The program is linked with --wrap for these four, so the library's allocations come by here.
#include <gmock/gmock.h>

#include "support/environment.h"
#include "support/host.h"

namespace {

thread_local int allocations = 0;
thread_local bool out_of_memory = false;

}  // namespace

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real__Znwm(size_t size);
void* __real__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag);

void* __wrap_malloc(size_t size) {
    ++allocations;
    return out_of_memory ? nullptr : __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
    ++allocations;
    return out_of_memory ? nullptr : __real_calloc(count, size);
}
void* __wrap__Znwm(size_t size) {  // operator new
    ++allocations;
    return __real__Znwm(size);
}
void* __wrap__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag) {
    ++allocations;
    return out_of_memory ? nullptr : __real__ZnwmRKSt9nothrow_t(size, tag);
}
}

namespace quelmar {
namespace {

TEST(Allocation, APlainFrameNeedsNoneAfterTheFirst) {
    test::host host;
    host.run();
    for (const double pan : {0.1, 0.5}) {
        simulated::expose(*host.camera, {.pan = pan});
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
    EXPECT_EQ(quelmar_memory_select(1, 1), nullptr);
    EXPECT_TRUE(capture.has("[quelmar_if3_alloc_dump_buff][0][7][0][1] malloc fail\n"));
    EXPECT_EQ(host.camera->dump.buffer, nullptr);
    const if3_alg2_controller& controller = host.handle().controller;
    EXPECT_TRUE(controller.results.spf.spf_lcl_curve == controller.results.lcl_curve.lcl_mtr_cdf);

    host.run();
    EXPECT_NE(controller.alg2.spf.dist_map, nullptr);
    EXPECT_NE(host.camera->dump.buffer, nullptr);
}

}  // namespace
}  // namespace quelmar
