// A tuning table with a row for each light value and a column for each dynamic range.
#pragma once

#include "records/layout.h"
#include "utility/interpolation.h"

namespace quelmar {

// The knots on either side of a value; beyond the ends, the end knot twice.
struct knot_pair {
    int low;
    int high;
};

constexpr knot_pair knots_around(std::span<const int32_t> knots, int32_t value) {
    const int last = int(knots.size()) - 1;
    if (value < knots.front()) return {0, 0};
    if (value >= knots.back()) return {last, last};
    int low = 0;
    while (knots[low + 1] <= value) ++low;
    return {low, low + 1};
}

struct table_reading {
    int32_t value;
    knot_pair rows;  // these two are for the log
    knot_pair columns;
};

// Interpolates along the two nearest rows, then between them.
template <size_t Rows, size_t Columns>
table_reading read_lv_dr_table(const std::array<words<Columns>, Rows>& table, const words<Rows>& lv_knots,
                               const words<Columns>& dr_knots, int32_t lv, int32_t dr) {
    const knot_pair rows = knots_around(lv_knots, lv);
    const knot_pair columns = knots_around(dr_knots, dr);
    const auto row_at_dr = [&](int row) {
        const curve_view values = {dr_knots, table[row]};
        return point{lv_knots[row], read_segment(values[columns.low], values[columns.high], dr)};
    };
    return {read_segment(row_at_dr(rows.low), row_at_dr(rows.high), lv), rows, columns};
}

}  // namespace quelmar
