#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Vesk {

/// A map that iterates in the order its keys were first inserted, as screens that list owned towers or event points
/// expect. Erasing a key keeps the order of the others; inserting it again puts it last. Lookups are linear, which is
/// quick for the few hundred entries a user state holds.
template <class Key, class Value>
class InsertionOrderMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    iterator find(const Key& key) {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& each) { return each.first == key; });
    }
    const_iterator find(const Key& key) const {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const value_type& each) { return each.first == key; });
    }
    bool contains(const Key& key) const { return find(key) != end(); }

    /// The value of `key`, a default one appended when it is missing.
    Value& operator[](const Key& key) {
        auto found = find(key);
        if (found != end()) {
            return found->second;
        }
        return _entries.emplace_back(key, Value{}).second;
    }

    /// Sets the value of `key`, keeping its place when it is already there.
    void insert_or_assign(const Key& key, Value value) { (*this)[key] = std::move(value); }

    /// Removes `key`; answers whether it was there.
    bool erase(const Key& key) {
        auto found = find(key);
        if (found == end()) {
            return false;
        }
        _entries.erase(found);
        return true;
    }

    template <class Predicate>
    std::size_t erase_if(Predicate predicate) {
        return std::erase_if(_entries, predicate);
    }

    bool operator==(const InsertionOrderMap&) const = default;

private:
    std::vector<value_type> _entries;
};

}  // namespace Vesk
