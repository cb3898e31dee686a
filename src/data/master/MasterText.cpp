#include "data/master/MasterText.h"

#include <utility>

#include "core/Fault.h"

namespace Vesk::MasterText {
namespace {

Provider& InstalledProvider() {
    static Provider provider;
    return provider;
}

}  // namespace

void SetProvider(Provider provider) { InstalledProvider() = std::move(provider); }

std::string Get(std::string_view key) {
    const Provider& provider = InstalledProvider();
    if (!provider) {
        ReportFault("no text provider for text " + std::string(key));
        return std::string(key);
    }
    return provider(key);
}

}  // namespace Vesk::MasterText
