/*
 * Passes text keys to the installed provider and fills placeholders in what comes back. Format
 * looks its key up through Get, so without a provider the key itself serves as the pattern.
 */
#include "data/master/MasterText.h"

#include <utility>

#include "core/Fault.h"
#include "core/Format.h"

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

// Each argument is wrapped for the composite formatter, so numbers must already be strings.
std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& args) {
    std::vector<Format::FormatArg> list(args.begin(), args.end());
    return Format::Composite(pattern, list);
}

}  // namespace Vesk::MasterText
