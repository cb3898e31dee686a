#pragma once

// The popup a player faces in a game session: the one on top of the popup manager's stack, which a tap reaches; a
// tap on one of its buttons, and a reader who taps through whatever popups come until the screen behind is reached.

#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/driver/DriverFixture.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "scenes/main/MainScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::Testing {

/// The popup on top of the stack, the one a tap reaches; none when no popup is open.
inline PopupScript* FrontPopup() {
    const auto* popups = dynamic_cast<const PopupManager*>(GameManager::Instance()->popupManager());
    const PopupCanvas* top = popups != nullptr ? popups->Top() : nullptr;
    return top != nullptr ? top->GetNode().GetComponentInChildren<PopupScript>() : nullptr;
}

/// Every popup open on the root.
inline std::vector<PopupScript*> OpenPopups() {
    return GameManager::Instance()->GetNode().GetComponentsInChildren<PopupScript>();
}

/// The script T of the popup on top, when the popup on top has one.
template <class T>
T* Front() {
    PopupScript* popup = FrontPopup();
    return popup != nullptr ? popup->GetComponent<T>() : nullptr;
}

/// Taps the button named `name` in the popup on top and lets half a second pass. A missing popup or button, or a
/// tap nothing took, fails the test with the driver's reason.
inline void TapInFront(Driver& driver, std::string_view name) {
    PopupScript* popup = FrontPopup();
    ASSERT_NE(popup, nullptr) << "no popup to tap " << name << " on";
    Node* button = popup->GetNode().FindDeep(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(Received(driver.Tap(*button))) << name;
    driver.StepSeconds(0.5);
}

/// Reads on through the popups in front as a player does, half a second a tap, until `done` holds: the front popup's
/// "proceed" or "ok" button when it shows one, else a tap on the popup itself. False when `done` never came.
inline bool TapThroughPopupsUntil(Driver& driver, const std::function<bool()>& done, int taps) {
    for (int i = 0; i < taps; ++i) {
        if (done()) {
            return true;
        }
        if (PopupScript* popup = FrontPopup()) {
            Node& front = popup->GetNode();
            Node* next = front.FindDeep("proceed");
            if (next == nullptr || !next->ActiveInHierarchy()) {
                next = front.FindDeep("ok");
            }
            (void)driver.Tap(next != nullptr && next->ActiveInHierarchy() ? *next : front);
        }
        driver.StepSeconds(0.5);
    }
    return done();
}

/// Lets the main scene's start-up run three seconds, then reads away the popups it opened, half a second a tap: the
/// front popup's "ok" button when it shows one, else a tap on the popup itself. False when some popup is still open
/// after 60 taps.
inline bool TapOkUntilNoPopupIsOpen(Driver& driver) {
    driver.StepSeconds(3);
    for (int i = 0; i < 60 && !OpenPopups().empty(); ++i) {
        if (PopupScript* popup = FrontPopup()) {
            Node* next = popup->GetNode().FindDeep("ok");
            (void)driver.Tap(next != nullptr && next->ActiveInHierarchy() ? *next : popup->GetNode());
        }
        driver.StepSeconds(0.5);
    }
    return OpenPopups().empty();
}

/// Closes what the home side opens by itself at a start (the login bonus, news), a second a popup: the front popup's
/// "proceed", "ok" or close button when it shows one, else a tap on the popup itself. Gives up after 16 popups.
inline void TapAwayPopups(Driver& driver) {
    for (int i = 0; i < 16; ++i) {
        driver.StepSeconds(1);
        PopupScript* popup = FrontPopup();
        if (popup == nullptr) {
            return;
        }
        Node* next = nullptr;
        for (const char* name : {"proceed", "ok", "PanelClose"}) {
            if (Node* each = popup->GetNode().FindDeep(name); each != nullptr && each->ActiveInHierarchy()) {
                next = each;
                break;
            }
        }
        (void)driver.Tap(next != nullptr ? *next : popup->GetNode());
    }
}

/// Whether the main scene's start-up sequence (login bonus, notices, level-ups) has ended and no popup is open: the
/// moment a player can use the page.
inline bool MainSceneSettled() {
    const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
    return host != nullptr && host->isStartUpSessionEnd() && FrontPopup() == nullptr;
}

/// Reads on through the main scene's start-up popups until the page can be used; false when it never settled.
inline bool ReadThroughStartUp(Driver& driver, int taps = 60) {
    return TapThroughPopupsUntil(driver, MainSceneSettled, taps);
}

}  // namespace Vesk::Testing
