#include "data/master/MasterText.h"

#include <utility>

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/Fault.h"

namespace Vesk::MasterText {
namespace {

Provider& InstalledProvider() {
    static Provider provider;
    return provider;
}

}  // namespace

void SetProvider(Provider provider) {
    InstalledProvider() = std::move(provider);
}

std::string Get(std::string_view key) {
    const Provider& provider = InstalledProvider();
    if (!provider) {
        ReportFault("no text provider for text " + std::string(key));
        return std::string(key);
    }
    return provider(key);
}

std::string Format(std::string_view key, const std::vector<std::string>& args) {
    return FormatPattern(Get(key), args);
}

std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& arg : args) {
        store.push_back(arg);
    }
    try {
        return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), store);
    } catch (const fmt::format_error& error) {
        ReportFault("text \"" + std::string(pattern) + "\" does not fit its arguments: " + error.what());
        return std::string(pattern);
    }
}

}  // namespace Vesk::MasterText
