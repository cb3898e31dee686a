/*
 * Turns tab taps into page requests and, separately, paints the tabs. A tap runs from its handler
 * through `SelectPage` to the live page host, and nothing on that path touches the pictures; they
 * change only when `RefreshButton` is called. `RefreshButton` draws from the lists that `Bind`
 * fills, so it has no effect before binding. Index and page address are converted both ways
 * through `PAGE_TEMPLATES`, whose order is therefore the tab order.
 */
#include "widgets/main/BottomMenuScript.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "framework/FrameworkDebug.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

// Looks the language up on every call, so after a language change the next `RefreshButton` picks
// the new picture.
std::shared_ptr<const Sprite> BottomMenuScript::PageButtonSprite::GetSprite() const {
    const LocalizeUtil::Lang current = LocalizeUtil::lang();
    for (const auto& each : langSprites) {
        if (each.lang == current) {
            return each.sprite;
        }
    }
    return nullptr;
}

void BottomMenuScript::Bind(Binder& bind) {
    // The lists get their full size before the loop, because the loop hands out references to
    // their elements and growing a list later could move them.
    _buttons.assign(TAB_COUNT, {});
    _selectedSprites.assign(TAB_COUNT, {});
    _defaultSprites.assign(TAB_COUNT, {});
    for (int i = 0; i < TAB_COUNT; ++i) {
        const auto index = static_cast<size_t>(i);
        bind.Child(fmt::format("tab{}", i), _buttons[index]);
        Ref<LocalizeImage> selected;
        Ref<LocalizeImage> idle;
        bind.Child(fmt::format("tab{}Selected", i), selected);
        bind.Child(fmt::format("tab{}Default", i), idle);
        // A tab without this picture keeps an empty list; `GetSprite` then gives null and
        // `RefreshButton` leaves that tab's image as it was.
        if (selected) {
            _selectedSprites[index].langSprites = selected->langSprites;
        }
        if (idle) {
            _defaultSprites[index].langSprites = idle->langSprites;
        }
        // `i` is captured by value, so each handler keeps its own tab: "OnselectBottomButton3"
        // opens page 3.
        bind.Handler(fmt::format("OnselectBottomButton{}", i), [this, i] { OnselectBottomButton(i); });
    }
}

void BottomMenuScript::OnselectBottomButton(int index) {
    FrameworkDebug::Log("BottomMenuScript#OnselectBottomButton:{}", index);
    SelectPage(index);
}

void BottomMenuScript::SelectPage(int index) {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    const std::string_view page = GetPageTemplateFromButtonIndex(index);
    if (page.empty()) {
        return;
    }
    (void)host->ShowOnPageCanvas(page, false);
}

void BottomMenuScript::RefreshButton(int selectedIndex) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        Image* button = _buttons[i].Get();
        if (button == nullptr) {
            continue;
        }
        // With `selectedIndex` 2, tab 2 takes its selected picture and the other four their
        // default one; -1 equals no `i`, so all five take the default.
        const auto& sprites = static_cast<int>(i) == selectedIndex ? _selectedSprites : _defaultSprites;
        auto sprite = i < sprites.size() ? sprites[i].GetSprite() : nullptr;
        if (sprite == nullptr) {
            continue;
        }
        button->sprite = sprite;
        // The width follows the picture, the height has a floor: a picture 70 high gives a tab of
        // 90, one 120 high stays 120.
        button->GetNode().Rect().sizeDelta = {sprite->size.x, std::max(sprite->size.y, MIN_BUTTON_HEIGHT)};
    }
}

void BottomMenuScript::RefreshButton(std::string_view pageTemplate) {
    RefreshButton(GetButtonIndexFromPageTemplate(pageTemplate));
}

int BottomMenuScript::GetButtonIndexFromPageTemplate(std::string_view pageTemplate) {
    for (int i = 0; i <= MAX_BUTTON_INDEX; ++i) {
        if (PAGE_TEMPLATES[static_cast<size_t>(i)] == pageTemplate) {
            return i;
        }
    }
    return -1;
}

std::string_view BottomMenuScript::GetPageTemplateFromButtonIndex(int index) {
    if (index < 0 || index > MAX_BUTTON_INDEX) {
        return {};
    }
    return PAGE_TEMPLATES[static_cast<size_t>(index)];
}

VESK_SCRIPT(BottomMenuScript);

}  // namespace Vesk
