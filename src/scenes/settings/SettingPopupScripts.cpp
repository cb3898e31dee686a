/*
 * Drives the language, settings and help popups and the contents of the settings tabs. The
 * settings and help popups share one pattern: Bind collects the tab buttons, OnCreate builds the
 * bar with MakeTabBar and listens to it, and OnStart selects tab 0, so the first selection already
 * reaches the listener that switches the contents. Volume and notification controls first show the
 * current state and then attach handlers that apply a change at once, without a save step on
 * closing. Choosing a language stores it and loads the title scene.
 */
#include "scenes/settings/SettingPopupScripts.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/IStorageManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"
#include "platform/NotificationManager.h"

namespace Vesk {

namespace {

constexpr std::string_view TITLE_SCENE = "TitleScene";

// Null when there is no game manager, so callers test the result before opening anything.
IPopupManager* Popups() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

IStorageManager* Storage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->storageManager() : nullptr;
}

// The position in ScheduleList is the only link between a kind and its toggles: 0 is stamina
// recovery, 1 is the coin bank. Reordering that list would make the switches control each other's
// notifications, and the index is not checked against the list's size.
ScheduleType& NotificationKind(size_t index) {
    return *ScheduleType::ScheduleList()[index];
}

}  // namespace

// Pairs on[i] with off[i] and stops at the shorter list. The buttons must already be bound, since
// they are dereferenced without a test. No tab is selected here: the caller first adds its
// listener to onSelectedEvent and then selects one, otherwise its contents would miss the first
// selection.
TabScript& MakeTabBar(Node& bar, const std::vector<Ref<Button>>& on, const std::vector<Ref<Button>>& off,
                      std::string_view keyPrefix) {
    auto& tabs = bar.AddComponent<TabScript>();
    const Ref<TabScript> tabBar(tabs);
    for (size_t i = 0; i < on.size() && i < off.size(); ++i) {
        TabScript::TabButton tab;
        tab.onButton = Ref<Selectable>(on[i].Get());
        tab.offButton = Ref<Selectable>(off[i].Get());
        // The prefix carries its own underscore: "setting_tab_" with i = 1 gives the key
        // "setting_tab_1".
        tab.localizeKey = fmt::format("{}{}", keyPrefix, i);
        tab.onLabel = on[i]->GetNode().GetComponentInChildren<Label>(true);
        tab.offLabel = off[i]->GetNode().GetComponentInChildren<Label>(true);
        tabs._TabButtons.push_back(tab);
        const int index = static_cast<int>(i);
        // Only the off button gets a listener, as the on button stands for the tab that is already
        // selected. The lambda holds a Ref and not a plain reference, so a click that arrives
        // after the bar is gone does nothing.
        off[i]->onClick.AddListener(tabs, [tabBar, index] {
            if (TabScript* each = tabBar.Get()) {
                each->selectedIndex(index);
            }
        });
    }
    return tabs;
}

// --- The language popup ---

void LanguageSettingPopupScript::Bind(Binder& bind) {
    bind.Child("jaButton", jaButton);
    bind.Child("enButton", enButton);
    bind.Child("zhtwButton", zhtwButton);
    bind.Child("cancelButton", cancelButton);
    bind.Routine("OnClickJaButton", &LanguageSettingPopupScript::OnClickJaButton);
    bind.Routine("OnClickEnButton", &LanguageSettingPopupScript::OnClickEnButton);
    bind.Routine("OnClickZhtwButton", &LanguageSettingPopupScript::OnClickZhtwButton);
    bind.Handler("Close", [this] {
        if (auto* popup = GetComponent<PopupScript>()) {
            popup->Close();
        }
    });
}

// The button of the language in use is disabled, so a choice made in this popup is a real change.
void LanguageSettingPopupScript::OnStart() {
    const LocalizeUtil::Lang current = LocalizeUtil::lang();
    jaButton->interactable = current != LocalizeUtil::Lang::Ja;
    enButton->interactable = current != LocalizeUtil::Lang::En;
    zhtwButton->interactable = current != LocalizeUtil::Lang::Zh_hant;
}

Routine<> LanguageSettingPopupScript::OnClickJaButton() {
    co_await OnSelectedLanguage(LocalizeUtil::Lang::Ja);
}

