#pragma once

// The tutorial's system message window: pages of text, each typed out on real time; a tap completes a typing page,
// the next tap goes on. After the last page the window fades out and the popup closes. There is no skip.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class Image;
class CanvasGroup;

class SystemMessageWindowScript : public Component {
public:
    static constexpr float CHARACTER_SHOW_SPEED = 0.05F;

    Ref<Label> _message;
    Ref<Image> _tapToNextImage;
    Ref<CanvasGroup> _messageWindow;

    void Init(std::vector<std::string> texts);
    void OnTapped();
    int CurrentPage() const { return _currentPage; }

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    static Routine<> PageLoop(Ref<SystemMessageWindowScript> self);
    static Routine<> PrintBodyTextRoutine(Ref<SystemMessageWindowScript> self, std::string text);

    std::vector<std::string> _texts;
    int _currentPage = -1;
    bool _tapped = false;
};

}  // namespace Vesk
