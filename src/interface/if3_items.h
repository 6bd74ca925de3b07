// The item types of the newer interface, and where a handle keeps each.
#pragma once

#include "handle/handle.h"
#include "quelmar/if3.h"

namespace quelmar {

// A set of item types.
struct type_set {
    uint32_t bits = 0;

    constexpr type_set(std::initializer_list<uint32_t> types = {}) {
        for (const uint32_t type : types) add(type);
    }
    constexpr void add(uint32_t type) { bits |= type < 32 ? 1U << type : 0; }
    constexpr bool has_all(type_set wanted) const { return (bits & wanted.bits) == wanted.bits; }
};

type_set types_in(const item_list* list);

// Only the COMMON items, and without traces.
void take_init_common(if3_handle& handle, const item_list* list);
void take_init_items(if3_handle& handle, const item_list* list);
void take_calc_items(if3_handle& handle, const item_list* list);

// The two output items that the host fills.
void take_meta_items(if3_handle& handle, const item_list* list);

// The DUMP item is the buffer in `pzq_slot`.
void give_output_items(const if3_handle& handle, const item_list* list, int pzq_slot);

}  // namespace quelmar
