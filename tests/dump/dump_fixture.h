/*
 * Base class for tests that read dumps back: it sets the ring's properties before a host is opened
 * and finds single records in a unit by their tag.
 */
#pragma once

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/host.h"

namespace quelmar::test {

// Cameras opened in such a test have their debug ring on.
class dump_fixture : public testing::Test {
  protected:
    dump_fixture() {
        properties.enable_log(0);
        set_ring(0, 1);
    }

    void set_ring(int level, int frames) {
        // The property swaps levels 1 and 2, so the table swaps them back and tests can name the
        // real level.
        constexpr std::array property_for_level = {0, 2, 1, 3, 4};
        properties.set("vendor.debug.ltm.buf.enable", 1);
        properties.set("vendor.debug.ltm.dump.full", property_for_level[level]);
        properties.set("vendor.debug.ltm.buf.size", frames);
    }

    static std::span<const std::byte> record_data(const dump_buff& buff, uint32_t tag, uint32_t age = 0) {
        // This stays empty if no record has the tag. If several do, the last one wins.
        std::span<const std::byte> data;
        dump_ring_unit(buff, age).for_each_record([&](const dump_record& record) {
            if (record.header.type_tag == tag) data = record.data;
        });
        return data;
    }

    log_capture capture;
    property_guard properties;
};

}  // namespace quelmar::test
