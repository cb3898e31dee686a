#pragma once

// Small lookups on maps. A map may be absent (a null pointer); lookups on it give the default or nothing.

#include <cstdint>
#include <optional>

namespace Vesk::DictionaryExtensions {

/// The key's value, or `fallback` when the key is missing or the map is absent.
template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map* map, const Key& key, const typename Map::mapped_type& fallback) {
    if (map == nullptr) {
        return fallback;
    }
    const auto found = map->find(key);
    return found == map->end() ? fallback : found->second;
}

template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key, const typename Map::mapped_type& fallback) {
    return GetValueOrDefault(&map, key, fallback);
}

/// The key's value, or nothing when the key is missing or the map is absent.
template <class Map, class Key>
std::optional<typename Map::mapped_type> GetValueOrNull(const Map* map, const Key& key) {
    if (map == nullptr) {
        return std::nullopt;
    }
    const auto found = map->find(key);
    return found == map->end() ? std::nullopt : std::optional<typename Map::mapped_type>(found->second);
}

template <class Map, class Key>
std::optional<typename Map::mapped_type> GetValueOrNull(const Map& map, const Key& key) {
    return GetValueOrNull(&map, key);
}

/// Whether some value satisfies the predicate, trying the values in the map's order; the first match ends the
/// search.
template <class Map, class Predicate>
bool AnyValue(const Map& map, Predicate predicate) {
    for (const auto& [key, value] : map) {
        if (predicate(value)) {
            return true;
        }
    }
    return false;
}

/// The key's value becomes its old value plus `amount`, or `amount` when the key is new.
template <class Map, class Key>
void SetOrPlus(Map& map, const Key& key, typename Map::mapped_type amount) {
    const auto [at, added] = map.try_emplace(key, amount);
    if (!added) {
        at->second += amount;
    }
}

}  // namespace Vesk::DictionaryExtensions
