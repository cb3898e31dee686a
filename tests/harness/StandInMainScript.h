#pragma once

// A page host that stands in for the main scene's own where a screen's test has none: it shows no page, opens no
// tab, and is the current host while it lives. A test derives from it and overrides what its screen asks of the
// host.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Testing {

class StandInMainScript : public Component, public IMainScript {
public:
    Node* ShowOnPageCanvas(std::string_view, bool) override { return nullptr; }
    void OnBack() override {}
    void GotoTitleScene() override {}
    void OnselectBottomButton(int) override {}
    void ShowHomePage() override {}
    void ShowShopPage() override {}
    Routine<> ShowEventPage() override { co_return; }
    Routine<> ShowVelmorPage() override { co_return; }
    void ShowRankingPage() override {}
    void ShowCoinRushPage() override {}
    std::string GetCurrentPageName() const override { return {}; }
    Node* CurrentPage() const override { return nullptr; }
    BottomMenuScript* GetBottomMenuScript() const override { return nullptr; }
    bool WaitVelmorShow() const override { return false; }
    void SetWaitVelmorShow(bool) override {}
    bool isMainSceneLoaded() const override { return true; }
    void ShowBlocker() override {}
    void HideBlocker() override {}
    Routine<> ShowLoginBonus() override { co_return; }
    Routine<> ShowNotice() override { co_return; }

protected:
    void OnCreate() override { SetCurrentMainScript(this); }
    void OnDestroy() override { SetCurrentMainScript(nullptr); }
};

}  // namespace Vesk::Testing
