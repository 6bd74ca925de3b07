/*
 * Converts levels to and from a gamma of 2.2 through two tables that are solved at compile time.
 * The lookups scale a value by max to an index of 0..4095; the array version also scales the entry
 * back to max.
 */
#include "utility/gamma.h"

#include <algorithm>

namespace quelmar {
namespace {

constexpr double power_5(double x) {
    return x * x * x * x * x;
}
constexpr double power_11(double x) {
    return power_5(x) * power_5(x) * x;
}

// The rounded y for which of_y(y) = of_x(x). As 2.2 is 11 / 5, whole powers do, and the compiler builds the tables.
constexpr std::array<int32_t, level_max + 1> solve_table(double (*of_y)(double), double (*of_x)(double)) {
    std::array<int32_t, level_max + 1> table{};
    // y is never reset, since both powers rise, so one sweep fills the table. Testing y + 0.5
    // rounds to the nearest, and at x = 4095 the wanted power is 1, which stops y at 4095.
    int32_t y = 0;
    for (int32_t x = 0; x <= level_max; ++x) {
        const double wanted = of_x(double(x) / level_max);
        while (of_y((y + 0.5) / level_max) <= wanted) ++y;
        table[x] = y;
    }
    return table;
}

}  // namespace

constinit const gamma_tables gamma_lut = {.encode = solve_table(power_11, power_5),
                                          .decode = solve_table(power_5, power_11)};

const std::array<double, 33>& linear_node_shares() {
    static const auto shares = [] {
        std::array<double, 33> table{};
        for (size_t i = 0; i < table.size(); ++i) table[i] = gamma_decode(double(i) / 32);
        return table;
    }();
    return shares;
}

int32_t gamma_encode_by_lut(int32_t value, int32_t max) {
    const uint64_t index = div_round_or_zero(uint64_t(value) * level_max, max);
    return gamma_lut.encode[std::min<uint64_t>(index, level_max)];
}

// The signed index sends a negative value to entry 0, and a max of 0 leads there too.
int32_t gamma_decode_by_lut(int32_t value, int32_t max) {
    const int64_t index = div_round_or_zero(int64_t{value} * level_max, max);
    return gamma_lut.decode[std::clamp<int64_t>(index, 0, level_max)];
}

void gamma_encode_array_by_lut(std::span<int32_t> values, int32_t max) {
    const uint64_t top = uint32_t(max);
    for (int32_t& value : values) {
        const uint64_t index = div_or_zero(uint64_t{uint32_t(value)} * level_max, top) + 1;
        // At value = max the index is already 4096, past the table, so max itself is the result.
        // With max = 1023, a value of 0 reads encode[1] = 93 and becomes 23.
        value = index > level_max ? max : int32_t(top * gamma_lut.encode[index] / level_max);
    }
}

}  // namespace quelmar
