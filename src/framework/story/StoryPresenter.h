#pragma once

// Shows the once-only stories with the popup manager: a talk, the help pages or a message popup. Each showing runs as
// a routine of the static runner, so it outlives the screen that asked for it, and calls its `shown` callback once
// the player has closed the popup. Telling the server that a story is complete belongs to a higher layer, which
// installs an IStoryCompletion; without one the story is only marked complete in the installed user state.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/user/Stories.h"
#include "engine/Routine.h"

namespace Vesk {

/// Reports a story as complete: marks it in the user state and tells the server.
class IStoryCompletion {
public:
    virtual ~IStoryCompletion() = default;
    virtual Routine<> StoryComplete(int32_t storyId) = 0;
};

class PopupStoryPresenter final : public IStoryPresenter {
public:
    /// Installs a presenter on the popups, reporting through `completion` (none: the local mark only).
    static void Install(std::shared_ptr<IStoryCompletion> completion = {});

    explicit PopupStoryPresenter(std::shared_ptr<IStoryCompletion> completion);

    void ShowTalk(int32_t talkGroup, std::optional<int32_t> resumeBgm, std::function<void()> shown) override;
    void ShowUserHelp(int32_t helpGroup, std::function<void()> shown) override;
    void ShowMessage(std::string text, std::function<void()> shown) override;
    void ReportStoryComplete(int32_t storyId) override;

private:
    std::shared_ptr<IStoryCompletion> _completion;
};

}  // namespace Vesk
