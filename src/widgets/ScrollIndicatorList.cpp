#include "widgets/ScrollIndicatorList.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

VESK_SCRIPT(ScrollIndicatorList);

void ScrollIndicator::SetSelected(bool selected) {
    _selected = selected;
    if (Image* image = indicatorImage.Get()) {
        image->sprite = selected ? selectSprite : unselectedSprite;
        if (image->sprite) {
            image->GetNode().Rect().sizeDelta = image->sprite->size;
        }
    }
}

void ScrollIndicatorList::Bind(Binder& bind) {
    bind.Child("dots", indicatorParent);
    bind.Child("dot", indicatorBase);
    bind.Optional("count", countText);
    bind.Child("dotOn", _selectedLook);
    bind.Child("dotOff", _unselectedLook);
}

void ScrollIndicatorList::OnCreate() {
    _selectedLook->GetNode().SetActive(false);
    _unselectedLook->GetNode().SetActive(false);
    indicatorBase->SetActive(false);
}

void ScrollIndicatorList::Init(int count) {
    pageCount = count;
    for (auto& dot : indicatorList) {
        if (ScrollIndicator* each = dot.Get()) {
            Destroy(each->GetNode());
        }
    }
    indicatorList.clear();
    if (!countText || pageCount < textEnaleCount) {
        indicatorParent->SetActive(true);
        if (Label* text = countText.Get()) {
            text->GetNode().SetActive(false);
        }
        for (int i = 0; i < pageCount; ++i) {
            Node& made = Instantiate("Widget/ScrollIndicatorDot", indicatorParent.Get());
            auto& dot = made.AddComponent<ScrollIndicator>();
            dot.indicatorImage = made.GetComponent<Image>();
            dot.selectSprite = _selectedLook->sprite;
            dot.unselectedSprite = _unselectedLook->sprite;
            made.SetActive(true);
            dot.SetSelected(i == 0);
            indicatorList.emplace_back(dot);
        }
    } else {
        indicatorParent->SetActive(false);
        countText->GetNode().SetActive(true);
    }
    indicatorBase->SetActive(false);
}

void ScrollIndicatorList::SetSelectedIndex(int index) {
    if (!countText || !indicatorList.empty()) {
        for (size_t i = 0; i < indicatorList.size(); ++i) {
            if (ScrollIndicator* dot = indicatorList[i].Get()) {
                dot->SetSelected(static_cast<int>(i) == index);
            }
        }
        return;
    }
    countText->SetText(LocalizeUtil::GetText("common_ratio", index + 1, pageCount));
}

}  // namespace Vesk