Routine<> LanguageSettingPopupScript::OnClickEnButton() {
    co_await OnSelectedLanguage(LocalizeUtil::Lang::En);
}

Routine<> LanguageSettingPopupScript::OnClickZhtwButton() {
    co_await OnSelectedLanguage(LocalizeUtil::Lang::Zh_hant);
}

// Asks for confirmation before anything changes. If the player declines, selectedLang stays unset
// and this popup stays open for another choice.
Routine<> LanguageSettingPopupScript::OnSelectedLanguage(LocalizeUtil::Lang lang) {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    // The title says the game starts again from there; elsewhere the player also leaves the screen they are on.
    const bool onTitle = Engine::Instance().ActiveScene().Name() == TITLE_SCENE;
    auto [shown, confirm] =
        popups->ShowConfirmPopup(LocalizeUtil::GetText(onTitle ? "language_confirm_1" : "language_confirm_2"),
                                 LocalizeUtil::GetText("common_yes"), LocalizeUtil::GetText("common_no"), false);
    // The answer is filled in while the confirm popup is up, so confirm->result may be read only
    // after this wait.
    co_await std::move(shown);
    if (!confirm || !confirm->result) {
        co_return;
    }
    // Set before Close, because the settings popup waits for this one to end and then learns
    // through ApplyLangSetting whether a language was picked.
    selectedLang = lang;
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->Close();
    }
    Apply(lang);
}

// Returns false when the popup was closed without a confirmed choice; the caller then leaves its
// own popup open.
bool LanguageSettingPopupScript::ApplyLangSetting() {
    if (!selectedLang) {
        return false;
    }
    Apply(*selectedLang);
    return true;
}

// The language is set before the scene loads, so the title is built with the new texts. Without a
// storage manager the switch still happens but is not stored.
void LanguageSettingPopupScript::Apply(LocalizeUtil::Lang lang) {
    LocalizeUtil::SetLang(lang);
    if (IStorageManager* storage = Storage()) {
        // The enumerator's number is what gets stored, so changing the numbers of Lang would
        // change the meaning of settings saved earlier.
        storage->SaveInt(IStorageManager::WriteKey::LANG_SETTING, static_cast<int32_t>(lang));
    }
    Engine::Instance().LoadScene(std::string(TITLE_SCENE));
}

// --- The notification tab ---

void NotificationTabContentsScript::Bind(Binder& bind) {
    bind.Child("soundOn", _soundOnToggle);
    bind.Child("soundOff", _soundOffToggle);
    bind.Child("staminaOn", _staminaRecoveryOnToggle);
    bind.Child("staminaOff", _staminaRecoveryOffToggle);
    bind.Child("coinBankOn", _coinBankOnToggle);
    bind.Child("coinBankOff", _coinBankOffToggle);
    // The list keeps the address of each toggle member together with a copy of its mark, for
    // OnCreate to join them. The copy is taken right after Child returns, so the mark has to be
    // filled by then.
    for (const auto& [toggle, check] :
         {std::pair{&_soundOnToggle, "soundOnCheck"}, std::pair{&_soundOffToggle, "soundOffCheck"},
          std::pair{&_staminaRecoveryOnToggle, "staminaOnCheck"},
          std::pair{&_staminaRecoveryOffToggle, "staminaOffCheck"}, std::pair{&_coinBankOnToggle, "coinBankOnCheck"},
          std::pair{&_coinBankOffToggle, "coinBankOffCheck"}}) {
        Ref<Node> mark;
        bind.Child(check, mark);
        _checks.emplace_back(toggle, mark);
    }
}

