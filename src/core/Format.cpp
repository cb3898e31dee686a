#include "core/Format.h"

#include "core/Fault.h"

namespace Vesk::Format {
namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

std::string Aligned(std::string text, int alignment) {
    const auto width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width) {
        return text;
    }
    const std::string padding(width - text.size(), ' ');
    return alignment < 0 ? text + padding : padding + text;
}

bool IsSpace(char c) {
    return c == ' ';
}

// One format item, read from just after its "{". Gives false when it is not well formed.
struct Item {
    size_t index = 0;
    int alignment = 0;
    std::string_view format;
    size_t end = 0;  // just after its "}"
};

bool ReadItem(std::string_view pattern, size_t at, Item& item) {
    auto skipSpaces = [&] {
        while (at < pattern.size() && IsSpace(pattern[at])) {
            ++at;
        }
    };
    auto readNumber = [&](int64_t& number) {
        const size_t start = at;
        number = 0;
        while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9' && number < 1000000) {
            number = number * 10 + (pattern[at++] - '0');
        }
        return at > start;
    };
    int64_t index = 0;
    if (!readNumber(index)) {
        return false;
    }
    item.index = static_cast<size_t>(index);
    skipSpaces();
    if (at < pattern.size() && pattern[at] == ',') {
        ++at;
        skipSpaces();
        const bool negative = at < pattern.size() && pattern[at] == '-';
        at += negative ? 1 : 0;
        int64_t alignment = 0;
        if (!readNumber(alignment)) {
            return false;
        }
        item.alignment = static_cast<int>(negative ? -alignment : alignment);
        skipSpaces();
    }
    if (at < pattern.size() && pattern[at] == ':') {
        const size_t close = pattern.find('}', at + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        item.format = pattern.substr(at + 1, close - at - 1);
        at = close;
    }
    if (at >= pattern.size() || pattern[at] != '}') {
        return false;
    }
    item.end = at + 1;
    return true;
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(Overloaded{
                          [&](int64_t value) { return Number(value, format); },
                          [&](uint64_t value) { return Number(value, format); },
                          [&](double value) { return Number(value, format); },
                          [&](float value) { return Number(value, format); },
                          [](bool value) { return std::string(value ? "True" : "False"); },
                          [](const std::string& value) { return value; },
                          [&](const Timestamp& value) { return Date(value, format.empty() ? "G" : format); },
                      },
                      _value);
}

std::string Composite(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if ((c == '{' || c == '}') && at + 1 < pattern.size() && pattern[at + 1] == c) {
            out += c;
            at += 2;
            continue;
        }
        if (c == '}') {
            ReportFault(R"(the format ")" + std::string(pattern) + R"(" has a "}" that closes nothing)");
            out += c;
            ++at;
            continue;
        }
        if (c != '{') {
            out += c;
            ++at;
            continue;
        }
        Item item;
        if (!ReadItem(pattern, at + 1, item)) {
            ReportFault("the format \"" + std::string(pattern) + "\" has an item that is not well formed");
            // The broken item stays in the text as written, up to its closing brace if it has one.
            const size_t close = pattern.find('}', at + 1);
            const size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
            out += pattern.substr(at, end - at);
            at = end;
            continue;
        }
        if (item.index >= args.size()) {
            ReportFault("the format \"" + std::string(pattern) + "\" asks for argument " + std::to_string(item.index) +
                        " but has " + std::to_string(args.size()));
            out += pattern.substr(at, item.end - at);
        } else {
            out += Aligned(args[item.index].ToString(item.format), item.alignment);
        }
        at = item.end;
    }
    return out;
}

}  // namespace Vesk::Format
