// The rows of a table a pass gives a rank (`rankOf(row)`; 0: none), in the
// order of that rank, rows of one rank in the table's order. The kinds of
// world object and the scenario's record families order their passes so.
#pragma once

#include <algorithm>
#include <vector>

template <class Row, class RankOf>
void SortRanked(const std::vector<Row>& rows, std::vector<const Row*>& out, RankOf rankOf)
{
    out.clear();
    for (const Row& row : rows)
        if (rankOf(row) != 0)
            out.push_back(&row);
    std::stable_sort(out.begin(), out.end(), [&](const Row* a, const Row* b) { return rankOf(*a) < rankOf(*b); });
}