void NotificationTabContentsScript::OnCreate() {
    for (const auto& [toggle, mark] : _checks) {
        (*toggle)->checkmark = mark;
    }
    GameManager* root = GameManager::Instance();
    // Without a sound manager the pair shows "off".
    const bool sound = root != nullptr && root->soundManager() != nullptr && root->soundManager()->SoundEnabled();
    const std::pair<bool, std::pair<Ref<Toggle>*, Ref<Toggle>*>> pairs[] = {
        {sound, {&_soundOnToggle, &_soundOffToggle}},
        {NotificationKind(0).Enabled(), {&_staminaRecoveryOnToggle, &_staminaRecoveryOffToggle}},
        {NotificationKind(1).Enabled(), {&_coinBankOnToggle, &_coinBankOffToggle}},
    };
    // The pairs show the stored state before any listener is attached, so showing it changes nothing.
    for (const auto& [state, toggles] : pairs) {
        (*toggles.first)->SetIsOn(state, false);
        (*toggles.second)->SetIsOn(!state, false);
    }
    // Whatever a toggle's new state, its pair's chosen toggle changes last, so the chosen side's value stays.
    using Apply = void (NotificationTabContentsScript::*)(bool);
    const std::pair<Ref<Toggle>*, std::pair<Apply, bool>> listeners[] = {
        {&_soundOnToggle, {&NotificationTabContentsScript::OnSoundToggleChanged, true}},
        {&_soundOffToggle, {&NotificationTabContentsScript::OnSoundToggleChanged, false}},
        {&_staminaRecoveryOnToggle, {&NotificationTabContentsScript::OnStaminaRecoveryToggleChanged, true}},
        {&_staminaRecoveryOffToggle, {&NotificationTabContentsScript::OnStaminaRecoveryToggleChanged, false}},
        {&_coinBankOnToggle, {&NotificationTabContentsScript::OnCoinBankToggleChanged, true}},
        {&_coinBankOffToggle, {&NotificationTabContentsScript::OnCoinBankToggleChanged, false}},
    };
    // Each handler ignores the toggle's own new state and passes the fixed value of its side.
    // Switching sound from off to on, soundOff changes first and stores 0, then soundOn changes
    // and stores 1, so 1 remains. If the chosen toggle reported first, the opposite value would be
    // left.
    for (const auto& [toggle, apply] : listeners) {
        // Copied into plain locals because the listeners array ends with this function while the
        // lambda lives on, and because structured bindings cannot be captured portably.
        const Apply method = apply.first;
        const bool value = apply.second;
        (*toggle)->onValueChanged.AddListener(*this, [this, method, value](bool) { (this->*method)(value); });
    }
}

// The manager changes the running sound and storage keeps the choice; either one may be missing
// without stopping the other.
void NotificationTabContentsScript::OnSoundToggleChanged(bool enabled) {
    GameManager* root = GameManager::Instance();
    if (root != nullptr && root->soundManager() != nullptr) {
        root->soundManager()->SetSoundEnabled(enabled);
    }
    if (IStorageManager* storage = Storage()) {
        storage->SaveInt(IStorageManager::WriteKey::SOUND_ENABLED_INT, enabled ? 1 : 0);
    }
}

// The index must match the one OnCreate used to show this pair. Unlike the sound switch, nothing
// is written to storage here; the state goes to the schedule type itself.
void NotificationTabContentsScript::OnStaminaRecoveryToggleChanged(bool enabled) {
    NotificationKind(0).SetEnabled(enabled);
}

void NotificationTabContentsScript::OnCoinBankToggleChanged(bool enabled) {
    NotificationKind(1).SetEnabled(enabled);
}

// --- The volume tab ---

void VolumeTabContentsScript::Bind(Binder& bind) {
    bind.Child("bgmSlider", _bgmSlider);
    bind.Child("seSlider", _seSlider);
}

// Without a sound manager both sliders stand at 1.0, the same value for music and effects.
void VolumeTabContentsScript::OnCreate() {
    GameManager* root = GameManager::Instance();
    ISoundManager* sound = root != nullptr ? root->soundManager() : nullptr;
    // Shown before the listeners are attached, so showing the levels stores nothing.
    _bgmSlider->SetValue(sound != nullptr ? sound->BgmVolume() : 1.0F);
    _seSlider->SetValue(sound != nullptr ? sound->SeVolume() : 1.0F);
    _bgmSlider->onValueChanged.AddListener(*this, &VolumeTabContentsScript::OnBgmVolumeChanged);
    _seSlider->onValueChanged.AddListener(*this, &VolumeTabContentsScript::OnSeVolumeChanged);
}

