#pragma once

// Every tower of a pull at once: a grid of icons, new towers marked "new", the ones already owned greyed with the
// happy medals they turned into. The grid has a fixed number of slots; the close button closes the popup.

#include <vector>

#include "data/master/GachaResult.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class UiButtonScript;

class GachaResultPopupScript : public Component {
public:
    static constexpr int SLOT_COUNT = 11;
    /// How far the note moves up when the grid holds one row only.
    static constexpr float NOTE_LIFT = 20.0F;

    std::vector<Ref<Image>> _icons;
    std::vector<Ref<Image>> _iconFrames;
    std::vector<Ref<Image>> _iconBgs;
    std::vector<Ref<Node>> _newImages;
    Ref<Node> noteText;
    Ref<UiButtonScript> _closeButton;

    void Init(std::vector<GachaResult> results);
    void OnClose();
    const std::vector<GachaResult>& results() const { return _gachaResults; }

    void Bind(Binder& bind) override;

private:
    std::vector<GachaResult> _gachaResults;
};

}  // namespace Vesk
