#pragma once

// Whole numbers as a person types them into a text field: a user id, a transfer code, a sum's answer, a test value.

#include <charconv>
#include <optional>
#include <string_view>

namespace Vesk {

/// A whole decimal number of type T, allowing white space around it and a leading sign; none for anything else, or
/// for a number out of T's range.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Vesk