void VolumeTabContentsScript::OnBgmVolumeChanged(float volume) {
    GameManager* root = GameManager::Instance();
    if (root != nullptr && root->soundManager() != nullptr) {
        root->soundManager()->SetBgmVolume(volume);
    }
    if (IStorageManager* storage = Storage()) {
        // The manager takes the float as it is, while the storage key takes an integer, so the
        // level goes through VolumePercent first. Every change the slider reports is written.
        storage->SaveInt(IStorageManager::WriteKey::BGM_VOLUME_INT, ISoundManager::VolumePercent(volume));
    }
}

void VolumeTabContentsScript::OnSeVolumeChanged(float volume) {
    GameManager* root = GameManager::Instance();
    ISoundManager* sound = root != nullptr ? root->soundManager() : nullptr;
    if (sound != nullptr) {
        sound->SetSeVolume(volume);
    }
    if (IStorageManager* storage = Storage()) {
        storage->SaveInt(IStorageManager::WriteKey::SE_VOLUME_INT, ISoundManager::VolumePercent(volume));
    }
}

// --- The settings popup ---

void SettingPopupScript::Bind(Binder& bind) {
    bind.Child("volumeTab", volumeTabContent);
    bind.Child("notificationTab", notificationTabContent);
    bind.Child("systemTab", systemTabContent);
    // The lists get their full size first, because Child is handed a reference to an element;
    // indexing an empty vector would be undefined.
    _tabOn.assign(TAB_COUNT, {});
    _tabOff.assign(TAB_COUNT, {});
    for (int i = 0; i < TAB_COUNT; ++i) {
        bind.Child(fmt::format("tabOn{}", i), _tabOn[static_cast<size_t>(i)]);
        bind.Child(fmt::format("tabOff{}", i), _tabOff[static_cast<size_t>(i)]);
    }
    bind.Routine("OnClickedLanguageSettingButton", &SettingPopupScript::OnClickedLanguageSettingButton);
    bind.Handler("Close", [this] {
        if (auto* popup = GetComponent<PopupScript>()) {
            popup->Close();
        }
    });
}

void SettingPopupScript::OnCreate() {
    // The bar component goes on the parent of the first on button, or on the popup's own node if
    // that button has no parent. TAB_COUNT must be at least 1, since front() needs an element.
    Node* bar = _tabOn.front()->GetNode().Parent();
    TabScript& tabs = MakeTabBar(bar != nullptr ? *bar : GetNode(), _tabOn, _tabOff, "setting_tab_");
    tabs.onSelectedEvent.AddListener(*this, &SettingPopupScript::OnTabValueChanged);
    _tabs = tabs;
}

void SettingPopupScript::OnStart() {
    _tabs->selectedIndex(0);
}

void SettingPopupScript::OnTabValueChanged(int selectedIndex) {
    // The order here is the tab order and has to match the tabOn and tabOff numbering: index 1
    // shows the notification tab and hides the other two. A further tab needs an entry here as
    // well, since the loop runs to TAB_COUNT.
    const Ref<Node>* contents[] = {&volumeTabContent, &notificationTabContent, &systemTabContent};
    for (int i = 0; i < TAB_COUNT; ++i) {
        (*contents[i])->SetActive(i == selectedIndex);
    }
}

Routine<> SettingPopupScript::OnClickedLanguageSettingButton() {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(LANGUAGE_POPUP_TEMPLATE);
    // The Ref is taken before the wait because the language popup may no longer exist afterwards.
    // If it is empty then, or no language was chosen, the settings popup stays open.
    const Ref<LanguageSettingPopupScript> language(popup.GetComponent<LanguageSettingPopupScript>());
    co_await popups->ShowPopup(popup);
    if (language && language->ApplyLangSetting()) {
        if (auto* self = GetComponent<PopupScript>()) {
            self->Close();
        }
    }
}

// --- Help ---

void HelpListItemScript::Bind(Binder& bind) {
    bind.Child("title", _helpTitleText);
    bind.Child("note", _helpNoteText);
    bind.Child("line", _lineImageRect);
    bind.Child("body", _body);
}

