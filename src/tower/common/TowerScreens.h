#pragma once

// What the tower screens share: the root's managers (any may be missing in a test without them, and a screen then
// does nothing of that kind), the tutorial checks, input blocks, highlight placement, gauge fills and the message
// popups. Main thread only.

#include <string>

#include <glm/vec2.hpp>

#include "api/ApiCall.h"
#include "data/user/TutorialPhase.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/IBlockerManager.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class Image;
class Label;
class TextCount;
class INetworkManager;
class IPopupManager;
class Node;
class PopupScript;
class TutorialHandlerScript;

namespace TowerScreens {

IPopupManager* Popups();
IBlockerManager* Blockers();
INetworkManager* Network();
void PlaySe(ISoundManager::Se se);

/// The handler's current phase is `phase`, and the tutorial is not over.
bool InPhase(const TutorialHandlerScript* handler, TutorialPhase phase);
/// Adds a tutorial handler to a child of `owner`, its callback already set, so that the handler starts after the
/// screen and hears its opening phase.
TutorialHandlerScript& AddTutorialHandler(Node& owner, std::function<void(TutorialPhase)> onEnter);
/// Moves the tutorial on one phase.
void ProceedTutorial();
void HideHighlight();

/// The centre and size of a node's rectangle on the screen, after laying out.
glm::vec2 ScreenCentre(const Node& node);
glm::vec2 ScreenSize(const Node& node);
/// A rectangle highlight over a node, in front of popups or behind them.
void HighlightNode(const Node& node, bool inFrontOfPopups);

/// Fills a gauge bar: the fill of an image of filled type, or the crop of the fill component it carries; clamped to
/// 0..1.
void SetFill(Image& bar, float amount);

/// A count label that turns red below zero, on a label of a template.
Ref<TextCount> AttachCount(const Ref<Label>& label);

/// Holds an input block with the wait indicator under `key` for as long as it lives; nothing without a blocker
/// manager.
class ScreenBlock {
public:
    explicit ScreenBlock(const void* key);
    ~ScreenBlock();
    ScreenBlock(const ScreenBlock&) = delete;
    ScreenBlock& operator=(const ScreenBlock&) = delete;

private:
    BlockKey _key;
};

/// Runs a server call to its end under a `ScreenBlock` of `key`; true when the server accepted it. A failed call
/// hands over to the network-error screen first.
Routine<bool> RunBlocked(const void* key, NetworkService::ApiCall<> call);

/// The message popup with the common OK button, waited for.
Routine<> ShowMessage(std::string title, std::string text);
/// Shows a popup and waits until it has closed; nothing without a popup manager.
Routine<> ShowAndWait(Ref<PopupScript> popup);

}  // namespace TowerScreens

}  // namespace Vesk
