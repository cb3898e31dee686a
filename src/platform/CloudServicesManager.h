#pragma once

// Starts the platform's cloud services, on which the purchasing service rests, with an environment name: "test" in a
// debug package, "production" otherwise. Nothing in the game waits for it.

#include <string>

#include "engine/Component.h"

namespace Vesk::NetworkService {

class CloudServicesManager final : public Component {
public:
    static constexpr const char* testEnvironment = "test";
    static constexpr const char* productionEnvironment = "production";

    static std::string GetEnvironmentString();
    bool inited() const { return _inited; }

protected:
    void OnStart() override;

private:
    bool _inited = false;
};

}  // namespace Vesk::NetworkService