// Ids are the tab's number times 100 plus a position from 1, so 101 is the first entry of tab 1
// and 101 % 100 == 1 hides its line. The texts must be set before the height is measured, or the
// row would be sized for its old contents.
void HelpListItemScript::Init(int id) {
    // A tab's first entry has no line above it.
    if (id % 100 == 1) {
        _lineImageRect->SetActive(false);
    }
    _helpTitleText->SetText(LocalizeUtil::GetText(fmt::format("helpmenu_title_{}", id)));
    _helpNoteText->SetText(LocalizeUtil::GetText(fmt::format("helpmenu_note_{}", id)));
    // The row keeps its width and takes the height of its texts wrapped at that width.
    const float height = UiLayout::SizesOf(*_body).preferred.y;
    // An existing layout element is reused, so the row does not end up with two competing heights.
    auto* element = GetNode().GetComponent<LayoutElement>();
    if (element == nullptr) {
        element = &GetNode().AddComponent<LayoutElement>();
    }
    element->preferredHeight = height;
    GetNode().Rect().sizeDelta.y = height;
}

// Finds a tab's entries by probing for title keys, so adding texts is enough to add rows. Tab 0
// covers 1 to 100 and, if it is not the last, tab 1 covers 101 to 200.
std::vector<int> HelpMenuPopupScript::EntriesOfTab(int tab) {
    std::vector<int> entries;
    const int first = tab * 100 + 1;
    // The last tab has no upper bound.
    const int last = tab + 1 < TAB_COUNT ? (tab + 1) * 100 : INT32_MAX;
    // The search ends at the first missing title: with 1, 2 and 4 present it returns 1 and 2, so
    // ids must have no gaps. This stop is also what ends the loop for the last tab.
    for (int n = first; n <= last && LocalizeUtil::ContainsKey(fmt::format("helpmenu_title_{}", n)); ++n) {
        entries.push_back(n);
    }
    return entries;
}

void HelpMenuPopupScript::Bind(Binder& bind) {
    _scrollArray.assign(TAB_COUNT, {});
    _tabOn.assign(TAB_COUNT, {});
    _tabOff.assign(TAB_COUNT, {});
    for (int i = 0; i < TAB_COUNT; ++i) {
        bind.Child(fmt::format("scroll{}", i), _scrollArray[static_cast<size_t>(i)]);
        bind.Child(fmt::format("tabOn{}", i), _tabOn[static_cast<size_t>(i)]);
        bind.Child(fmt::format("tabOff{}", i), _tabOff[static_cast<size_t>(i)]);
    }
    bind.Handler("Close", [this] {
        if (auto* popup = GetComponent<PopupScript>()) {
            popup->Close();
        }
    });
}

void HelpMenuPopupScript::OnCreate() {
    Node* bar = _tabOn.front()->GetNode().Parent();
    TabScript& tabs = MakeTabBar(bar != nullptr ? *bar : GetNode(), _tabOn, _tabOff, "helpmenu_tab_");
    tabs.onSelectedEvent.AddListener(*this, &HelpMenuPopupScript::OnTabClick);
    _selectTab = tabs;
}

void HelpMenuPopupScript::OnStart() {
    // The rows of all tabs are created here once; later clicks only switch which list is active. A
    // scroll view without a content node takes the rows directly.
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        ScrollView& scroll = *_scrollArray[static_cast<size_t>(tab)];
        Node& content = scroll.content ? *scroll.content : scroll.GetNode();
        for (const int n : EntriesOfTab(tab)) {
            auto& row = Instantiate<HelpListItemScript>(ROW_TEMPLATE, &content);
            row.Init(n);
        }
    }
    _selectTab->selectedIndex(0);
}

// An index outside the range would hide every list, as no i matches it.
void HelpMenuPopupScript::OnTabClick(int index) {
    for (int i = 0; i < TAB_COUNT; ++i) {
        _scrollArray[static_cast<size_t>(i)]->GetNode().SetActive(i == index);
    }
}

VESK_SCRIPT(LanguageSettingPopupScript);
VESK_SCRIPT(NotificationTabContentsScript);
VESK_SCRIPT(VolumeTabContentsScript);
VESK_SCRIPT(SettingPopupScript);
VESK_SCRIPT(HelpListItemScript);
VESK_SCRIPT(HelpMenuPopupScript);

}  // namespace Vesk
