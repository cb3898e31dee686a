#pragma once

// The page indicator of paged views: one dot a page with the current one lit or, from `textEnaleCount` pages on when
// the template has a count label, a "page / pages" text. The dots are made from a hidden dot template of the widget's
// own and are destroyed with each new count.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"

namespace Vesk {

class Image;
class Label;

class ScrollIndicator : public Component {
public:
    Ref<Image> indicatorImage;
    std::shared_ptr<const Sprite> selectSprite;
    std::shared_ptr<const Sprite> unselectedSprite;

    void SetSelected(bool selected);
    bool selected() const { return _selected; }

private:
    bool _selected = false;
};

class ScrollIndicatorList : public Component {
public:
    static constexpr int DEFAULT_TEXT_ENABLE_COUNT = 6;

    Ref<Node> indicatorParent;
    Ref<Node> indicatorBase;
    Ref<Label> countText;
    int textEnaleCount = DEFAULT_TEXT_ENABLE_COUNT;
    std::vector<Ref<ScrollIndicator>> indicatorList;
    int pageCount = 0;

    void Init(int count);
    void SetSelectedIndex(int index);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    Ref<Image> _selectedLook;
    Ref<Image> _unselectedLook;
};

}  // namespace Vesk
