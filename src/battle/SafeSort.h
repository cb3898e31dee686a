#pragma once

// A merge sort for the battle's orderings that treat gaps below one unit as equal. Such comparisons are no strict
// weak order, and the standard sorts may then read past the range; this one only ever compares elements inside it,
// so any comparison gives some order of the same elements. It is stable, and it reuses the caller's scratch buffer,
// so sorting every frame allocates nothing once the buffer has grown.

#include <cstddef>
#include <utility>
#include <vector>

namespace Vesk {

template <class T, class Less>
void SafeSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
    const size_t n = items.size();
    if (n < 2) {
        return;
    }
    scratch.resize(n);
    std::vector<T>* from = &items;
    std::vector<T>* to = &scratch;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t mid = std::min(left + width, n);
            const size_t right = std::min(left + 2 * width, n);
            size_t i = left;
            size_t j = mid;
            size_t k = left;
            while (i < mid && j < right) {
                // Take from the right run only when it is strictly less: equal elements keep their order.
                (*to)[k++] = less((*from)[j], (*from)[i]) ? std::move((*from)[j++]) : std::move((*from)[i++]);
            }
            while (i < mid) {
                (*to)[k++] = std::move((*from)[i++]);
            }
            while (j < right) {
                (*to)[k++] = std::move((*from)[j++]);
            }
        }
        std::swap(from, to);
    }
    if (from != &items) {
        items.swap(*from);
    }
}

}  // namespace Vesk
