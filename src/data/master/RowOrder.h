#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vesk {

namespace RowOrderDetail {
template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

template <class Item>
const auto& Target(const Item& item) {
    if constexpr (IsSharedPointer<Item>::value) {
        return *item;
    } else {
        return item;
    }
}
}  // namespace RowOrderDetail

/// Sorts `items` by `key`, in the order `compare` gives keys (lowest first unless told otherwise); items of equal keys
/// keep the order they had, so a list taken from a table in id order stays in id order within a key. `key` is given
/// the item itself, or the row a shared row points to.
///
/// std::stable_sort would do, but the toolchain's standard library trips a deprecation warning inside it; sorting
/// positions with the position as the last key gives the same order.
template <class Item, class Key, class Compare = std::ranges::less>
void StableSortBy(std::vector<Item>& items, Key key, Compare compare = {}) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& keyA = key(RowOrderDetail::Target(items[a]));
        const auto& keyB = key(RowOrderDetail::Target(items[b]));
        if (compare(keyA, keyB)) {
            return true;
        }
        if (compare(keyB, keyA)) {
            return false;
        }
        return a < b;
    });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const std::size_t at : order) {
        sorted.push_back(std::move(items[at]));
    }
    items = std::move(sorted);
}

}  // namespace Vesk
