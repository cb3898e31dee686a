#include "framework/FrameworkServices.h"

#include "engine/assets/Assets.h"
#include "engine/net/HttpClient.h"

namespace Vesk {

namespace {
FrameworkServices& Installed() {
    static FrameworkServices services;
    return services;
}
}  // namespace

void FrameworkServices::Install(FrameworkServices services) {
    Installed() = services;
}

const FrameworkServices& FrameworkServices::Current() {
    return Installed();
}

void FrameworkServices::Poll() {
    const FrameworkServices& services = Installed();
    if (services.http != nullptr) {
        services.http->Poll();
    }
    if (services.assets != nullptr) {
        services.assets->Poll();
    }
}

}  // namespace Vesk
