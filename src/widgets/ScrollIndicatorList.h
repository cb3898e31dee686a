#pragma once

// The page indicator under a paged list: one dot a page, the current one lit, or a "page/pages" text once there are
// too many pages for dots. Its owner calls `Init` whenever the number of pages changes and `SetSelectedIndex` whenever
// the page does; nothing else changes it. The dots are made from a hidden dot template under the indicator and live
// until the next `Init` or the indicator's end.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
struct Sprite;

/// One dot of the indicator, with its lit and unlit pictures.
class ScrollIndicator : public Component {
public:
    Ref<Image> indicatorImage;
    std::shared_ptr<const Sprite> selectSprite;
    std::shared_ptr<const Sprite> unselectedSprite;

    /// Shows the lit or the unlit picture at that picture's own size.
    void SetSelected(bool selected);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    void TakePictures();

    Ref<Image> _selectSwatch;
    Ref<Image> _unselectedSwatch;
    bool _selected = false;
};

class ScrollIndicatorList : public Component {
public:
    /// From this many pages on, a list with a count text shows the text instead of dots.
    static constexpr int DEFAULT_TEXT_ENABLE_COUNT = 6;

    Ref<Node> indicatorParent;
    Ref<ScrollIndicator> indicatorBase;
    /// Optional: without it the indicator always shows dots.
    Ref<Label> countText;
    int textEnaleCount = DEFAULT_TEXT_ENABLE_COUNT;
    std::vector<Ref<ScrollIndicator>> indicatorList;
    int pageCount = 0;

    /// Rebuilds the indicator for `pages` pages, the first one selected.
    void Init(int pages);
    void SetSelectedIndex(int index);

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
