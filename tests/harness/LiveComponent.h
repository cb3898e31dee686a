#pragma once

// Finding a screen's live script in a game session, wherever the screen was made: in the active scene, or on the
// persistent root where the popups are.

#include "engine/Engine.h"
#include "engine/Node.h"

namespace Vesk::Testing {

/// The first active component T in the active scene, then on the persistent root; none when neither holds one.
template <class T>
T* Live() {
    for (Scene* scene : {&Engine::Instance().ActiveScene(), &Engine::Instance().PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            if (T* found = root->GetComponentInChildren<T>(false)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace Vesk::Testing
