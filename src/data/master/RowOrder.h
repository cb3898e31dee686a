#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Vesk {

/// Sorts shared rows by `key`, rows of equal keys in ascending id: for lists taken from a table in id order this is
/// the stable sort by `key`.
template <class Row, class Key>
void SortByKeyThenId(std::vector<Row>& rows, Key key) {
    std::sort(rows.begin(), rows.end(),
              [&key](const Row& a, const Row& b) { return std::pair(key(*a), a->id) < std::pair(key(*b), b->id); });
}

}  // namespace Vesk
