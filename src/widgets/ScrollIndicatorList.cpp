/*
 * Shows the position in a paged list as a row of dots or as a text. `ScrollIndicatorList::Init`
 * drops the old dots and picks one of the two forms from the page count, and `SetSelectedIndex`
 * then updates whichever form was picked. Each `ScrollIndicator` remembers whether it is lit, so
 * it can be told its state before it is created.
 */
#include "widgets/ScrollIndicatorList.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

VESK_SCRIPT(ScrollIndicator);
VESK_SCRIPT(ScrollIndicatorList);

namespace {
constexpr std::string_view DOT_TEMPLATE = "Widget/ScrollIndicator";
}  // namespace

// --- ScrollIndicator ---------------------------------------------------------------------------------------------

void ScrollIndicator::Bind(Binder& bind) {
    bind.Child("selected", _selectSwatch);
    bind.Child("unselected", _unselectedSwatch);
}

void ScrollIndicator::OnCreate() {
    TakePictures();
    // A dot made under a hidden list is created only when the list shows: it is lit as it was told before that.
    SetSelected(_selected);
}

// Fills in only what is still missing, so it can run from both `OnCreate` and `SetSelected`, and a
// picture assigned beforehand is kept.
void ScrollIndicator::TakePictures() {
    // The template carries both pictures as hidden swatches; the dot itself is the root's image.
    if (indicatorImage.Get() == nullptr) {
        indicatorImage = GetComponent<Image>();
    }
    if (Image* swatch = _selectSwatch.Get(); swatch != nullptr && !selectSprite) {
        selectSprite = swatch->sprite;
    }
    if (Image* swatch = _unselectedSwatch.Get(); swatch != nullptr && !unselectedSprite) {
        unselectedSprite = swatch->sprite;
    }
}

void ScrollIndicator::SetSelected(bool selected) {
    // Stored before the image is looked up, so the state survives for `OnCreate` even if there is
    // nothing to draw on yet.
    _selected = selected;
    TakePictures();
    Image* image = indicatorImage.Get();
    if (image == nullptr) {
        return;
    }
    image->sprite = selected ? selectSprite : unselectedSprite;
    // Without a picture the dot keeps its last size.
    if (image->sprite) {
        image->GetNode().Rect().sizeDelta = image->sprite->size;
    }
}

// --- ScrollIndicatorList -----------------------------------------------------------------------------------------

void ScrollIndicatorList::Bind(Binder& bind) {
    bind.Child("dots", indicatorParent);
    bind.Child("dot", indicatorBase);
    bind.Optional("count", countText);
}

void ScrollIndicatorList::Init(int pages) {
    pageCount = pages;
    for (const Ref<ScrollIndicator>& dot : indicatorList) {
        if (ScrollIndicator* each = dot.Get()) {
            Destroy(each->GetNode());
        }
    }
    indicatorList.clear();

    Label* count = countText.Get();
    // With the default limit of 6, five pages give five dots and six pages give the text. A list
    // without a count label takes this branch for any number of pages.
    if (count == nullptr || pageCount < textEnaleCount) {
        if (Node* parent = indicatorParent.Get()) {
            parent->SetActive(true);
        }
        if (count != nullptr) {
            count->GetNode().SetActive(false);
        }
        ScrollIndicator* base = indicatorBase.Get();
        Node* parent = indicatorParent.Get();
        if (base != nullptr && parent != nullptr) {
            for (int i = 0; i < pageCount; ++i) {
                // A dot is built from the same template as the hidden base dot.
                auto& dot = Instantiate<ScrollIndicator>(DOT_TEMPLATE, parent);
                dot.GetNode().SetName("dot" + std::to_string(i));
                dot.GetNode().SetActive(true);
                dot.SetSelected(i == 0);
                indicatorList.emplace_back(dot);
            }
        }
    } else {
        if (Node* parent = indicatorParent.Get()) {
            parent->SetActive(false);
        }
        // This only makes the label visible; its text is written by `SetSelectedIndex`.
        count->GetNode().SetActive(true);
    }
    // The base dot is hidden in both forms, as it is never one of the counted dots.
    if (ScrollIndicator* base = indicatorBase.Get()) {
        base->GetNode().SetActive(false);
    }
}

void ScrollIndicatorList::SetSelectedIndex(int index) {
    Label* count = countText.Get();
    // Existing dots mean that `Init` chose that form. Each dot is set in turn, so an index outside
    // the list leaves them all unlit.
    if (count == nullptr || !indicatorList.empty()) {
        for (size_t i = 0; i < indicatorList.size(); ++i) {
            if (ScrollIndicator* dot = indicatorList[i].Get()) {
                dot->SetSelected(static_cast<int>(i) == index);
            }
        }
        return;
    }
    // The index counts from 0 and the text from 1: index 2 of 8 pages passes 3 and 8.
    count->SetText(LocalizeUtil::GetText("common_ratio", index + 1, pageCount));
}

}  // namespace Vesk
